// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Form1Watcher.h"
#include "ui/Platform.h"

#include <cstdint>

namespace vok::ui {

class TForm1;

// The desktop notifications that follow the main window: the units running low, once each
// time they fall below the threshold, and a call left unfinished by an earlier run, when the
// window that offers it is out of sight. A notice of a kind replaces the last of that kind.
class DesktopNotices : public Form1Watcher {
public:
    DesktopNotices(TForm1& form, Platform& platform);

    void ShownChanged() override;
    void UnfinishedCallFound() override;

private:
    struct Notice {
        std::uint32_t Id = 0; // the service's number for the last one shown; 0 before any
        bool Open = false;
    };

    void Show(Notice& notice, const QString& summary, const QString& body);
    void Close(Notice& notice);

    TForm1& form_;
    Platform& platform_;
    bool wasLow_ = false;
    Notice low_;
    Notice unfinished_;
};

} // namespace vok::ui
