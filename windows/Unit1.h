// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/CallSession.h"
#include "session/SessionObserver.h"
#include "windows/WindowSeams.h"
#include "windows/sound/CallCue.h"

#include <QMainWindow>
#include <functional>
#include <string>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vok::ui {

class TForm2;
class TForm3;
class TForm4;
class TForm5;

// What the main window keeps of its own; what the program knows is the session's.
struct SharedState {
    bool StartupDone = false;
};

// The main window: the clock, the call in hand, the allowance, and every command. It shows
// the session and runs its commands through it.
class TForm1 : public QMainWindow, public SessionObserver, public SessionWindow {
public:
    TForm1(WindowSeams& seams, CallSession& session);
    ~TForm1() override;

    // The other windows, created after this one.
    void AttachWindows(TForm2& form2, TForm3& form3, TForm4& form4, TForm5& form5);
    // Where min and x would minimise the windows: true when the panel's icon has hidden them
    // instead.
    void WhenMinimising(std::function<bool()> hideToPanel) {
        hideToPanel_ = std::move(hideToPanel);
    }
    // What runs once start-up is done: the window shown, an unfinished call and a new period
    // offered, the start options run (also when one of them failed).
    void WhenStartedUp(std::function<void()> startedUp) { startedUp_ = std::move(startedUp); }

    SharedState Shared;

    // Handlers.
    void Initialise();
    void StartClick();
    void StopButtonClick();
    void ResetButtonClick();
    void HushClick();
    void AddUnloggedClick();
    void ViewLogClick();
    void ResetLogClick();
    void ExitButtonClick();
    void Exit1Click();
    void HelpClick();
    void PeriodClick();
    void Timer1Timer();
    void Timer2Timer();
    // The system asks the program to end: a call being timed is kept on disk first.
    void AskedToEnd();
    // Whether the window may close; says why not while a call is timed.
    bool FormCloseQuery();

    // Operations the other windows and commands share.
    void ResetDisplay();
    void UpdateButtons();
    void RefreshAfterDialog();
    // A new plan was saved: it counts from the next tally, at once unless a call is in hand.
    void PlanSaved();
    void UpdateTick();
    // With a plan period, offers once per period boundary to reset a log that holds entries
    // dated before the period's first day (CallSession::NewPeriodDue). The idle form waits for
    // the start-up, which makes the first offer itself.
    void OfferNewPeriod();
    void OfferNewPeriodWhenIdle();
    void RunStartupOptions();

    // What the window shows of the session.
    void SessionChanged() override;
    void StartingAfresh() override;
    void LogTallied() override;
    void CallStarted() override;
    void CallStopped() override;
    void CallEnded() override;
    // What the session asks on its way.
    void WarnLogMissing() override;
    void WarnOldLogMissing() override;
    std::string EntryShown(const ClockReading& stoppedAt) override;
    bool EntryWanted(const std::string& entry) override;
    bool UnfinishedEntryWanted(const std::string& entry) override;

    // Fields.
    QLineEdit* StartDisp;
    QLineEdit* TimeNow;
    QLineEdit* Elapsed;
    QLineEdit* VoksLeftDisp;
    QLineEdit* VoksLeftAfter;
    QLabel* VoksUsed;
    QLabel* VokFactor;
    QLabel* DateNow;
    QLabel* DayNow;
    QLabel* Label10;
    QLabel* Label11;
    // Fixed captions.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    // Buttons and menu items.
    QPushButton* Start;
    QPushButton* StopButton;
    QPushButton* ResetButton;
    QPushButton* Hush;
    QPushButton* AddUnlogged;
    QPushButton* ViewLog;
    QPushButton* ResetLog;
    QPushButton* ExitButton;
    QAction* Exit1;
    QAction* Help;
    QAction* Period;
    // Timers.
    QTimer* Timer1; // the call timer: running exactly while a call is timed
    QTimer* Timer2; // reads the start options once, just after start-up
    // The sound before each next Vok of a timed call, when the call's plan has one.
    CallCue Cue;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void NameFieldsForScreenReaders();
    void ConnectHandlers();
    void UpdateTickAt(const ClockReading& now);
    QString TimedEntryFromDisplay() const;
    QString ConfirmEntryText(const QString& entry) const;
    QString NowAs(const char* pattern) const;
    QString Argument(std::size_t number) const;
    void ShowCannotExit();
    static void ShowWithoutBlocking(QWidget& window);
    // Minimises the windows, or lets the panel's icon hide them.
    void MinimiseOrHide();

    WindowSeams& seams_;
    CallSession& session_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
    TForm5* form5_ = nullptr;
    bool initialised_ = false;
    bool tickInProgress_ = false;
    bool firstTickDue_ = false; // a call started: its first tick comes with the next change
    std::function<bool()> hideToPanel_;
    std::function<void()> startedUp_;
};

} // namespace vok::ui
