// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit1.h"

#include "core/BillingPeriod.h"
#include "core/CallFigures.h"
#include "core/CallLock.h"
#include "core/CallRecord.h"
#include "core/ChargeRules.h"
#include "core/Errors.h"
#include "core/IntegerText.h"
#include "core/LogByDay.h"
#include "core/LogFile.h"
#include "core/LogHistory.h"
#include "core/LogReset.h"
#include "core/LogTally.h"
#include "core/NewPeriodOffer.h"
#include "session/Latin1Text.h"
#include "windows/HandlerGuard.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/widgets/AccessibleNames.h"
#include "windows/widgets/FormLayout.h"
#include "windows/widgets/ScreenFit.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>

namespace vok::ui {

namespace {

constexpr int CallTimerMs = 2000;
constexpr int StartupTimerMs = 10;
const QString WindowTitleSuffix = QStringLiteral(" : Vok Timer");

QString Decimal(std::int32_t value) {
    return QString::number(value);
}

} // namespace

TForm1::TForm1(WindowSeams& seams)
    : Cue(seams), seams_(seams), kept_(seams, Shared.Files),
      state_(seams, Shared.Files.StatePath()) {
    BuildControls();
    NameFieldsForScreenReaders();
    ConnectHandlers();
    seams_.Ending.WhenAskedToEnd([this] { AskedToEnd(); });
    // The window is idle from the start, also when the first tally fails before the buttons
    // are set.
    UpdateButtons();
}

TForm1::~TForm1() = default;

void TForm1::AttachWindows(TForm2& form2, TForm3& form3, TForm4& form4, TForm5& form5) {
    form2_ = &form2;
    form3_ = &form3;
    form4_ = &form4;
    form5_ = &form5;
}

void TForm1::BuildControls() {
    setWindowTitle(QStringLiteral("Vok Timer"));
    setFont(FormFont(11));
    move(199, 100);
    KeepOnScreen(*this);
    Exit1 = menuBar()->addAction(QStringLiteral("Exit"));
    Help = menuBar()->addAction(QStringLiteral("Help"));
    Period = menuBar()->addAction(QStringLiteral("Period"));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    // 360 wide with its frame, a phone's screen at scale 2: the controls end 15 pixels short
    // of the right edge, so a frame of 4 pixels a side leaves no need to scroll sideways.
    client->setFixedSize(ClientWidth(360), ClientHeight(347) - 19);
    QWidget& c = *client;

    StartDisp = MakeEdit(c, 24, 24, 89, 24, 13);
    TimeNow = MakeEdit(c, 136, 24, 81, 24, 13);
    Elapsed = MakeEdit(c, 24, 72, 113, 24, 13);
    VoksLeftDisp = MakeEdit(c, 104, 112, 41, 24, 13);
    VoksLeftAfter = MakeEdit(c, 256, 112, 41, 24, 13);
    VoksUsed = MakeLabel(c, {}, 152, 80, 59, 16, 13);
    VokFactor = MakeLabel(c, {}, 224, 72, 46, 13);
    DateNow = MakeLabel(c, {}, 232, 32, 56, 16, 13);
    DayNow = MakeLabel(c, {}, 296, 32, 52, 16, 13);
    Label10 = MakeLabel(c, {}, 152, 120, 48, 16, 13);
    Label11 = MakeLabel(c, {}, 304, 120, 48, 16, 13);

    Label1 = MakeLabel(c, QStringLiteral("Start Time"), 24, 8);
    Label2 = MakeLabel(c, QStringLiteral("Time Now"), 136, 8);
    Label6 = MakeLabel(c, QStringLiteral("Date"), 232, 8);
    Label7 = MakeLabel(c, QStringLiteral("Elapsed Time (secs)"), 24, 56);
    Label5 = MakeLabel(c, QStringLiteral("Voks Used"), 152, 56);
    Label9 = MakeLabel(c, QStringLiteral("Voks Left"), 24, 112);
    Label3 = MakeLabel(c, QStringLiteral("(at start of call)"), 24, 128);
    Label4 = MakeLabel(c, QStringLiteral("Voks Left"), 208, 112);
    Label8 = MakeLabel(c, QStringLiteral("Now"), 208, 128);

    Start = MakeButton(c, QStringLiteral("Start"), 16, 152, 97, 41);
    StopButton = MakeButton(c, QStringLiteral("Stop"), 128, 152, 97, 41);
    ResetButton = MakeButton(c, QStringLiteral("Reset"), 240, 152, 97, 41);
    Hush = MakeButton(c, QStringLiteral("Hush"), 280, 64, 57, 33);
    AddUnlogged = MakeButton(c, QStringLiteral("Add Unlogged Call"), 16, 208, 153, 33);
    ViewLog = MakeButton(c, QStringLiteral("View Log"), 184, 208, 153, 33);
    ResetLog = MakeButton(c, QStringLiteral("Reset Log"), 16, 256, 153, 33);
    ExitButton = MakeButton(c, QStringLiteral("Exit"), 184, 256, 153, 33);
    Hush->setVisible(false);
    SetTabOrder({Start, StopButton, ResetButton, Hush, AddUnlogged, ViewLog, ResetLog, ExitButton,
                 StartDisp, TimeNow, Elapsed, VoksLeftDisp, VoksLeftAfter});

    Timer1 = new QTimer(this);
    Timer1->setInterval(CallTimerMs);
    Timer2 = new QTimer(this);
    Timer2->setInterval(StartupTimerMs);
}

// A screen reader reads an edit box by its caption, and a value label by its value, which
// alone ("9:30", "Tue") would not say what it is.
void TForm1::NameFieldsForScreenReaders() {
    NameAfterCaptions(*StartDisp, {Label1});
    NameAfterCaptions(*TimeNow, {Label2});
    NameAfterCaptions(*Elapsed, {Label7});
    NameAfterCaptions(*VoksLeftDisp, {Label9, Label3});
    NameAfterCaptions(*VoksLeftAfter, {Label4, Label8});
    VoksUsed->setAccessibleDescription(QStringLiteral("Voks Used"));
    VokFactor->setAccessibleDescription(QStringLiteral("Rate band"));
    DateNow->setAccessibleDescription(QStringLiteral("Date"));
    DayNow->setAccessibleDescription(QStringLiteral("Day of the week"));
    Label10->setAccessibleDescription(
        QStringLiteral("Voks left at start of call as hours and minutes"));
    Label11->setAccessibleDescription(QStringLiteral("Voks left now as hours and minutes"));
}

void TForm1::ConnectHandlers() {
    ConnectHandler(seams_, Start, &QPushButton::clicked, this, &TForm1::StartClick);
    ConnectHandler(seams_, StopButton, &QPushButton::clicked, this, &TForm1::StopButtonClick);
    ConnectHandler(seams_, ResetButton, &QPushButton::clicked, this, &TForm1::ResetButtonClick);
    ConnectHandler(seams_, Hush, &QPushButton::clicked, this, &TForm1::HushClick);
    ConnectHandler(seams_, AddUnlogged, &QPushButton::clicked, this, &TForm1::AddUnloggedClick);
    ConnectHandler(seams_, ViewLog, &QPushButton::clicked, this, &TForm1::ViewLogClick);
    ConnectHandler(seams_, ResetLog, &QPushButton::clicked, this, &TForm1::ResetLogClick);
    ConnectHandler(seams_, ExitButton, &QPushButton::clicked, this, &TForm1::ExitButtonClick);
    ConnectHandler(seams_, Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    ConnectHandler(seams_, Help, &QAction::triggered, this, &TForm1::HelpClick);
    ConnectHandler(seams_, Period, &QAction::triggered, this, &TForm1::PeriodClick);
    ConnectHandler(seams_, Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    ConnectHandler(seams_, Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Restoring a minimised window shows it again; start-up runs once.
    if (event->spontaneous() || initialised_) {
        return;
    }
    initialised_ = true;
    // The first of the tab order, so Space starts a call.
    Start->setFocus(Qt::OtherFocusReason);
    Guarded(seams_, [this] { Initialise(); });
    // The start options are read once the window is up, never inside its first tally.
    Timer2->start();
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    Guarded(seams_, [this, &mayClose] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main window ends the program, whatever other window is open.
    seams_.Ending.Terminate();
}

void TForm1::Initialise() {
    Shared.LineBreak = QStringLiteral("\r\n");
    Shared.LogHeader = DefaultLogHeader;
    ResetDisplay();
    UpdateButtons();
}

QString TForm1::NowAs(const char* pattern) const {
    return FromBytes(FormatDateTime(pattern, seams_.Clock.LocalNow()));
}

void TForm1::ResetDisplay() {
    StartDisp->clear();
    TimeNow->setText(NowAs("hh:nn:ss"));
    DateNow->setText(NowAs("dd/mm/yy"));
    DayNow->setText(NowAs("ddd"));
    Elapsed->clear();
    VoksUsed->clear();
    VokFactor->clear();
    VoksLeftAfter->clear();
    Label10->clear();
    Label11->clear();
    Shared.Hushed = false;
    TallyLog();
    OfferNewPeriodWhenIdle();
}

Plan TForm1::ReadPlanInEffect() const {
    return ReadPlanFile(Shared.Files.PlanPath());
}

void TForm1::UpdateButtons() {
    const bool idle = !Timer1->isActive();
    for (QPushButton* button : {ResetButton, AddUnlogged, ViewLog, ResetLog, ExitButton}) {
        button->setEnabled(idle);
    }
    StopButton->setEnabled(!idle);
    Start->setEnabled(idle);
    TellShownChanged();
}

void TForm1::RefreshAfterDialog() {
    TallyLog();
    VoksLeftAfter->setText(VoksLeftDisp->text());
    Label11->setText(Label10->text());
    OfferNewPeriodWhenIdle();
}

void TForm1::PlanSaved() {
    // A call timed, or stopped and not yet through the log, keeps the figures it started
    // with; its Stop tallies by the new plan.
    if (Timer1->isActive() || stopped_) {
        return;
    }
    RefreshAfterDialog();
}

void TForm1::TallyLog() {
    const auto warnMissing = [this] {
        seams_.Boxes.MessageDlg(
            QStringLiteral("Warning: Log file does not exist.  Creating New Log."),
            DialogKind::Warning, DialogButtons::Ok);
    };
    Shared.BadLogLine.reset();
    std::optional<TalliedLog> count;
    try {
        count = CountLogFile(Shared.Files.LogPath(), Shared.LogHeader, warnMissing, Shared.Hushed);
    } catch (const PlanError& error) {
        PlanFailed(error);
        throw;
    } catch (const PlanFileError& error) {
        PlanFailed(error);
        throw;
    } catch (const LogLinePlace& place) {
        Shared.BadLogLine = place.Line(); // for the call log window to show
        throw;
    }
    if (!count) {
        return;
    }
    Shared.PlanFailure.clear();
    Shared.TalliedPlan = count->InEffect;
    Shared.VoksLeft = count->VoksLeft;
    // An answered call is the log's from its first count on: shown once, not also as a call.
    if (stopped_ && stopped_->Answered) {
        stopped_.reset();
    }
    VoksLeftDisp->setText(Decimal(count->VoksLeft));
    Label10->setText(FromBytes(UnitsAsHoursMinutes(count->VoksLeft, count->InEffect)));
    for (Form1Watcher* watcher : watchers_) {
        watcher->LogTallied();
    }
    TellShownChanged();
    if (form5_ != nullptr) {
        form5_->LogTallied();
    }
}

void TForm1::PlanFailed(const VokError& error) {
    // The figures on show were counted by another plan: what follows the window says why it
    // shows none.
    Shared.PlanFailure = ErrorReportText(error.Message());
    TellShownChanged();
    if (form5_ != nullptr) {
        form5_->LogTallied();
    }
}

QString TForm1::ConfirmEntryText(const QString& entry) const {
    const QString& lineBreak = Shared.LineBreak;
    return QStringLiteral("Write this entry to log file?") + lineBreak + lineBreak +
           FromBytes(Shared.LogHeader) + lineBreak + entry;
}

bool TForm1::ConfirmAndAppendEntry(const QString& entry,
                                   const std::function<void(const std::string&)>& append) {
    if (seams_.Boxes.MessageDlg(ConfirmEntryText(entry), DialogKind::Confirm,
                                DialogButtons::YesNo) != DialogAnswer::Yes) {
        return false;
    }
    if (append) {
        append(ToBytes(entry));
    } else {
        AppendLogLine(Shared.Files.LogPath(), ToBytes(entry));
    }
    return true;
}

TForm1::ClockReading TForm1::ReadClocks() const {
    return {seams_.Clock.LocalNow(), seams_.Clock.BootClockMs()};
}

void TForm1::StartClick() {
    Timer1->start();
    try {
        ResetDisplay();
    } catch (...) {
        // A call whose display could not be set up (a bad log line) is not timed: timing on
        // would count from a stale start and offer a wrong entry at Stop.
        Timer1->stop();
        throw;
    }
    UpdateButtons();
    // One reading, after any box the tally opened, gives the entry's day, date, start time and
    // band: a box left open past midnight must not give yesterday's date with today's time.
    const ClockReading start = ReadClocks();
    Shared.StartDateTime = start.Local;
    Shared.StartBootClockMs = start.BootClockMs;
    Shared.StartDay = FromBytes(FormatDateTime("ddd", start.Local));
    DayNow->setText(Shared.StartDay);
    DateNow->setText(FromBytes(FormatDateTime("dd/mm/yy", start.Local)));
    StartDisp->setText(FromBytes(FormatDateTime("hh:nn:ss", start.Local)));
    VoksUsed->setText(QStringLiteral("0"));
    // The call is charged by the plan that Start's tally read, until its Stop.
    Shared.CallPlan = Shared.TalliedPlan;
    Shared.EveningRate =
        BandOfTimedCall(ToBytes(Shared.StartDay), start.Local.MsOfDay(), Shared.CallPlan);
    VokFactor->setText(FromBytes(BandName(Shared.EveningRate)));
    Cue.Begin(Shared.StartBootClockMs, Shared.CallPlan);
    // Kept before the first tick, so that a tick's failure cannot leave the call unkept.
    KeepStartedCall();
    UpdateTick();
    if (Argument(3) == QStringLiteral("x")) {
        MinimiseOrHide();
    }
}

void TForm1::KeepStartedCall() {
    CallRecord record;
    record.Start = Shared.StartDateTime;
    record.Day = ToBytes(DayNow->text());
    record.Date = ToBytes(DateNow->text());
    record.StartTime = ToBytes(StartDisp->text());
    record.Rate = Shared.EveningRate;
    record.BootClockStartMs = Shared.StartBootClockMs;
    record.CallPlan = Shared.CallPlan;
    kept_.Begin(record);
}

void TForm1::UpdateTick() {
    UpdateTickAt(ReadClocks());
}

void TForm1::UpdateTickAt(const ClockReading& now) {
    TimeNow->setText(FromBytes(FormatDateTime("hh:nn:ss", now.Local)));
    const std::int64_t elapsedMs = now.BootClockMs - Shared.StartBootClockMs;
    const CallUse use = UseOfCall(Shared.EveningRate, elapsedMs, Shared.CallPlan);
    Elapsed->setText(FromBytes(use.Elapsed));
    Shared.MinutesUsed = use.Minutes;
    VoksUsed->setText(Decimal(use.VoksUsed));
    kept_.AtUnits(use.VoksUsed, elapsedMs);
    if (form5_ != nullptr) {
        form5_->CallTicked(use.VoksUsed);
    }
    const VoksLeftNow left = LeftAfterCall(IntegerText(ToBytes(VoksLeftDisp->text())),
                                           IntegerText(ToBytes(VoksUsed->text())), Shared.CallPlan);
    VoksLeftAfter->setText(Decimal(left.Voks));
    Label11->setText(FromBytes(left.HoursMinutes));
    const QString title = QStringLiteral(" ") + Label11->text() + WindowTitleSuffix;
    setWindowTitle(title);
    seams_.ApplicationTitle = title;
    if (IsLow(left.Voks)) {
        Hush->setVisible(!Shared.Hushed);
        if (!Shared.Hushed) {
            seams_.Sounds.Beep();
        }
        setWindowTitle(title + QStringLiteral("!!!"));
    }
    TellShownChanged();
}

bool TForm1::IsLow(std::int32_t voksLeft) const {
    return voksLeft < TariffOnShow().WarnBelow;
}

const Tariff& TForm1::TariffOnShow() const {
    // A call, running or stopped, is counted by the tariff of its Start until it is through.
    return Timer1->isActive() || stopped_ ? Shared.CallPlan : Shared.TalliedPlan;
}

std::optional<CallStatus> TForm1::CurrentStatus() const {
    // Until a tally has succeeded the window has no figures to show.
    if (VoksLeftDisp->text().isEmpty()) {
        return std::nullopt;
    }
    std::optional<CallRecord> call;
    // Start clears the start time until the call's figures are set, and Stop keeps them until
    // its entry is counted in the log.
    if ((Timer1->isActive() || stopped_) && !StartDisp->text().isEmpty()) {
        call = CallRecord{};
        call->Start = Shared.StartDateTime;
        call->Rate = Shared.EveningRate;
        call->BootClockStartMs = Shared.StartBootClockMs;
        call->CallPlan = Shared.CallPlan;
        // Stopped, the call keeps the figures its entry was made with, as its record does.
        if (stopped_) {
            call->State = CallState::Stopped;
            call->ElapsedMs = stopped_->At.BootClockMs - Shared.StartBootClockMs;
        }
    }
    // A call keeps the plan of its Start; without a call, a plan that cannot be read leaves
    // nothing to count by.
    if (!call && !Shared.PlanFailure.empty()) {
        return std::nullopt;
    }
    return StatusOf(Shared.VoksLeft, call, true, seams_.Clock.BootClockMs(), Shared.TalliedPlan);
}

void TForm1::TellShownChanged() {
    for (Form1Watcher* watcher : watchers_) {
        watcher->ShownChanged();
    }
}

void TForm1::MinimiseOrHide() {
    for (Form1Watcher* watcher : watchers_) {
        if (watcher->HidWindows()) {
            return;
        }
    }
    seams_.Minimising.MinimiseApplication();
}

QString TForm1::TimedEntryFromDisplay() const {
    return FromBytes(TimedEntry(ToBytes(VoksUsed->text()), ToBytes(DayNow->text()),
                                ToBytes(DateNow->text()), ToBytes(StartDisp->text()),
                                ToBytes(Elapsed->text())));
}

void TForm1::StopButtonClick() {
    if (Timer1->isActive()) {
        Timer1->stop();
        Cue.End();
        stopped_ = StoppedCall{ReadClocks(), std::nullopt, false};
    } else if (!stopped_) {
        return; // no call was started: there is nothing to offer
    }
    // The record holds the stopped reading, so a call ended while its entry is offered is
    // offered again with the same figures, and the status shows them, not a running call.
    kept_.Stop(stopped_->At.BootClockMs - Shared.StartBootClockMs);
    // Each stage is kept once done, so a Stop repeated after a failure offers the same call.
    if (!stopped_->Entry) {
        UpdateTickAt(stopped_->At);
        stopped_->Entry = TimedEntryFromDisplay();
    }
    if (!stopped_->Answered) {
        ConfirmAndAppendEntry(*stopped_->Entry, [this](const std::string& entry) {
            kept_.Log(Shared.Files.LogPath(), entry);
        });
        stopped_->Answered = true;
    }
    // A failed append above keeps the record, so the call can still be logged.
    kept_.End();
    TallyLog();
    stopped_.reset();
    UpdateButtons();
    OfferNewPeriodWhenIdle();
}

void TForm1::HushClick() {
    Shared.Hushed = true;
    TellShownChanged();
}

void TForm1::Timer1Timer() {
    // Timer events arrive inside a message box's loop: while a tick's error report is open,
    // later ticks wait, or a bad field would stack up one box every two seconds.
    if (tickInProgress_) {
        return;
    }
    tickInProgress_ = true;
    const auto done = qScopeGuard([this] { tickInProgress_ = false; });
    Guarded(seams_, [this] { UpdateTick(); });
}

void TForm1::ResetButtonClick() {
    ResetDisplay();
}

void TForm1::AddUnloggedClick() {
    seams_.Modal.ShowModal(*form3_);
    RefreshAfterDialog();
}

void TForm1::ViewLogClick() {
    seams_.Modal.ShowModal(*form2_);
    RefreshAfterDialog();
}

void TForm1::ResetLogClick() {
    if (seams_.Boxes.MessageDlg(QStringLiteral("Are you SURE you want to reset the log file?"),
                                DialogKind::Confirm,
                                DialogButtons::YesCancel) != DialogAnswer::Yes) {
        return;
    }
    ResetLogFrom(std::nullopt);
}

void TForm1::ResetLogFrom(const std::optional<CivilDate>& keepFrom) {
    const auto warnOldLogMissing = [this] {
        seams_.Boxes.MessageDlg(QStringLiteral("Old Log file not found"), DialogKind::Warning,
                                DialogButtons::Ok);
    };
    const PeriodHistory history{Shared.Files.HistoryPath(), seams_.Clock.LocalNow().Date()};
    ResetLogFiles(Shared.Files.LogPath(), Shared.Files.OldLogPath(), Shared.LogHeader,
                  warnOldLogMissing, history, keepFrom);
    ResetDisplay();
}

void TForm1::OfferNewPeriodWhenIdle() {
    if (Shared.StartupDone) {
        OfferNewPeriod();
    }
}

void TForm1::OfferNewPeriod() {
    const Plan& plan = Shared.TalliedPlan;
    if (Timer1->isActive() || !plan.Period) {
        return;
    }
    const CivilDate today = seams_.Clock.LocalNow().Date();
    // The log is read by day only once a period, not at every tally.
    if (periodLookedAt_ == PeriodContaining(*plan.Period, today).First) {
        return;
    }
    std::optional<PeriodBoundary> boundary;
    try {
        boundary = BoundaryOf(plan, ReadLogByDay(Shared.Files.LogPath(), today), today);
    } catch (const VokError&) {
        return; // the tally reports what is wrong with the log; looked at again next time
    }
    periodLookedAt_ = boundary->First;
    if (!OffersNewPeriod(*boundary, state_.Read().NewPeriodAnswered)) {
        return;
    }
    if (seams_.Boxes.MessageDlg(FromBytes(NewPeriodQuestion(boundary->First)), DialogKind::Confirm,
                                DialogButtons::YesNo) == DialogAnswer::Yes &&
        LogStillHoldsEntriesBefore(plan, today)) {
        ResetLogFrom(boundary->First);
    }
    // Either answer holds until the next boundary, also for the next run and for another
    // program in the folder.
    const CivilDate first = boundary->First;
    state_.Change([first](ProgramState& state) { state.NewPeriodAnswered = first; });
}

bool TForm1::LogStillHoldsEntriesBefore(const Plan& plan, const CivilDate& today) const {
    // Another program in the folder may have split the log while the box was open: a second
    // split would put an empty period in the old log's place. Its No leaves the log as it was,
    // and this Yes still holds.
    const std::optional<PeriodBoundary> boundary =
        BoundaryOf(plan, ReadLogByDay(Shared.Files.LogPath(), today), today);
    return boundary && boundary->EntriesBefore;
}

void TForm1::ShowWithoutBlocking(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void TForm1::HelpClick() {
    ShowWithoutBlocking(*form4_);
}

void TForm1::PeriodClick() {
    ShowWithoutBlocking(*form5_);
}

void TForm1::ShowCannotExit() {
    seams_.Boxes.MessageDlg(QStringLiteral("Cannot Exit - Timer is running"),
                            DialogKind::Information, DialogButtons::Ok);
}

void TForm1::ExitButtonClick() {
    seams_.Ending.Terminate();
}

void TForm1::Exit1Click() {
    if (Timer1->isActive()) {
        ShowCannotExit();
        return;
    }
    seams_.Ending.Terminate();
}

bool TForm1::FormCloseQuery() {
    if (Timer1->isActive()) {
        ShowCannotExit();
        return false;
    }
    return true;
}

QString TForm1::Argument(std::size_t number) const {
    const std::vector<std::string> arguments = seams_.CommandLine.Arguments();
    return number <= arguments.size() ? QString::fromLocal8Bit(arguments[number - 1]) : QString();
}

void TForm1::Timer2Timer() {
    Timer2->stop();
    if (!Shared.StartupDone) {
        // A record that cannot be read is reported and the program starts all the same.
        Guarded(seams_, [this] { OfferUnfinishedCall(); });
        Guarded(seams_, [this] { OfferNewPeriod(); });
        RunStartupOptions();
    }
}

void TForm1::OfferUnfinishedCall() {
    const std::string recordPath = Shared.Files.CallRecordPath();
    if (!NameExists(recordPath)) {
        return;
    }
    // Held through the offer, so that a second program started meanwhile cannot offer the
    // same call; held by another program, the call is live and is left alone.
    CallLock lock;
    try {
        if (!lock.TryAcquire(Shared.Files.CallLockPath())) {
            return;
        }
    } catch (const FileError& error) {
        throw VokError("The unfinished call in '" + recordPath + "' cannot be offered (" +
                       error.Message() + ")");
    }
    const auto done = qScopeGuard([&lock] { lock.Release(); });
    std::optional<CallRecord> record = ReadUnfinishedCall(recordPath);
    if (!record) {
        return;
    }
    // Appended before the program ended, the entry is logged: it is not offered again.
    if (CallEntryIsLogged(*record, Shared.Files.LogPath())) {
        RemoveCallRecord(recordPath);
        return;
    }
    for (Form1Watcher* watcher : watchers_) {
        watcher->UnfinishedCallFound();
    }
    const QString entry = UnfinishedCallEntry(*record);
    if (record->State == CallState::Running) {
        // The status shows the call's final figures while it is offered.
        record->State = CallState::Stopped;
        try {
            WriteCallRecord(recordPath, *record);
        } catch (const VokError&) {
            // The offer matters more; the status then times the call on meanwhile.
        }
    }
    const QString& lineBreak = Shared.LineBreak;
    const QString text = QStringLiteral("A call was being timed when Vok Timer last ended.") +
                         lineBreak + lineBreak + ConfirmEntryText(entry);
    const bool logged = seams_.Boxes.MessageDlg(text, DialogKind::Confirm, DialogButtons::YesNo) ==
                        DialogAnswer::Yes;
    if (logged) {
        // A failed append leaves the record, so that the next start offers the call again.
        LogCallEntry(recordPath, *record, Shared.Files.LogPath(), ToBytes(entry));
    }
    RemoveCallRecord(recordPath);
    if (logged) {
        TallyLog();
    }
}

std::optional<CallRecord> TForm1::ReadUnfinishedCall(const std::string& recordPath) {
    try {
        return ReadCallRecord(recordPath);
    } catch (const ConversionError& error) {
        // Left where it is, it would be reported at every start and keep every later call
        // off the disk.
        const std::string aside = MoveBadCallRecordAside(recordPath);
        throw VokError(error.Message() + " and was moved to '" + aside + "'");
    }
}

QString TForm1::UnfinishedCallEntry(const CallRecord& record) {
    if (record.State == CallState::Logging) {
        return FromBytes(record.Entry); // as it was answered
    }
    const CallUse use = UseOfCall(record.Rate, record.ElapsedMs, record.CallPlan);
    return FromBytes(TimedEntry(std::to_string(use.VoksUsed), record.Day, record.Date,
                                record.StartTime, use.Elapsed));
}

void TForm1::AskedToEnd() {
    // An entry already answered needs no record; a call not timed has none.
    if (stopped_ && stopped_->Answered) {
        return;
    }
    const std::int64_t atMs = stopped_ ? stopped_->At.BootClockMs : seams_.Clock.BootClockMs();
    kept_.Refresh(atMs - Shared.StartBootClockMs, false);
}

void TForm1::RunStartupOptions() {
    Shared.StartupDone = true;
    if (Argument(1).toLower() == QStringLiteral("start")) {
        StartClick();
    }
    if (Argument(2).toLower() == QStringLiteral("min")) {
        MinimiseOrHide();
    }
}

} // namespace vok::ui
