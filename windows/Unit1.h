// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Band.h"
#include "core/CallRecord.h"
#include "core/CallStatus.h"
#include "core/DataFiles.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/Plan.h"
#include "session/Form1Watcher.h"
#include "session/KeptCall.h"
#include "session/KeptState.h"
#include "windows/Version.h"
#include "windows/WindowSeams.h"
#include "windows/sound/CallCue.h"

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The state every window shares, kept with the main window.
struct SharedState {
    DataFiles Files; // the data folder's: the working folder, where the program runs
    QString LineBreak = QStringLiteral("\r\n");
    std::string LogHeader{DefaultLogHeader};
    QString VersionText = QString::fromLatin1(ReleaseVersion);
    QString ReleaseDateText = QString::fromLatin1(ReleaseDate);
    bool StartupDone = false;
    std::int32_t VoksLeft = 0;
    Plan TalliedPlan; // the plan the last tally counted by
    // Why the last tally had no plan to count by (the error's text); empty when it had one.
    std::string PlanFailure;
    // The log's line at which the last tally stopped, from 1; none when it did not stop at one.
    std::optional<std::int64_t> BadLogLine;
    Tariff CallPlan; // the running call's tariff, fixed at Start
    std::int32_t MinutesUsed = 0;
    Band EveningRate = Band::Daytime; // the running call's band, fixed at Start
    bool Hushed = false;
    DateTime StartDateTime;
    std::int64_t StartBootClockMs = 0; // the elapsed time is measured from here
    QString StartDay;
};

// The main window: the clock, the running call, the allowance, and every command.
class TForm1 : public QMainWindow {
public:
    explicit TForm1(WindowSeams& seams);
    ~TForm1() override;

    // The other windows, created after this one.
    void AttachWindows(TForm2& form2, TForm3& form3, TForm4& form4, TForm5& form5);

    WindowSeams& Seams() const { return seams_; }
    // The program's notes in the data folder, which outlast a run.
    KeptState& State() { return state_; }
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
    // The plan beside the log, read now: never kept between reads, as the log's count is not.
    Plan ReadPlanInEffect() const;
    void ResetDisplay();
    void UpdateButtons();
    void RefreshAfterDialog();
    // A new plan was saved: it counts from the next tally, at once unless a call is in hand.
    void PlanSaved();
    void TallyLog();
    void UpdateTick();
    // Offers the entry for the log and appends it on Yes, through append when given; true
    // when it was written.
    bool ConfirmAndAppendEntry(const QString& entry,
                               const std::function<void(const std::string&)>& append = {});
    // Offers a call whose record a program that ended mid-call left behind.
    void OfferUnfinishedCall();
    // With a plan period, offers once per period boundary to reset a log that holds entries
    // dated before the period's first day, until the offer is answered (kept in the state
    // file); never while a call is timed. The idle form waits for the start-up, which makes
    // the first offer itself.
    void OfferNewPeriod();
    bool LogStillHoldsEntriesBefore(const Plan& plan, const CivilDate& today) const;
    void OfferNewPeriodWhenIdle();
    void RunStartupOptions();

    // For what follows the window from outside (the panel icon, the notices).
    void Watch(Form1Watcher& watcher) { watchers_.push_back(&watcher); }
    // The status line's figures for this moment, from the window's own: the units the log
    // leaves and the call being timed (or stopped and not yet counted in the log); none before
    // the first tally, nor without a call once a tally found no plan (Shared.PlanFailure).
    std::optional<CallStatus> CurrentStatus() const;
    // Whether so few units are left that the window warns.
    bool IsLow(std::int32_t voksLeft) const;
    // The tariff the figures on show are counted by: the call's while one is in hand, else the
    // last tally's.
    const Tariff& TariffOnShow() const;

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
    struct ClockReading {
        DateTime Local;
        std::int64_t BootClockMs = 0;
    };
    // A call stopped but not yet through the log: a repeated Stop carries on from here rather
    // than timing the call on.
    struct StoppedCall {
        ClockReading At;
        std::optional<QString> Entry;
        bool Answered = false;
    };

    void BuildControls();
    void NameFieldsForScreenReaders();
    void ConnectHandlers();
    ClockReading ReadClocks() const;
    void UpdateTickAt(const ClockReading& now);
    QString TimedEntryFromDisplay() const;
    QString ConfirmEntryText(const QString& entry) const;
    // A tally found no plan to count by.
    void PlanFailed(const VokError& error);
    void KeepStartedCall();
    // The record an ended program left; one that cannot be read is moved aside and reported.
    static std::optional<CallRecord> ReadUnfinishedCall(const std::string& recordPath);
    static QString UnfinishedCallEntry(const CallRecord& record);
    QString NowAs(const char* pattern) const;
    QString Argument(std::size_t number) const;
    void ShowCannotExit();
    // The reset of the log, after its question; entries dated from keepFrom on stay.
    void ResetLogFrom(const std::optional<CivilDate>& keepFrom);
    static void ShowWithoutBlocking(QWidget& window);
    // Minimises the windows, or lets a watcher hide them to the panel.
    void MinimiseOrHide();
    void TellShownChanged();

    WindowSeams& seams_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
    TForm5* form5_ = nullptr;
    bool initialised_ = false;
    bool tickInProgress_ = false;
    std::optional<StoppedCall> stopped_;
    // The first day of the period the offer of a new period last looked at.
    std::optional<CivilDate> periodLookedAt_;

    KeptCall kept_;
    KeptState state_;
    std::vector<Form1Watcher*> watchers_;
};

} // namespace vok::ui
