// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QMenu;

namespace vok::ui {

// The panel icon's picture: the program's own, a call being timed, or asking for attention.
enum class PanelLook { Idle, Timing, Attention };

// The desktop's panel, which hosts the program's icon.
class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Runs changed from the event loop after the main window is shown, with whether the desktop
    // has a panel area for an icon (as soon as one answers, else after a short wait for a panel
    // starting with the program), and again whenever a panel comes or goes.
    virtual void FollowPanel(std::function<void(bool present)> changed) = 0;
    // Puts the icon on the panel with its menu (given before it shows); activated runs when the
    // user clicks the icon.
    virtual void ShowPanelIcon(QMenu& menu, std::function<void()> activated) = 0;
    // Takes the icon off the panel, until it is shown again.
    virtual void HidePanelIcon() = 0;
    // Each sent to the panel as given: the caller sends only what changed.
    virtual void SetPanelToolTip(const QString& text) = 0;
    virtual void SetPanelLook(PanelLook look) = 0;
};

} // namespace vok::ui
