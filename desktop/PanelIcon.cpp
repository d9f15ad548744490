// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PanelIcon.h"

#include "core/StatusText.h"
#include "session/Latin1Text.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace vok::ui {

namespace {

// Everything the icon shows, worked out from the session and what the windows show.
struct PanelView {
    QString Status; // the tooltip, and the menu's first entry for hosts that show no tooltips
    PanelLook Look = PanelLook::Idle;
    bool StartEnabled = false;
    bool StopEnabled = false;
    bool HushShown = false;
    bool ExitEnabled = false;
    bool WindowShown = false;
};

PanelView ViewOf(const CallSession& session, ProgramWindows& windows) {
    PanelView view;
    if (const std::optional<CallStatus> status = session.CurrentStatus()) {
        view.Status = FromBytes(StatusLineText(*status));
        // Attention while the window would warn and the warning is not hushed, whether or not
        // a call is timed.
        if (session.IsLow(VoksLeftNowOf(*status)) && !session.Hushed()) {
            view.Look = PanelLook::Attention;
        } else if (status->Call) {
            view.Look = PanelLook::Timing;
        }
    } else if (!session.PlanFailure().empty()) {
        // No plan to count by: the panel says why it shows no figures.
        view.Status = QString::fromStdString(session.PlanFailure());
    } else {
        // No tally has succeeded yet: the window shows no figures either.
        view.Status = QStringLiteral("Vok Timer");
    }
    // Each entry as its button: Start while no call is in hand, Stop while one is (also
    // stopped, its entry not yet through), Hush only while the window shows it; Exit always,
    // as it says itself why it cannot end the program during a call.
    view.StartEnabled = !session.CallInHand();
    view.StopEnabled = session.CallInHand();
    view.HushShown = windows.HushShown();
    view.ExitEnabled = true;
    const QWidget& form = windows.MainWindow();
    view.WindowShown = form.isVisible() && !form.isMinimized();
    return view;
}

} // namespace

PanelIcon::PanelIcon(CallSession& session, ProgramWindows& windows, PanelHost& host)
    : session_(session), windows_(windows), form_(windows.MainWindow()), host_(host) {
    session_.Watch(*this);
    windows_.WhenMinimising([this] { return HidWindows(); });
    form_.installEventFilter(this);
    host_.FollowPanel(
        [this](bool present) { windows_.RunGuarded([this, present] { PanelChanged(present); }); });
}

PanelIcon::~PanelIcon() {
    windows_.WhenMinimising(nullptr);
    session_.Unwatch(*this);
}

void PanelIcon::PanelChanged(bool present) {
    const bool firstAnswer = !panelKnown_;
    panelKnown_ = true;
    panelPresent_ = present;
    Refresh();
    // min at start-up minimised the window before the panel answered: it goes to the icon now,
    // unless the user has brought it back. A Wayland window cannot tell: min's wish stands.
    const bool stillMinimised = form_.isMinimized() || !windows_.MinimisingReported();
    if (firstAnswer && shown_ && hideWhenShown_ && stillMinimised) {
        HideWindows();
    }
    hideWhenShown_ = false;
}

void PanelIcon::TakeOff() {
    shown_ = false;
    host_.HidePanelIcon();
    if (!panelPresent_) {
        // The panel is gone, and its task bar may have gone with it: a window hidden to the
        // icon or minimised could not be reached again.
        if (form_.isHidden() || form_.isMinimized()) {
            ShowWindow();
        }
    } else if (form_.isHidden()) {
        // Taken off by the plan: the window goes to the task bar.
        form_.showMinimized();
    }
}

void PanelIcon::BuildMenu() {
    menu_ = std::make_unique<QMenu>();
    StatusEntry = menu_->addAction(QString());
    StatusEntry->setEnabled(false);
    menu_->addSeparator();
    StartEntry = AddEntry(QStringLiteral("Start"), &ProgramWindows::StartClick);
    StopEntry = AddEntry(QStringLiteral("Stop"), &ProgramWindows::StopButtonClick);
    HushEntry = AddEntry(QStringLiteral("Hush"), &ProgramWindows::HushClick);
    menu_->addSeparator();
    ShowEntry = menu_->addAction(QString());
    connect(ShowEntry, &QAction::triggered, this,
            [this] { windows_.RunGuarded([this] { ShowOrHideClick(); }); });
    menu_->addSeparator();
    ExitEntry = AddEntry(QStringLiteral("Exit"), &ProgramWindows::Exit1Click);
}

QAction* PanelIcon::AddEntry(const QString& text, void (ProgramWindows::*handler)()) {
    QAction* entry = menu_->addAction(text);
    connect(entry, &QAction::triggered, this, [this, entry, handler] { RunEntry(entry, handler); });
    return entry;
}

void PanelIcon::RunEntry(QAction* entry, void (ProgramWindows::*handler)()) {
    // While a box is open the window's buttons cannot be pressed either: a Stop chosen while
    // Stop's own question is open would offer the call twice. A host may also send a click
    // for an entry it shows disabled.
    if (windows_.ModalWindowOpen() || !entry->isEnabled() || !entry->isVisible()) {
        return;
    }
    // The closure holds the windows alone: with this and the member pointer both in it, GCC
    // 12's AddressSanitizer build reported a stack-buffer-underflow in the call.
    ProgramWindows& windows = windows_;
    windows_.RunGuarded([&windows, handler] { (windows.*handler)(); });
}

void PanelIcon::ShowOrHideClick() {
    if (ViewOf(session_, windows_).WindowShown) {
        HideWindows();
    } else {
        ShowWindow();
    }
}

void PanelIcon::Activated() {
    const bool inFront = ViewOf(session_, windows_).WindowShown && form_.isActiveWindow();
    if (inFront && !windows_.ModalWindowOpen()) {
        HideWindows();
    } else {
        ShowWindow();
    }
}

bool PanelIcon::HidWindows() {
    if (!Shown()) {
        // Until the panel answers, whether the icon comes is not known yet.
        hideWhenShown_ = !panelKnown_;
        return false;
    }
    HideWindows();
    return true;
}

void PanelIcon::ShowWindow() {
    form_.setWindowState(form_.windowState() & ~Qt::WindowMinimized);
    form_.show();
    form_.raise();
    form_.activateWindow();
}

// The main window and the help window; no other can be open when a command hides them, and
// the tray's own windows must stay.
void PanelIcon::HideWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && (window == &form_ || window == &windows_.HelpWindow())) {
            window->hide();
        }
    }
}

void PanelIcon::SessionChanged() {
    Refresh();
}

bool PanelIcon::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) {
        windows_.RunGuarded([this] { Refresh(); });
    }
    return QObject::eventFilter(watched, event);
}

// The icon is on the panel while the panel is there and the plan file wants it; the plan is
// read at every count of the log, so a plan saved with tray = false takes the icon off at once.
void PanelIcon::Refresh() {
    if (!panelKnown_) {
        return;
    }
    if (!panelPresent_ || !session_.TalliedPlan().Tray) {
        if (shown_) {
            TakeOff();
        }
        return;
    }
    // Made only now, after the window is shown: a desktop without a panel never pays for it.
    if (!menu_) {
        BuildMenu();
    }
    if (shown_) {
        RefreshEntries();
        return;
    }
    // What the icon shows is given to the panel with it.
    toolTip_.reset();
    look_.reset();
    RefreshEntries();
    shown_ = true;
    host_.ShowPanelIcon(*menu_, [this] { windows_.RunGuarded([this] { Activated(); }); });
}

void PanelIcon::RefreshEntries() {
    const PanelView view = ViewOf(session_, windows_);
    // A QAction tells the menu only of what changed; the tooltip and the look are sent to the
    // panel only when they change, so a tick that changes nothing sends nothing.
    StatusEntry->setText(view.Status);
    StartEntry->setEnabled(view.StartEnabled);
    StopEntry->setEnabled(view.StopEnabled);
    HushEntry->setVisible(view.HushShown);
    ExitEntry->setEnabled(view.ExitEnabled);
    ShowEntry->setText(view.WindowShown ? QStringLiteral("Hide Vok Timer")
                                        : QStringLiteral("Show Vok Timer"));
    if (toolTip_ != view.Status) {
        toolTip_ = view.Status;
        host_.SetPanelToolTip(view.Status);
    }
    if (look_ != view.Look) {
        look_ = view.Look;
        host_.SetPanelLook(view.Look);
    }
}

} // namespace vok::ui
