#pragma once

#include "ui/Platform.h"

#include <QElapsedTimer>

namespace vok::ui {

// The platform of the real program: Qt's message boxes, clocks, beep and event loop.
class QtPlatform : public Platform {
public:
    QtPlatform();

    DateTime LocalNow() override;
    std::int64_t MonotonicMs() override;
    DialogAnswer MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) override;
    void ReportError(const QString& caption, const QString& text) override;
    void Beep() override;
    void MinimiseApplication() override;
    std::vector<std::string> Arguments() override;
    void ShowModal(QDialog& dialog) override;
    void Terminate() override;

private:
    QElapsedTimer monotonic_;
};

} // namespace vok::ui
