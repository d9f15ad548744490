// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PanelHost.h"
#include "desktop/ProgramWindows.h"
#include "session/CallSession.h"
#include "session/SessionObserver.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace vok::ui {

// The program's icon on the desktop's panel, once the panel is known to be there: the status
// line as its tooltip and its menu's first entry, its look, and a menu whose entries are the
// main window's own commands. It follows the session; what it shows when is decided in
// PanelIcon.cpp alone.
class PanelIcon : public QObject, public SessionObserver {
public:
    PanelIcon(CallSession& session, ProgramWindows& windows, PanelHost& host);
    ~PanelIcon() override;
    PanelIcon(const PanelIcon&) = delete;
    PanelIcon& operator=(const PanelIcon&) = delete;

    // Whether the icon is on the panel.
    bool Shown() const { return shown_; }
    // The menu; null until the icon is first shown.
    QMenu* Menu() const { return menu_.get(); }

    // The menu's entries, in their order; null until the icon is first shown.
    QAction* StatusEntry = nullptr;
    QAction* StartEntry = nullptr;
    QAction* StopEntry = nullptr;
    QAction* HushEntry = nullptr;
    QAction* ShowEntry = nullptr;
    QAction* ExitEntry = nullptr;

    void SessionChanged() override;
    // Asked where the windows would be minimised: true when the icon has hidden them instead.
    bool HidWindows();
    // A click on the icon: shows and raises the main window, or hides it when it is shown and
    // active.
    void Activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PanelChanged(bool present);
    void TakeOff();
    void BuildMenu();
    QAction* AddEntry(const QString& text, void (ProgramWindows::*handler)());
    void RunEntry(QAction* entry, void (ProgramWindows::*handler)());
    void ShowOrHideClick();
    void Refresh();
    void RefreshEntries();
    void ShowWindow();
    void HideWindows();

    CallSession& session_;
    ProgramWindows& windows_;
    QWidget& form_; // the main window
    PanelHost& host_;
    std::unique_ptr<QMenu> menu_;
    bool panelKnown_ = false;
    bool panelPresent_ = false;
    bool shown_ = false;
    bool hideWhenShown_ = false;
    // What the panel was last sent, so that nothing is sent again unchanged.
    std::optional<QString> toolTip_;
    std::optional<PanelLook> look_;
};

} // namespace vok::ui
