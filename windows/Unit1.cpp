// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit1.h"

#include "core/CallFigures.h"
#include "core/ChargeRules.h"
#include "core/IntegerText.h"
#include "core/LogFile.h"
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

// Timer1's interval: while a call runs, each timeout refreshes the figures once, so the display
// moves in two-second steps.
constexpr int CallTimerMs = 2000;
// Timer2 fires once shortly after the first show, because Timer2Timer stops it at once.
constexpr int StartupTimerMs = 10;
const QString WindowTitleSuffix = QStringLiteral(" : Vok Timer");
// The boxes break their lines as the log does.
const QString LineBreak = FromBytes(LineEnd);

QString Decimal(std::int32_t value) {
    return QString::number(value);
}

} // namespace

// The session is told of the window and watched before any control exists.
TForm1::TForm1(WindowSeams& seams, CallSession& session)
    : Cue(seams), seams_(seams), session_(session) {
    session_.ShowIn(*this);
    session_.Watch(*this);
    BuildControls();
    NameFieldsForScreenReaders();
    ConnectHandlers();
    // Bound after the handlers are connected, so an end signal reaches AskedToEnd, which keeps the
    // session's state before the process leaves.
    seams_.Ending.WhenAskedToEnd([this] { AskedToEnd(); });
    // The window is idle from the start, also when the first tally fails before the buttons
    // are set.
    UpdateButtons();
}

// Undoes the Watch from the constructor.
TForm1::~TForm1() {
    session_.Unwatch(*this);
}

// The four windows are held by plain pointers and must be attached before Add Unlogged Call, View
// Log, Help or Period is used, since those dereference them unchecked.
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
    // The value labels start empty and are filled by StartingAfresh, CallStarted, LogTallied and
    // each tick.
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
    // Hidden until a tick finds the units low while the session is not hushed.
    Hush->setVisible(false);
    SetTabOrder({Start, StopButton, ResetButton, Hush, AddUnlogged, ViewLog, ResetLog, ExitButton,
                 StartDisp, TimeNow, Elapsed, VoksLeftDisp, VoksLeftAfter});

    // Started by CallStarted and stopped by CallStopped; parented to the window, so it goes with
    // it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(CallTimerMs);
    // Started once by the first showEvent.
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
    // Initialise runs through Guarded; the later startup code in Timer2Timer relies on Guarded to
    // report an error and carry on.
    Guarded(seams_, [this] { Initialise(); });
    // The start options are read once the window is up, never inside its first tally.
    Timer2->start();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Starts false, so if FormCloseQuery throws inside Guarded, the close is refused.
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

// Clears the figures and sets the buttons to idle.
void TForm1::Initialise() {
    ResetDisplay();
    UpdateButtons();
}

QString TForm1::NowAs(const char* pattern) const {
    return FromBytes(FormatDateTime(pattern, seams_.Clock.LocalNow()));
}

void TForm1::ResetDisplay() {
    // OfferNewPeriodWhenIdle does nothing here before startup has run; Timer2Timer makes that
    // first offer itself.
    session_.StartAfresh();
    OfferNewPeriodWhenIdle();
}

void TForm1::StartingAfresh() {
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
}

// A call in hand is one timed, or stopped and not yet through the log, so in both cases only Stop
// is enabled. Hush is left as UpdateTickAt set it.
void TForm1::UpdateButtons() {
    const bool idle = !session_.CallInHand();
    for (QPushButton* button : {ResetButton, AddUnlogged, ViewLog, ResetLog, ExitButton}) {
        button->setEnabled(idle);
    }
    StopButton->setEnabled(!idle);
    Start->setEnabled(idle);
}

// Retallies the log after a dialog that may have changed it.
void TForm1::RefreshAfterDialog() {
    session_.Tally();
    if (session_.Running()) {
        // A call started from elsewhere while the dialog was open shows its own figures.
        UpdateTick();
    } else {
        // With no call running nothing has been used, so the "now" figures copy the start figures
        // as shown.
        VoksLeftAfter->setText(VoksLeftDisp->text());
        Label11->setText(Label10->text());
    }
    OfferNewPeriodWhenIdle();
}

void TForm1::PlanSaved() {
    // A call timed, or stopped and not yet through the log, keeps the figures it started
    // with; its Stop tallies by the new plan.
    if (session_.CallInHand()) {
        return;
    }
    RefreshAfterDialog();
}

void TForm1::WarnLogMissing() {
    seams_.Boxes.MessageDlg(QStringLiteral("Warning: Log file does not exist.  Creating New Log."),
                            DialogKind::Warning, DialogButtons::Ok);
}

void TForm1::WarnOldLogMissing() {
    seams_.Boxes.MessageDlg(QStringLiteral("Old Log file not found"), DialogKind::Warning,
                            DialogButtons::Ok);
}

// The start figure is written to the field, and UpdateTickAt reads it back from there.
void TForm1::LogTallied() {
    const std::int32_t left = session_.VoksLeft();
    VoksLeftDisp->setText(Decimal(left));
    Label10->setText(FromBytes(UnitsAsHoursMinutes(left, session_.TalliedPlan())));
}

// The question, a blank line, the log's header and the entry, joined by the log's own line end.
QString TForm1::ConfirmEntryText(const QString& entry) const {
    return QStringLiteral("Write this entry to log file?") + LineBreak + LineBreak +
           FromBytes(session_.LogHeader()) + LineBreak + entry;
}

// Only Yes accepts the entry; any other answer declines it.
bool TForm1::EntryWanted(const std::string& entry) {
    return seams_.Boxes.MessageDlg(ConfirmEntryText(FromBytes(entry)), DialogKind::Confirm,
                                   DialogButtons::YesNo) == DialogAnswer::Yes;
}

bool TForm1::UnfinishedEntryWanted(const std::string& entry) {
    const QString text = QStringLiteral("A call was being timed when Vok Timer last ended.") +
                         LineBreak + LineBreak + ConfirmEntryText(FromBytes(entry));
    return seams_.Boxes.MessageDlg(text, DialogKind::Confirm, DialogButtons::YesNo) ==
           DialogAnswer::Yes;
}

// Start returning false means no call began, so the minimise option is skipped too.
void TForm1::StartClick() {
    if (!session_.Start()) {
        return;
    }
    // Compared exactly, unlike the first two arguments, which are lowered first: "start min x"
    // starts, minimises, and then "x" minimises again.
    if (Argument(3) == QStringLiteral("x")) {
        MinimiseOrHide();
    }
}

void TForm1::CallStarted() {
    Timer1->start();
    UpdateButtons();
    // Call() is dereferenced unchecked; CallStarted is only meant to follow a successful start.
    const CallRecord& call = session_.Call()->Record;
    DayNow->setText(FromBytes(call.Day));
    DateNow->setText(FromBytes(call.Date));
    StartDisp->setText(FromBytes(call.StartTime));
    VoksUsed->setText(QStringLiteral("0"));
    VokFactor->setText(FromBytes(BandName(call.Rate)));
    // The cue counts from the boot-clock start the record keeps, not from the time this window
    // learns of the call.
    Cue.Begin(call.BootClockStartMs, call.CallPlan);
    // Ticked here, the observers after this window would hear the call's figures before its
    // start: the first tick waits for the change Start tells once all have heard of it.
    firstTickDue_ = true;
}

void TForm1::SessionChanged() {
    // The flag is cleared before the tick, so the session_.Changed() that UpdateTick itself sends
    // comes back here with false, and later changes do not tick.
    if (std::exchange(firstTickDue_, false)) {
        UpdateTick();
    }
}

void TForm1::UpdateTick() {
    UpdateTickAt({seams_.Clock.LocalNow(), seams_.Clock.BootClockMs()});
}

// The local time only fills Time Now; the figures come from the boot-clock reading, so a suspend
// counts toward the call.
void TForm1::UpdateTickAt(const ClockReading& now) {
    TimeNow->setText(FromBytes(FormatDateTime("hh:nn:ss", now.Local)));
    const CallUse use = session_.TickAt(now.BootClockMs);
    Elapsed->setText(FromBytes(use.Elapsed));
    VoksUsed->setText(Decimal(use.VoksUsed));
    // The units left are read from the field, as shown: a figure typed there counts on.
    const VoksLeftNow left =
        LeftAfterCall(IntegerText(ToBytes(VoksLeftDisp->text())),
                      IntegerText(ToBytes(VoksUsed->text())), session_.TariffOnShow());
    VoksLeftAfter->setText(Decimal(left.Voks));
    Label11->setText(FromBytes(left.HoursMinutes));
    // For example, with Label11 showing "1:30", the title is " 1:30 : Vok Timer".
    const QString title = QStringLiteral(" ") + Label11->text() + WindowTitleSuffix;
    setWindowTitle(title);
    // Stored before "!!!" is added, so the application title never carries the low-units mark.
    seams_.ApplicationTitle = title;
    if (session_.IsLow(left.Voks)) {
        // While low and not hushed, every tick beeps, which is once every two seconds until Hush
        // is pressed.
        Hush->setVisible(!session_.Hushed());
        if (!session_.Hushed()) {
            seams_.Sounds.Beep();
        }
        setWindowTitle(title + QStringLiteral("!!!"));
    }
    // Told last, once every field is set, so the observers read the new figures.
    session_.Changed();
}

void TForm1::MinimiseOrHide() {
    // A set panel hook that returns true has hidden the window; otherwise, or with no hook, the
    // windows are minimised.
    if (hideToPanel_ && hideToPanel_()) {
        return;
    }
    seams_.Minimising.MinimiseApplication();
}

// Built from the text shown, so a figure typed into a field goes into the log as typed.
QString TForm1::TimedEntryFromDisplay() const {
    return FromBytes(TimedEntry(ToBytes(VoksUsed->text()), ToBytes(DayNow->text()),
                                ToBytes(DateNow->text()), ToBytes(StartDisp->text()),
                                ToBytes(Elapsed->text())));
}

void TForm1::StopButtonClick() {
    session_.Stop();
}

void TForm1::CallStopped() {
    Timer1->stop();
    Cue.End();
}

std::string TForm1::EntryShown(const ClockReading& stoppedAt) {
    // Ticks at the stop's own reading, so the elapsed time and units used are those at Stop, not
    // at the moment the entry is shown.
    UpdateTickAt(stoppedAt);
    return ToBytes(TimedEntryFromDisplay());
}

void TForm1::CallEnded() {
    UpdateButtons();
    OfferNewPeriodWhenIdle();
}

void TForm1::HushClick() {
    session_.Hush();
}

void TForm1::Timer1Timer() {
    // Timer events arrive inside a message box's loop: while a tick's error report is open,
    // later ticks wait, or a bad field would stack up one box every two seconds.
    if (tickInProgress_) {
        return;
    }
    tickInProgress_ = true;
    // Clears the flag however the tick ends, including through an error, so later ticks are not
    // blocked for good.
    const auto done = qScopeGuard([this] { tickInProgress_ = false; });
    Guarded(seams_, [this] { UpdateTick(); });
}

void TForm1::ResetButtonClick() {
    ResetDisplay();
}

void TForm1::AddUnloggedClick() {
    // A modal dialog; the figures are refreshed only after it closes.
    seams_.Modal.ShowModal(*form3_);
    RefreshAfterDialog();
}

void TForm1::ViewLogClick() {
    seams_.Modal.ShowModal(*form2_);
    RefreshAfterDialog();
}

void TForm1::ResetLogClick() {
    // Only Yes resets; Cancel or closing the box keeps the log.
    if (seams_.Boxes.MessageDlg(QStringLiteral("Are you SURE you want to reset the log file?"),
                                DialogKind::Confirm,
                                DialogButtons::YesCancel) != DialogAnswer::Yes) {
        return;
    }
    session_.ResetLog(std::nullopt);
    OfferNewPeriodWhenIdle();
}

void TForm1::OfferNewPeriodWhenIdle() {
    // Before startup, offers wait, so the question never comes before the window's first tally and
    // the unfinished-call offer.
    if (Shared.StartupDone) {
        OfferNewPeriod();
    }
}

void TForm1::OfferNewPeriod() {
    // Empty when no new period is due; otherwise the user's Yes or No goes back to the session.
    const std::optional<CivilDate> first = session_.NewPeriodDue();
    if (!first) {
        return;
    }
    session_.AnswerNewPeriod(seams_.Boxes.MessageDlg(FromBytes(NewPeriodQuestion(*first)),
                                                     DialogKind::Confirm,
                                                     DialogButtons::YesNo) == DialogAnswer::Yes);
}

// Not modal: the main window stays usable, and raising and activating bring an already open window
// to the front.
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

// No Running check here, because UpdateButtons disables this button while a call is in hand; the
// menu's Exit stays enabled, so Exit1Click checks.
void TForm1::ExitButtonClick() {
    seams_.Ending.Terminate();
}

void TForm1::Exit1Click() {
    if (session_.Running()) {
        ShowCannotExit();
        return;
    }
    seams_.Ending.Terminate();
}

// Only a running call blocks closing; a call that is stopped but not yet logged lets the window
// close.
bool TForm1::FormCloseQuery() {
    if (session_.Running()) {
        ShowCannotExit();
        return false;
    }
    return true;
}

// Numbered from 1; a number beyond the count gives an empty string, so with two arguments
// Argument(3) is empty.
QString TForm1::Argument(std::size_t number) const {
    const std::vector<std::string> arguments = seams_.CommandLine.Arguments();
    return number <= arguments.size() ? QString::fromLocal8Bit(arguments[number - 1]) : QString();
}

void TForm1::Timer2Timer() {
    // Stopped first, so the single-shot startup runs once; the StartupDone check also keeps it
    // from running again.
    Timer2->stop();
    if (!Shared.StartupDone) {
        // A record that cannot be read is reported and the program starts all the same.
        Guarded(seams_, [this] { session_.OfferUnfinishedCall(); });
        Guarded(seams_, [this] { OfferNewPeriod(); });
        // Runs the startup hook after the options, even when RunStartupOptions throws, and through
        // Guarded so the hook's own error is reported.
        const auto startedUp = qScopeGuard([this] {
            if (startedUp_) {
                Guarded(seams_, startedUp_);
            }
        });
        RunStartupOptions();
    }
}

// Runs in the event loop from QtEnding, just before the process ends by the signal.
void TForm1::AskedToEnd() {
    session_.KeepBeforeEnding();
}

void TForm1::RunStartupOptions() {
    // Set before the options run, so a call started or ended from here already offers a new
    // period.
    Shared.StartupDone = true;
    // Lowered first, so "Start" or "START" works as well: with the arguments "start min", a call
    // starts and then the window minimises or hides.
    if (Argument(1).toLower() == QStringLiteral("start")) {
        StartClick();
    }
    if (Argument(2).toLower() == QStringLiteral("min")) {
        MinimiseOrHide();
    }
}

} // namespace vok::ui
