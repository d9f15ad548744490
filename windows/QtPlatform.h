// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Platform.h"
#include "windows/sound/EventSounds.h"

#include <memory>

class QSocketNotifier;

namespace vok::ui {

class QtPanel;

// The platform of the real program: Qt's message boxes, clocks and event loop, and the
// desktop's sounds.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    DateTime LocalNow() override;
    std::int64_t BootClockMs() override;
    DialogAnswer MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) override;
    void ReportError(const QString& caption, const QString& text) override;
    void Beep() override;
    void Cue() override;
    void MinimiseApplication() override;
    bool MinimisingReported() override;
    std::vector<std::string> Arguments() override;
    void ShowModal(QDialog& dialog) override;
    std::optional<QString> SaveFileName(QWidget& parent, const QString& caption,
                                        const QString& suggestedName) override;
    void Terminate() override;
    // Catches SIGTERM, SIGHUP and SIGINT from the first call on, but for one ignored when the
    // program started (as nohup ignores SIGHUP); the handler runs in the event loop, never in
    // the signal's own context.
    void WhenAskedToEnd(std::function<void()> handler) override;
    bool ModalWindowOpen() override;
    // The panel and the notification service are first looked for here, never before.
    void FollowPanel(std::function<void(bool present)> changed) override;
    void ShowPanelIcon(QMenu& menu, std::function<void()> activated) override;
    void HidePanelIcon() override;
    void SetPanelToolTip(const QString& text) override;
    void SetPanelLook(PanelLook look) override;
    void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                std::function<void(std::uint32_t id)> shown) override;
    void CloseNotification(std::uint32_t id) override;
    // Beside the program's executable.
    std::string ChartModulePath() override;

private:
    QtPanel& Panel();
    // The event's sound, or the X bell where no sound service answers.
    void Sound(SoundEvent event);

    void TakeEndSignals();
    void OnEndSignal();
    // Ends the process by the signal that asked (SIGTERM when none did), as if never caught.
    [[noreturn]] static void LeaveNow();

    std::function<void()> endHandler_;
    std::unique_ptr<QSocketNotifier> endNotifier_;
    std::unique_ptr<QtPanel> panel_;
    EventSounds sounds_;
};

} // namespace vok::ui
