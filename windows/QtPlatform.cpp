// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtPlatform.h"

#include "core/BootClock.h"
#include "desktop/PanelOption.h"
#include "desktop/QtPanel.h"
#include "windows/widgets/ChartModule.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QWidget>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vok::ui {

namespace {

QString DisplayText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString CaptionOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning:
        return QStringLiteral("Warning");
    case DialogKind::Information:
        return QStringLiteral("Information");
    case DialogKind::Confirm:
        return QStringLiteral("Confirm");
    }
    return {};
}

QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Confirm:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonChoice {
    QString Text;
    QMessageBox::ButtonRole Role;
    DialogAnswer Answer;
};

std::vector<ButtonChoice> ChoicesOf(DialogButtons buttons) {
    const ButtonChoice yes{QStringLiteral("&Yes"), QMessageBox::YesRole, DialogAnswer::Yes};
    const ButtonChoice no{QStringLiteral("&No"), QMessageBox::NoRole, DialogAnswer::No};
    const ButtonChoice cancel{QStringLiteral("Cancel"), QMessageBox::RejectRole,
                              DialogAnswer::Cancel};
    switch (buttons) {
    case DialogButtons::YesNo:
        return {yes, no};
    case DialogButtons::YesCancel:
        return {yes, cancel};
    case DialogButtons::YesNoCancel:
        return {yes, no, cancel};
    case DialogButtons::Ok:
        break;
    }
    return {{QStringLiteral("OK"), QMessageBox::AcceptRole, DialogAnswer::Ok}};
}

constexpr std::array EndSignals{SIGTERM, SIGHUP, SIGINT};

// The self-pipe: the signal handler may do next to nothing, so it only writes the signal's
// number here and the event loop does the rest.
int endSocketIn = -1;
int endSocketOut = -1;
volatile std::sig_atomic_t endSignal = 0;

extern "C" void NoteEndSignal(int number) {
    const int savedErrno = errno;
    endSignal = number;
    const char byte = 1;
    // A full socket already holds a note; nothing more is needed.
    [[maybe_unused]] const ssize_t written = ::write(endSocketIn, &byte, 1);
    errno = savedErrno;
}

void SetDisposition(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

// A signal ignored when the program started (nohup, or a shell's ignore) stays ignored.
bool IgnoredAtStart(int number) {
    struct sigaction current {};
    return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The end signals this program caught, so that only those are given back.
std::array<bool, EndSignals.size()> caught{};

} // namespace

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() {
    panel_.reset();
    if (!endNotifier_) {
        return;
    }
    for (std::size_t i = 0; i < EndSignals.size(); ++i) {
        if (caught[i]) {
            SetDisposition(EndSignals[i], SIG_DFL);
            caught[i] = false;
        }
    }
    endNotifier_.reset();
    ::close(endSocketIn);
    ::close(endSocketOut);
    endSocketIn = endSocketOut = -1;
}

DateTime QtPlatform::LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    return DateTime::FromParts({date.year(), date.month(), date.day()},
                               now.time().msecsSinceStartOfDay());
}

std::int64_t QtPlatform::BootClockMs() {
    // The system's clock, not the program's own, so another program can time a live call
    // from the start its record keeps; the boot-time one, so a suspend is charged.
    return BootClockNowMs();
}

DialogAnswer QtPlatform::MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) {
    QMessageBox box(IconOf(kind), CaptionOf(kind), DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a log word such as "<b>5</b>" is shown as it is
    const std::vector<ButtonChoice> choices = ChoicesOf(buttons);
    std::vector<QPushButton*> added;
    for (const ButtonChoice& choice : choices) {
        added.push_back(box.addButton(choice.Text, choice.Role));
    }
    // The first button is the default (Cancel where Yes and No both lose something); the last
    // answers Escape and the close button.
    box.setDefaultButton(buttons == DialogButtons::YesNoCancel ? added.back() : added.front());
    box.setEscapeButton(added.back());
    box.exec();
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i]) {
            return choices[i].Answer;
        }
    }
    return choices.back().Answer;
}

void QtPlatform::ReportError(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void QtPlatform::Beep() {
    Sound(SoundEvent::Warning);
}

void QtPlatform::Cue() {
    Sound(SoundEvent::Cue);
}

void QtPlatform::Sound(SoundEvent event) {
    // Turned off by the user, a sound stays off; the bell is for a desktop without a sound
    // service (on Wayland it rings nothing either).
    if (sounds_.Play(event) == SoundOutcome::Unheard) {
        QApplication::beep();
    }
}

void QtPlatform::MinimiseApplication() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow()) {
            window->showMinimized();
        }
    }
}

bool QtPlatform::MinimisingReported() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

std::vector<std::string> QtPlatform::Arguments() {
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
        arguments.push_back(all[i].toLocal8Bit().toStdString());
    }
    return WithoutPanelOption(std::move(arguments));
}

void QtPlatform::ShowModal(QDialog& dialog) {
    dialog.exec();
}

std::optional<QString> QtPlatform::SaveFileName(QWidget& parent, const QString& caption,
                                                const QString& suggestedName) {
    const QString name = QFileDialog::getSaveFileName(
        &parent, caption, suggestedName, QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

void QtPlatform::Terminate() {
    QCoreApplication::exit(0);
}

bool QtPlatform::ModalWindowOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

QtPanel& QtPlatform::Panel() {
    if (!panel_) {
        panel_ = std::make_unique<QtPanel>();
    }
    return *panel_;
}

void QtPlatform::FollowPanel(std::function<void(bool present)> changed) {
    Panel().Follow(std::move(changed));
}

void QtPlatform::ShowPanelIcon(QMenu& menu, std::function<void()> activated) {
    Panel().ShowIcon(menu, std::move(activated));
}

void QtPlatform::HidePanelIcon() {
    Panel().HideIcon();
}

void QtPlatform::SetPanelToolTip(const QString& text) {
    Panel().SetToolTip(text);
}

void QtPlatform::SetPanelLook(PanelLook look) {
    Panel().SetLook(look);
}

void QtPlatform::Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                        std::function<void(std::uint32_t id)> shown) {
    Panel().Notify(replacesId, summary, body, std::move(shown));
}

void QtPlatform::CloseNotification(std::uint32_t id) {
    Panel().CloseNotification(id);
}

std::string QtPlatform::ChartModulePath() {
    return ChartModuleBesideProgram();
}

void QtPlatform::WhenAskedToEnd(std::function<void()> handler) {
    endHandler_ = std::move(handler);
    TakeEndSignals();
}

void QtPlatform::TakeEndSignals() {
    if (endNotifier_) {
        return;
    }
    std::array<int, 2> ends{};
    // Without the socket the signals keep their default: they still end the program.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        return;
    }
    endSocketOut = ends[0];
    endSocketIn = ends[1];
    endNotifier_ = std::make_unique<QSocketNotifier>(endSocketOut, QSocketNotifier::Read);
    QObject::connect(endNotifier_.get(), &QSocketNotifier::activated, endNotifier_.get(),
                     [this] { OnEndSignal(); });
    for (std::size_t i = 0; i < EndSignals.size(); ++i) {
        caught[i] = !IgnoredAtStart(EndSignals[i]);
        if (caught[i]) {
            SetDisposition(EndSignals[i], NoteEndSignal);
        }
    }
}

void QtPlatform::OnEndSignal() {
    char bytes[16];
    while (::read(endSocketOut, bytes, sizeof bytes) > 0) {
    }
    try {
        if (endHandler_) {
            endHandler_();
        }
    } catch (...) {
        // The program ends as asked whatever the handler met.
    }
    LeaveNow();
}

void QtPlatform::LeaveNow() {
    const int number = endSignal != 0 ? static_cast<int>(endSignal) : SIGTERM;
    SetDisposition(number, SIG_DFL);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    ::_exit(128 + number);
}

} // namespace vok::ui
