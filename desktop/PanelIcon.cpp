// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PanelIcon.h"

#include "core/StatusText.h"
#include "session/Latin1Text.h"
#include "windows/HandlerGuard.h"
#include "windows/Unit1.h"
#include "windows/Unit4.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace vok::ui {

namespace {

// Everything the icon shows, worked out from the main window alone.
struct PanelView {
    QString Status; // the tooltip, and the menu's first entry for hosts that show no tooltips
    PanelLook Look = PanelLook::Idle;
    bool StartEnabled = false;
    bool StopEnabled = false;
    bool HushShown = false;
    bool ExitEnabled = false;
    bool WindowShown = false;
};

PanelView ViewOf(const TForm1& form) {
    PanelView view;
    if (const std::optional<CallStatus> status = form.CurrentStatus()) {
        view.Status = FromBytes(StatusLineText(*status));
        // Attention while the window would warn and the warning is not hushed, whether or not
        // a call is timed.
        if (form.IsLow(VoksLeftNowOf(*status)) && !form.Shared.Hushed) {
            view.Look = PanelLook::Attention;
        } else if (status->Call) {
            view.Look = PanelLook::Timing;
        }
    } else if (!form.Shared.PlanFailure.empty()) {
        // No plan to count by: the panel says why it shows no figures.
        view.Status = QString::fromStdString(form.Shared.PlanFailure);
    } else {
        // No tally has succeeded yet: the window shows no figures either.
        view.Status = QStringLiteral("Vok Timer");
    }
    // Each entry as its button: enabled as it is, Hush only while the window shows it.
    view.StartEnabled = form.Start->isEnabled();
    view.StopEnabled = form.StopButton->isEnabled();
    view.HushShown = !form.Hush->isHidden();
    view.ExitEnabled = form.Exit1->isEnabled();
    view.WindowShown = form.isVisible() && !form.isMinimized();
    return view;
}

} // namespace

PanelIcon::PanelIcon(TForm1& form, PanelHost& host) : form_(form), host_(host) {
    form_.Watch(*this);
    form_.installEventFilter(this);
    host_.FollowPanel([this](bool present) {
        Guarded(form_.Seams(), [this, present] { PanelChanged(present); });
    });
}

PanelIcon::~PanelIcon() = default;

void PanelIcon::PanelChanged(bool present) {
    const bool firstAnswer = !panelKnown_;
    panelKnown_ = true;
    panelPresent_ = present;
    Refresh();
    // min at start-up minimised the window before the panel answered: it goes to the icon now,
    // unless the user has brought it back. A Wayland window cannot tell: min's wish stands.
    const bool stillMinimised =
        form_.isMinimized() || !form_.Seams().Minimising.MinimisingReported();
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
    StartEntry = AddEntry(QStringLiteral("Start"), &TForm1::StartClick);
    StopEntry = AddEntry(QStringLiteral("Stop"), &TForm1::StopButtonClick);
    HushEntry = AddEntry(QStringLiteral("Hush"), &TForm1::HushClick);
    menu_->addSeparator();
    ShowEntry = menu_->addAction(QString());
    connect(ShowEntry, &QAction::triggered, this,
            [this] { Guarded(form_.Seams(), [this] { ShowOrHideClick(); }); });
    menu_->addSeparator();
    ExitEntry = AddEntry(QStringLiteral("Exit"), &TForm1::Exit1Click);
}

QAction* PanelIcon::AddEntry(const QString& text, void (TForm1::*handler)()) {
    QAction* entry = menu_->addAction(text);
    connect(entry, &QAction::triggered, this, [this, entry, handler] { RunEntry(entry, handler); });
    return entry;
}

void PanelIcon::RunEntry(QAction* entry, void (TForm1::*handler)()) {
    // While a box is open the window's buttons cannot be pressed either: a Stop chosen while
    // Stop's own question is open would offer the call twice. A host may also send a click
    // for an entry it shows disabled.
    if (form_.Seams().Modal.ModalWindowOpen() || !entry->isEnabled() || !entry->isVisible()) {
        return;
    }
    // The closure holds the window alone: with this and the member pointer both in it, GCC 12's
    // AddressSanitizer build reported a stack-buffer-underflow in the call.
    TForm1& form = form_;
    Guarded(form_.Seams(), [&form, handler] { (form.*handler)(); });
}

void PanelIcon::ShowOrHideClick() {
    if (ViewOf(form_).WindowShown) {
        HideWindows();
    } else {
        ShowWindow();
    }
}

void PanelIcon::Activated() {
    const bool inFront = ViewOf(form_).WindowShown && form_.isActiveWindow();
    if (inFront && !form_.Seams().Modal.ModalWindowOpen()) {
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
        if (window->isVisible() && (window == &form_ || dynamic_cast<TForm4*>(window))) {
            window->hide();
        }
    }
}

void PanelIcon::ShownChanged() {
    Refresh();
}

bool PanelIcon::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) {
        Guarded(form_.Seams(), [this] { Refresh(); });
    }
    return QObject::eventFilter(watched, event);
}

// The icon is on the panel while the panel is there and the plan file wants it; the plan is
// read at every count of the log, so a plan saved with tray = false takes the icon off at once.
void PanelIcon::Refresh() {
    if (!panelKnown_) {
        return;
    }
    if (!panelPresent_ || !form_.Shared.TalliedPlan.Tray) {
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
    host_.ShowPanelIcon(*menu_, [this] { Guarded(form_.Seams(), [this] { Activated(); }); });
}

void PanelIcon::RefreshEntries() {
    const PanelView view = ViewOf(form_);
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
