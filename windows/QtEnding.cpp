// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtEnding.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vok::ui {

namespace {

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

QtEnding::QtEnding() = default;

QtEnding::~QtEnding() {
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

void QtEnding::Terminate() {
    QCoreApplication::exit(0);
}

void QtEnding::WhenAskedToEnd(std::function<void()> handler) {
    endHandler_ = std::move(handler);
    TakeEndSignals();
}

void QtEnding::TakeEndSignals() {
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

void QtEnding::OnEndSignal() {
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

void QtEnding::LeaveNow() {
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
