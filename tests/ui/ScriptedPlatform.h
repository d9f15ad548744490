// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/ui/BuiltModule.h"
#include "windows/Platform.h"

#include <QDialog>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace vok::ui::testing {

// A platform a test drives: clocks it sets, message boxes it answers, a panel it puts up, and
// a record of every box, error report, beep, cue, minimise, panel update and notification.
class ScriptedPlatform : public Platform {
public:
    struct Message {
        QString Text;
        DialogKind Kind;
        DialogButtons Buttons;
    };
    struct Notification {
        std::uint32_t ReplacesId;
        QString Summary;
        QString Body;
        std::uint32_t Id; // the number the service gave it
    };

    DateTime Now;
    std::int64_t BootClock = 1'000'000;
    // Answers for the coming message boxes; when none is left a box gets its default button.
    std::deque<DialogAnswer> Answers;
    std::vector<Message> Messages;
    std::vector<QString> ErrorCaptions;
    std::vector<QString> Errors;
    int Beeps = 0;
    int Cues = 0;
    int Minimised = 0;
    // As on X11; false as on Wayland, where a window is never told it was minimised.
    bool ReportsMinimising = true;
    int Terminated = 0;
    // Times the program left at once, as a signal asked; a real program would be gone.
    int Left = 0;
    std::vector<std::string> Args;
    // Answers for the coming save-file dialogs (empty, or none left: cancelled), and the name
    // each offered.
    std::deque<QString> SaveAnswers;
    std::vector<QString> SaveOffers;
    // Runs while a window is shown modally: the test acts the user, then the window closes.
    std::function<void(QDialog&)> WhileModal;
    // Runs while an error report is open, as timer events do inside a real box.
    std::function<void()> WhileErrorShown;
    // Runs while a message box is open, before it is answered: the test changes files
    // between two steps of a command, as another program or the user could.
    std::function<void(const Message&)> WhileMessageShown;

    // The panel: the icon's menu while it is shown, and every tooltip and look it was sent.
    QMenu* PanelMenu = nullptr;
    std::vector<QString> ToolTips;
    std::vector<PanelLook> Looks;
    // The notification service: whether there is one, what it showed and closed.
    bool NotificationService = true;
    std::vector<Notification> Notifications;
    std::vector<std::uint32_t> ClosedNotifications;
    // The chart module: the one this build made, unless a test names another file.
    std::string ChartModule = BuiltModule(VOK_TEST_CHART_MODULE);

    // Moves both clocks on together, as real time passes.
    void Advance(std::int64_t ms) {
        Now = DateTime::FromMilliseconds(Now.Milliseconds() + ms);
        BootClock += ms;
    }

    DateTime LocalNow() override { return Now; }
    std::int64_t BootClockMs() override { return BootClock; }
    DialogAnswer MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) override {
        const ModalScope open(modalDepth_);
        Messages.push_back({text, kind, buttons});
        if (WhileMessageShown) {
            const Message shown = Messages.back(); // the hook may open further boxes
            WhileMessageShown(shown);
        }
        if (!Answers.empty()) {
            const DialogAnswer answer = Answers.front();
            Answers.pop_front();
            return answer;
        }
        switch (buttons) {
        case DialogButtons::Ok:
            return DialogAnswer::Ok;
        case DialogButtons::YesNoCancel:
            return DialogAnswer::Cancel;
        case DialogButtons::YesNo:
        case DialogButtons::YesCancel:
            break;
        }
        return DialogAnswer::Yes;
    }
    void ReportError(const QString& caption, const QString& text) override {
        const ModalScope open(modalDepth_);
        ErrorCaptions.push_back(caption);
        Errors.push_back(text);
        if (WhileErrorShown) {
            WhileErrorShown();
        }
    }
    void Beep() override { ++Beeps; }
    void Cue() override { ++Cues; }
    void MinimiseApplication() override { ++Minimised; }
    bool MinimisingReported() override { return ReportsMinimising; }
    std::vector<std::string> Arguments() override { return Args; }
    std::optional<QString> SaveFileName(QWidget&, const QString&,
                                        const QString& suggestedName) override {
        SaveOffers.push_back(suggestedName);
        QString answer;
        if (!SaveAnswers.empty()) {
            answer = SaveAnswers.front();
            SaveAnswers.pop_front();
        }
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return std::make_optional(answer);
    }
    void ShowModal(QDialog& dialog) override {
        const ModalScope open(modalDepth_);
        dialog.show();
        if (WhileModal) {
            WhileModal(dialog);
        }
        dialog.hide();
    }
    void Terminate() override { ++Terminated; }
    void WhenAskedToEnd(std::function<void()> handler) override {
        askedToEnd_ = std::move(handler);
    }
    bool ModalWindowOpen() override { return modalDepth_ > 0; }
    void FollowPanel(std::function<void(bool present)> changed) override {
        panelChanged_ = std::move(changed);
    }
    void ShowPanelIcon(QMenu& menu, std::function<void()> activated) override {
        PanelMenu = &menu;
        iconActivated_ = std::move(activated);
    }
    void HidePanelIcon() override {
        PanelMenu = nullptr;
        iconActivated_ = nullptr;
    }
    void SetPanelToolTip(const QString& text) override { ToolTips.push_back(text); }
    void SetPanelLook(PanelLook look) override { Looks.push_back(look); }
    void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                std::function<void(std::uint32_t id)> shown) override {
        if (!NotificationService) {
            return;
        }
        // As a service does: a notice that replaces another keeps its number.
        const std::uint32_t id = replacesId != 0 ? replacesId : nextNotificationId_++;
        Notifications.push_back({replacesId, summary, body, id});
        shown(id);
    }
    void CloseNotification(std::uint32_t id) override { ClosedNotifications.push_back(id); }
    std::string ChartModulePath() override { return ChartModule; }

    // The desktop answers whether it has a panel, as the event loop would after the wait, or
    // a panel comes or goes later.
    void AnswerPanel(bool present) {
        if (panelChanged_) {
            panelChanged_(present);
        }
    }
    bool PanelAsked() const { return static_cast<bool>(panelChanged_); }
    // The user clicks the icon.
    void ClickPanelIcon() {
        if (iconActivated_) {
            iconActivated_();
        }
    }

    // Delivers SIGTERM, SIGHUP or SIGINT as the event loop would: the handler, then leaving.
    void AskToEnd() {
        if (askedToEnd_) {
            askedToEnd_();
        }
        ++Left;
    }

    QStringList MessageTexts() const {
        QStringList texts;
        for (const Message& message : Messages) {
            texts << message.Text;
        }
        return texts;
    }

private:
    // Counts the boxes and modal windows open while it lives.
    struct ModalScope {
        explicit ModalScope(int& depth) : Depth(depth) { ++Depth; }
        ~ModalScope() { --Depth; }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;
        int& Depth;
    };

    std::function<void()> askedToEnd_;
    std::function<void(bool)> panelChanged_;
    std::function<void()> iconActivated_;
    int modalDepth_ = 0;
    std::uint32_t nextNotificationId_ = 1;
};

} // namespace vok::ui::testing
