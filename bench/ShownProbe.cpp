// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded with LD_PRELOAD into a Qt Widgets program: at the first expose of a visible top-level
// window it prints, on stderr, one line
//   shown_probe ms=<since launch> hwm_kib=<VmHWM> widgets=<count> size=<w>x<h> window=<title>
// then with SHOWN_PROBE_CLASSES=1 a line counting the widgets by class, and with
// SHOWN_PROBE_EXIT=1 it ends the process there. The launch moment is read from
// SHOWN_PROBE_LAUNCH_US (microseconds of the real-time clock, as bash's EPOCHREALTIME gives).
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

long long NowMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

long long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atoll(line.c_str() + 6);
        }
    }
    return -1;
}

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string(value) == "1";
}

// Reports once the expose has been handled, so that the window's first paint is counted.
void Report(const QString& title, QSize size) {
    const char* launch = std::getenv("SHOWN_PROBE_LAUNCH_US");
    const long long launchUs = launch != nullptr ? std::atoll(launch) : 0;
    const double ms =
        launchUs > 0 ? static_cast<double>(NowMicroseconds() - launchUs) / 1000.0 : -1.0;
    std::fprintf(stderr, "shown_probe ms=%.2f hwm_kib=%lld widgets=%lld size=%dx%d window=%s\n", ms,
                 PeakResidentKiB(), static_cast<long long>(QApplication::allWidgets().size()),
                 size.width(), size.height(), title.toUtf8().constData());
    if (EnvironmentFlag("SHOWN_PROBE_CLASSES")) {
        std::map<std::string, int> counts;
        for (const QWidget* widget : QApplication::allWidgets()) {
            ++counts[widget->metaObject()->className()];
        }
        std::fprintf(stderr, "shown_probe_classes");
        for (const auto& [name, count] : counts) {
            std::fprintf(stderr, " %s=%d", name.c_str(), count);
        }
        std::fprintf(stderr, "\n");
    }
    std::fflush(stderr);
    if (EnvironmentFlag("SHOWN_PROBE_EXIT")) {
        ::_exit(0);
    }
}

class FirstExposeFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (done_ || event->type() != QEvent::Expose || !watched->isWindowType()) {
            return false;
        }
        auto* window = static_cast<QWindow*>(watched);
        if (window->parent() != nullptr || !window->isVisible()) {
            return false;
        }
        done_ = true;
        const QString title = window->title();
        const QSize size = window->size();
        QMetaObject::invokeMethod(
            this, [title, size] { Report(title, size); }, Qt::QueuedConnection);
        return false;
    }

private:
    bool done_ = false;
};

void InstallProbe() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstExposeFilter(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
