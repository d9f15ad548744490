// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Platform.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <optional>

namespace vok::ui::testing {

// A platform a test drives: clocks it sets, message boxes it answers, and a record of every
// box, error report, beep and minimise.
class ScriptedPlatform : public Platform {
public:
    struct Message {
        QString Text;
        DialogKind Kind;
        DialogButtons Buttons;
    };

    DateTime Now;
    std::int64_t BootClock = 1'000'000;
    // Answers for the coming message boxes; when none is left a box gets its default button.
    std::deque<DialogAnswer> Answers;
    std::vector<Message> Messages;
    std::vector<QString> ErrorCaptions;
    std::vector<QString> Errors;
    int Beeps = 0;
    int Minimised = 0;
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

    // Moves both clocks on together, as real time passes.
    void Advance(std::int64_t ms) {
        Now = DateTime::FromMilliseconds(Now.Milliseconds() + ms);
        BootClock += ms;
    }

    DateTime LocalNow() override { return Now; }
    std::int64_t BootClockMs() override { return BootClock; }
    DialogAnswer MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) override {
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
        return buttons == DialogButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Yes;
    }
    void ReportError(const QString& caption, const QString& text) override {
        ErrorCaptions.push_back(caption);
        Errors.push_back(text);
        if (WhileErrorShown) {
            WhileErrorShown();
        }
    }
    void Beep() override { ++Beeps; }
    void MinimiseApplication() override { ++Minimised; }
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
    std::function<void()> askedToEnd_;
};

} // namespace vok::ui::testing
