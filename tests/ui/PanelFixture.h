// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallStatus.h"
#include "core/StatusText.h"
#include "desktop/DesktopNotices.h"
#include "desktop/PanelIcon.h"
#include "tests/ui/FormsFixture.h"

#include <optional>

namespace vok::ui::testing {

// The windows with the panel icon and the desktop notices following the main window, as the
// program has them.
class PanelFixture : public FormsFixture {
protected:
    ~PanelFixture() override {
        panel.reset();
        notices.reset();
    }

    // Starts the program; with a panel, the desktop then answers that it has one.
    void StartWithPanel(bool panelPresent = true) {
        MakeWindows();
        notices.emplace(Session(), Forms(), platform);
        panel.emplace(Session(), Forms(), platform);
        ShowMainWindow();
        platform.AnswerPanel(panelPresent);
    }

    // What the status line prints from the files now, as voktimer --status reads them.
    std::string StatusFromFiles() const {
        return StatusLineText(ReadCallStatus(platform.BootClock));
    }

    std::optional<DesktopNotices> notices;
    std::optional<PanelIcon> panel;
};

} // namespace vok::ui::testing
