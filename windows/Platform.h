// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QMenu;
class QWidget;

namespace vok::ui {

enum class DialogKind { Warning, Information, Confirm };
// YesNoCancel's default is Cancel, for a question whose Yes and No both lose something.
enum class DialogButtons { Ok, YesNo, YesCancel, YesNoCancel };
enum class DialogAnswer { Ok, Yes, No, Cancel };
// The panel icon's picture: the program's own, a call being timed, or asking for attention.
enum class PanelLook { Idle, Timing, Attention };

// Everything the windows need from outside that a test must control: the clocks, message
// boxes, the error report, the beep and the cue, minimising, the command line, modal showing,
// ending, the desktop's panel and its notifications, and where the charts' module is.
class Platform {
public:
    virtual ~Platform() = default;

    virtual DateTime LocalNow() = 0;
    // Milliseconds on the boot-time clock: it counts on through a suspend and never jumps
    // when the wall clock is set.
    virtual std::int64_t BootClockMs() = 0;

    // A modal message box; the text may hold CR LF line breaks.
    virtual DialogAnswer MessageDlg(const QString& text, DialogKind kind,
                                    DialogButtons buttons) = 0;
    // The application-wide error report: error icon, OK, captioned with the title.
    virtual void ReportError(const QString& caption, const QString& text) = 0;

    // The warning's sound, and the cue before a timed call's next unit: through the desktop's
    // sound service, else the X bell.
    virtual void Beep() = 0;
    virtual void Cue() = 0;
    virtual void MinimiseApplication() = 0;
    // Whether a minimised window learns that it is: on X11 it does; on Wayland the compositor
    // may refuse to minimise and never says whether it did.
    virtual bool MinimisingReported() = 0;
    // The command-line arguments after the program's name.
    virtual std::vector<std::string> Arguments() = 0;
    virtual void ShowModal(QDialog& dialog) = 0;
    // The save-file dialog over parent, offering suggestedName; nullopt when it is cancelled.
    virtual std::optional<QString> SaveFileName(QWidget& parent, const QString& caption,
                                                const QString& suggestedName) = 0;
    // Ends the event loop at once, asking no window whether it may close.
    virtual void Terminate() = 0;

    // What to run when the system asks the program to end (a logout, a closed terminal, kill).
    // The handler runs from the event loop, a message box's included; then the process ends at
    // once, running nothing further, so that code waiting on an open box never takes the box's
    // closing for an answer.
    virtual void WhenAskedToEnd(std::function<void()> handler) = 0;

    // Whether a message box or a modal window is open: commands from outside the windows (the
    // panel's menu) wait until it is answered, as the windows' own buttons do.
    virtual bool ModalWindowOpen() = 0;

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

    // A desktop notification with the program's name and icon, replacing the one numbered
    // replacesId (0 for none); shown gets its number once the notification service answers.
    // Without a service nothing is shown and shown never runs.
    virtual void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                        std::function<void(std::uint32_t id)> shown) = 0;
    virtual void CloseNotification(std::uint32_t id) = 0;

    // The file of the chart module the Period window loads.
    virtual std::string ChartModulePath() = 0;

    // The title the program shows on the task bar; also the error report's caption.
    const QString& ApplicationTitle() const { return applicationTitle_; }
    void SetApplicationTitle(const QString& title) { applicationTitle_ = title; }

private:
    QString applicationTitle_ = QStringLiteral("Vok Timer");
};

} // namespace vok::ui
