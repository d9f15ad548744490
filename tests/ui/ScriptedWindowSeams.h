// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Boxes.h"
#include "windows/CommandLine.h"
#include "windows/Ending.h"
#include "windows/Minimising.h"
#include "windows/ModalShowing.h"
#include "windows/Sounds.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vok::ui::testing {

// Counts a box or window open while it lives.
struct OpenScope {
    explicit OpenScope(int& depth) : Depth(depth) { ++Depth; }
    ~OpenScope() { --Depth; }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;
    int& Depth;
};

// Message boxes a test answers, and a record of every box, error report and save-file dialog.
class ScriptedBoxes : public Boxes {
public:
    struct Message {
        QString Text;
        DialogKind Kind;
        DialogButtons Buttons;
    };

    // Answers for the coming message boxes; when none is left a box gets its default button.
    std::deque<DialogAnswer> Answers;
    std::vector<Message> Messages;
    std::vector<QString> ErrorCaptions;
    std::vector<QString> Errors;
    // Answers for the coming save-file dialogs (empty, or none left: cancelled), and the name
    // each offered.
    std::deque<QString> SaveAnswers;
    std::vector<QString> SaveOffers;
    // Runs while an error report is open, as timer events do inside a real box.
    std::function<void()> WhileErrorShown;
    // Runs while a message box is open, before it is answered: the test changes files
    // between two steps of a command, as another program or the user could.
    std::function<void(const Message&)> WhileMessageShown;

    DialogAnswer MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) override {
        const OpenScope open(open_);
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
        const OpenScope open(open_);
        ErrorCaptions.push_back(caption);
        Errors.push_back(text);
        if (WhileErrorShown) {
            WhileErrorShown();
        }
    }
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

    QStringList MessageTexts() const {
        QStringList texts;
        for (const Message& message : Messages) {
            texts << message.Text;
        }
        return texts;
    }
    // Whether a box is open now.
    bool BoxOpen() const { return open_ > 0; }

private:
    int open_ = 0;
};

// The sounds, counted.
class ScriptedSounds : public Sounds {
public:
    int Beeps = 0;
    int Cues = 0;

    void Beep() override { ++Beeps; }
    void Cue() override { ++Cues; }
};

// Minimising, counted.
class ScriptedMinimising : public Minimising {
public:
    int Minimised = 0;
    // As on X11; false as on Wayland, where a window is never told it was minimised.
    bool ReportsMinimising = true;

    void MinimiseApplication() override { ++Minimised; }
    bool MinimisingReported() override { return ReportsMinimising; }
};

// The command line a test gives.
class ScriptedCommandLine : public CommandLine {
public:
    std::vector<std::string> Args;

    std::vector<std::string> Arguments() override { return Args; }
};

// Modal windows shown for as long as the test acts in them; the boxes count as modal too.
class ScriptedModalShowing : public ModalShowing {
public:
    explicit ScriptedModalShowing(const ScriptedBoxes& boxes) : boxes_(boxes) {}

    // Runs while a window is shown modally: the test acts the user, then the window closes.
    std::function<void(QDialog&)> WhileModal;

    void ShowModal(QDialog& dialog) override {
        const OpenScope open(open_);
        dialog.show();
        if (WhileModal) {
            WhileModal(dialog);
        }
        dialog.hide();
    }
    bool ModalWindowOpen() override { return open_ > 0 || boxes_.BoxOpen(); }

private:
    const ScriptedBoxes& boxes_;
    int open_ = 0;
};

// Ending, counted; a test delivers the system's request to end.
class ScriptedEnding : public Ending {
public:
    int Terminated = 0;
    // Times the program left at once, as a signal asked; a real program would be gone.
    int Left = 0;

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

private:
    std::function<void()> askedToEnd_;
};

} // namespace vok::ui::testing
