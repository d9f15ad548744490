// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit3.h"

#include "core/CallFigures.h"
#include "core/ChargeRules.h"
#include "core/DateTimeReading.h"
#include "core/EnteredCallChecks.h"
#include "core/IntegerText.h"
#include "core/LogEntry.h"
#include "session/Latin1Text.h"
#include "windows/HandlerGuard.h"
#include "windows/widgets/AccessibleNames.h"
#include "windows/widgets/FormLayout.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace vok::ui {

// Builds the dialog at fixed places. The date field's "0" is only a start: each showing replaces
// it with today's date through FormShow.
TForm3::TForm3(WindowSeams& seams, CallSession& session) : seams_(seams), session_(session) {
    setWindowTitle(QStringLiteral("Add Unlogged Call"));
    PlaceWindow(*this, 200, 108, 340, 269);
    DateLabel = MakeLabel(*this, QStringLiteral("Date"), 24, 32, 23, 13);
    DurationLable = MakeLabel(*this, QStringLiteral("Duration (Mins)"), 24, 64, 71, 13);
    StartTimeLabel = MakeLabel(*this, QStringLiteral("Start Time"), 24, 96, 48, 13);
    DayofWeek = MakeLabel(*this, {}, 224, 32, 72, 16, 13);
    Dte = MakeEdit(*this, 104, 24, 113, 24, 13);
    Dte->setText(QStringLiteral("0"));
    Duration = MakeEdit(*this, 104, 56, 113, 24, 13);
    StartTime = MakeEdit(*this, 104, 88, 113, 24, 13);
    GroupBox1 = new QGroupBox(QStringLiteral("Time of Day"), this);
    Place(*GroupBox1, 24, 136, 281, 57);
    Evening = new QRadioButton(QStringLiteral("Week End / Evening"), GroupBox1);
    Place(*Evening, 16, 24, 129, 17);
    Evening->setChecked(true);
    DayTime = new QRadioButton(QStringLiteral("Day Time"), GroupBox1);
    Place(*DayTime, 168, 24, 97, 17);
    OK = MakeButton(*this, QStringLiteral("OK"), 24, 200, 137, 25);
    Cancel = MakeButton(*this, QStringLiteral("Cancel"), 168, 200, 137, 25);
    SetTabOrder({Dte, Duration, StartTime, OK, Evening, DayTime, Cancel});
    NameAfterCaptions(*Dte, {DateLabel});
    NameAfterCaptions(*Duration, {DurationLable});
    NameAfterCaptions(*StartTime, {StartTimeLabel});
    DayofWeek->setAccessibleDescription(QStringLiteral("Day of the week"));

    ConnectHandler(seams_, OK, &QPushButton::clicked, this, &TForm3::OKClick);
    ConnectHandler(seams_, Cancel, &QPushButton::clicked, this, &TForm3::CancelClick);
    // These three fields are the only objects this dialog watches, so eventFilter sees only their
    // focus losses and sends each to its own Exit handler.
    for (QLineEdit* field : {Dte, Duration, StartTime}) {
        field->installEventFilter(this);
    }
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // Shown again, a dialog gives the focus back to where it was left: a start time
        // emptied by FormShow would then be "left" at the first click.
        Dte->setFocus(Qt::OtherFocusReason);
        Guarded(seams_, [this] { FormShow(); });
    }
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) {
        return QDialog::eventFilter(watched, event);
    }
    // Only leaving a field for another control of this dialog counts: losing focus to a
    // message box or another window would set off one error box after another.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const QWidget* next = QApplication::focusWidget();
    const bool movedWithin = reason != Qt::ActiveWindowFocusReason &&
                             reason != Qt::PopupFocusReason && next != nullptr &&
                             next->window() == this;
    if (movedWithin) {
        // Any watched object other than the date and duration fields can only be the start time
        // field.
        void (TForm3::*handler)() = watched == Dte        ? &TForm3::DteExit
                                    : watched == Duration ? &TForm3::DurationExit
                                                          : &TForm3::StartTimeExit;
        Guarded(seams_, [this, handler] { (this->*handler)(); });
    }
    // The event goes on to the base filter in every case, so the field still loses focus as usual.
    return QDialog::eventFilter(watched, event);
}

QString TForm3::Today() const {
    return FromBytes(FormatDateTime(TheLocaleSettings().ShortDateFormat, seams_.Clock.LocalNow()));
}

// Clears the dialog for a new call: today's date, no duration or start time, and the day label
// refreshed to match. Both the band choice and the entry read that label.
void TForm3::FormShow() {
    Dte->setText(Today());
    Duration->clear();
    StartTime->clear();
    ShowDayOfDate();
}

void TForm3::ShowDayOfDate() {
    const CivilDate today = seams_.Clock.LocalNow().Date();
    // A date that cannot be read leaves the day label empty. That empty day then goes into the
    // band choice and into the entry.
    const auto date = TryReadDate(ToBytes(Dte->text()), today);
    DayofWeek->setText(date ? FromBytes(FormatDateTime("ddd", DateTime::FromParts(*date, 0)))
                            : QString());
}

void TForm3::DteExit() {
    ShowDayOfDate();
}

void TForm3::DurationExit() {
    // The duration is read before the date check, but it is only used for today's date. For any
    // other date the user types the start time, because the current time says nothing about it.
    const std::int32_t minutes = IntegerText(ToBytes(Duration->text()));
    if (Dte->text() != Today()) {
        return;
    }
    const DateTime now = seams_.Clock.LocalNow();
    // A duration reaching back past midnight gives the previous day's time ("23:50").
    const auto start = DateTime::FromMilliseconds(now.Milliseconds() - minutes * MsPerMinute);
    StartTime->setText(FromBytes(FormatDateTime("hh:nn", start)));
    SelectTimeOfDayBand();
}

void TForm3::StartTimeExit() {
    SelectTimeOfDayBand();
}

// Evening is checked first as the default, then the band found decides. The band comes from the
// day label's text, the start time field and the plan in effect. A changed date alone does not
// change the band; a later duration or start-time exit does.
void TForm3::SelectTimeOfDayBand() {
    Evening->setChecked(true);
    const std::int64_t start = ReadTime(ToBytes(StartTime->text()));
    const Band band =
        BandOfEnteredCall(ToBytes(DayofWeek->text()), start, session_.ReadPlanInEffect());
    (band == Band::Evening ? Evening : DayTime)->setChecked(true);
}

void TForm3::Warn(const QString& text) {
    seams_.Boxes.MessageDlg(text, DialogKind::Warning, DialogButtons::Ok);
}

// Checks run in order: date, then duration, then start time. The first one that fails shows its
// warning and returns, so the fields stay as typed for the user to mend.
void TForm3::OKClick() {
    if (!DateFieldPasses(ToBytes(Dte->text()))) {
        Warn(QStringLiteral("Error in date: Date must be in format dd/mm/yy"));
        return;
    }
    const auto minutes = DurationFieldMinutes(ToBytes(Duration->text()));
    if (!minutes) {
        Warn(QStringLiteral("Error in Duration"));
        return;
    }
    if (!StartTimeFieldPasses(ToBytes(StartTime->text()))) {
        Warn(QStringLiteral("Error in Start Time: Time must be in format hh:mm:ss"));
        return;
    }
    // Charged by the plan in effect now: a bad plan logs nothing.
    const std::int32_t units =
        UnitsOfEnteredCall(DayTime->isChecked() ? Band::Daytime : Band::Evening, *minutes,
                           session_.ReadPlanInEffect());
    // The entry holds the duration as typed, not the parsed minutes. If OfferEntry raises, close
    // is never reached and the dialog stays open.
    const std::string entry =
        ManualEntry(std::to_string(units), ToBytes(DayofWeek->text()), ToBytes(Dte->text()),
                    ToBytes(StartTime->text()), ToBytes(Duration->text()));
    session_.OfferEntry(entry);
    close();
}

void TForm3::CancelClick() {
    close();
}

} // namespace vok::ui
