// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogEntry.h"
#include "tests/ui/FormsFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace vok::ui::testing {
namespace {

// What assistive technology reads of a control, through the accessibility tree.
struct Reading {
    // Role as reported by the interface; when a control has no interface, ReadOut returns a
    // value-initialised Reading with no role and empty texts, so every comparison against it
    // fails.
    QAccessible::Role Role;
    QString Name;
    QString Description;
};

// Reads role, name and description from the control's accessible interface. If there is none, it
// records a non-fatal failure and returns an empty Reading, so the caller never dereferences a
// null interface.
Reading ReadOut(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (face == nullptr) {
        ADD_FAILURE() << "no accessible interface";
        return {};
    }
    return {face->role(), face->text(QAccessible::Name), face->text(QAccessible::Description)};
}

// Each of the three parts is compared separately. The expected name is streamed with the role and
// description checks so that a failure names the control it concerns.
void ExpectReading(QWidget* control, const Reading& expected) {
    const Reading read = ReadOut(control);
    EXPECT_EQ(read.Role, expected.Role) << expected.Name.toStdString();
    EXPECT_EQ(read.Name, expected.Name);
    EXPECT_EQ(read.Description, expected.Description) << expected.Name.toStdString();
}

// The program on a weekday morning with 30 Voks in the log, a call timed for one tick.
class AccessibilityTest : public FormsFixture {
protected:
    // The log is written before the program starts, so the main window's first figures come from
    // that single 30-unit entry.
    void SetUp() override {
        WriteLogWithUnits({30});
        StartProgram();
    }
};

TEST_F(AccessibilityTest, EditBoxesAreNamedAfterTheirCaptions) {
    const QAccessible::Role edit = QAccessible::EditableText;
    ExpectReading(Form1().StartDisp, {edit, "Start Time", ""});
    ExpectReading(Form1().TimeNow, {edit, "Time Now", ""});
    ExpectReading(Form1().Elapsed, {edit, "Elapsed Time (secs)", ""});
    ExpectReading(Form1().VoksLeftDisp, {edit, "Voks Left (at start of call)", ""});
    ExpectReading(Form1().VoksLeftAfter, {edit, "Voks Left Now", ""});
    ExpectReading(Form3().Dte, {edit, "Date", ""});
    ExpectReading(Form3().Duration, {edit, "Duration (Mins)", ""});
    ExpectReading(Form3().StartTime, {edit, "Start Time", ""});
}

TEST_F(AccessibilityTest, ValueLabelsReadTheirValueAndSayWhatItIs) {
    // Starting a call, moving the platform clock 61 seconds and running one tick puts the labels
    // into a running call. 4 Voks are used, 570 Voks left at the start reads as 9:30 (570 = 9 × 60
    // + 30), and the 566 left now reads as 9:26.
    Form1().Start->click();
    platform.Advance(61'000);
    Tick();
    const QAccessible::Role label = QAccessible::StaticText;
    ExpectReading(Form1().VoksUsed, {label, "4", "Voks Used"});
    ExpectReading(Form1().VokFactor, {label, "Daytime", "Rate band"});
    ExpectReading(Form1().DateNow, {label, "15/12/26", "Date"});
    ExpectReading(Form1().DayNow, {label, "Tue", "Day of the week"});
    ExpectReading(Form1().Label10,
                  {label, "9:30", "Voks left at start of call as hours and minutes"});
    ExpectReading(Form1().Label11, {label, "9:26", "Voks left now as hours and minutes"});
    // The dialog's own day label can only be read while the dialog is open, so it is checked
    // inside the callback and the dialog is then cancelled.
    AddUnlogged([this] {
        ExpectReading(Form3().DayofWeek, {label, "Tue", "Day of the week"});
        Form3().Cancel->click();
    });
}

TEST_F(AccessibilityTest, WindowsAreWindowsAndMemosAreNamed) {
    // Only the main form reads as a Window; the other four forms read as Dialogs.
    ExpectReading(&Form1(), {QAccessible::Window, "Vok Timer", ""});
    ExpectReading(&Form2(), {QAccessible::Dialog, "Call Log", ""});
    ExpectReading(&Form3(), {QAccessible::Dialog, "Add Unlogged Call", ""});
    ExpectReading(&Form4(), {QAccessible::Dialog, "VokTimer Help", ""});
    ExpectReading(Form2().Memo1, {QAccessible::EditableText, "Call log", ""});
    ExpectReading(Form4().Memo1, {QAccessible::EditableText, "Read-me", ""});
}

TEST_F(AccessibilityTest, ThePeriodWindowIsADialogWithItsPlanReadOut) {
    // Form5 is opened through the Period action before any of its controls are read.
    Form1().Period->trigger();
    ExpectReading(&Form5(), {QAccessible::Dialog, "Period", ""});
    ExpectReading(Form5().PlanText, {QAccessible::EditableText, "Plan file (vokplan.toml)", ""});
    // The label's expected name is its current text, so this check only proves that the name
    // follows the text; the next line pins how that text begins.
    ExpectReading(Form5().PlanWords,
                  {QAccessible::StaticText, Form5().PlanWords->text(), "Plan in effect"});
    EXPECT_TRUE(Form5().PlanWords->text().startsWith("600 Voks a period."));
    ExpectReading(Form5().Save, {QAccessible::Button, "Save", ""});
    ExpectReading(Form5().CloseButton, {QAccessible::Button, "Close", ""});
    // ASSERT rather than EXPECT, because the loop below dereferences the interface.
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(Form5().PageControl1);
    ASSERT_NE(tabs, nullptr);
    QStringList pageNames;
    // The names of all children of the tab control's interface are gathered, so the check does not
    // depend on their order or number.
    for (int i = 0; i < tabs->childCount(); ++i) {
        pageNames << tabs->child(i)->text(QAccessible::Name);
    }
    // The open tab, This period at the first opening.
    EXPECT_TRUE(pageNames.contains("This period")) << pageNames.join(", ").toStdString();
}

TEST_F(AccessibilityTest, TheMainWindowOpensWithFocusOnStartSoSpaceStartsACall) {
    // Activating the window gives the focus to its first focus widget. The assert stops the test
    // if that is not Start, because the key click goes to whatever holds the focus.
    QApplication::setActiveWindow(&Form1());
    ASSERT_EQ(QApplication::focusWidget(), Form1().Start);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Form1().Start)->state().focused);
    // Space on a focused push button clicks it, so an active Timer1 shows that a call started.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(Form1().Timer1->isActive());
}

TEST_F(AccessibilityTest, TheDialogOpensWithFocusOnTheDateEveryTime) {
    // The dialog is opened twice, so the focus must land on the date again after a cancel that
    // left it in the start time.
    for (int opening = 1; opening <= 2; ++opening) {
        AddUnlogged([this] {
            EXPECT_EQ(QApplication::focusWidget(), Form3().Dte);
            // Tab focus into the empty start time followed by a reject must raise no "not a valid
            // time" error; the check after the loop covers both openings.
            Form3().StartTime->setFocus(Qt::TabFocusReason);
            Form3().reject(); // Escape, with the focus left in the empty start time
        });
    }
    EXPECT_TRUE(platform.Errors.empty());
}

// The first opening is cancelled with the focus in the empty start time. The second then clicks
// into the date, which must not read that empty time.
TEST_F(AccessibilityTest, AClickIntoTheDateAfterCancellingFromTheStartTimeIsQuiet) {
    AddUnlogged([this] {
        Form3().StartTime->setFocus(Qt::TabFocusReason);
        Form3().reject();
    });
    AddUnlogged([this] {
        // MouseFocusReason, as a click into the field gives.
        Form3().Dte->setFocus(Qt::MouseFocusReason);
        Form3().Cancel->click();
    });
    EXPECT_EQ(platform.Errors, std::vector<QString>{}) << "no \"'' is not a valid time.\"";
}

// One log line for a call of the given units on the given date at 20:00, with the units passed
// again as ManualEntry's last argument. It ends with CRLF, as the log file's lines do.
std::string Line(const std::string& units, const std::string& date) {
    return ManualEntry(units, "", date, "20:00", units) + "\r\n";
}

// The program on 15 December 2026 with a monthly plan, two calls this month and a kept period.
class ChartWordsTest : public FormsFixture {
protected:
    // The plan, the log and the kept period are all written before StartProgram so that they are
    // read at start. The Period window is then opened, so every test begins with Form5 shown.
    void SetUp() override {
        WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\nlength = \"1 month\"\n");
        WriteBytes("voklog.txt",
                   Header + "\r\n" + Line("100", "01/12/26") + Line("50", "15/12/26"));
        std::filesystem::create_directory("history");
        // A kept period file named after its last day. It holds one 20-unit call and a "Voks Used"
        // total line.
        KeepPeriod("history/voklog-2026-11-30.txt", "20", "02/11/26");
        StartProgram();
        Form1().Period->trigger();
    }
    static void KeepPeriod(const std::string& name, const std::string& units,
                           const std::string& date) {
        WriteBytes(name, Header + "\r\n" + Line(units, date) + "\r\nVoks Used = " + units + "\r\n");
    }
    // Expected description of the period chart. The 290 is the even pace, 600 × 15 / 31 ≈ 290.3.
    // usedSoFar is the period's calls, and today is today's share of them.
    static QString PeriodWords(int usedSoFar, int today) {
        return QStringLiteral("Voks a day from 01/12/26 to 31/12/26, day 15 of 31. Used by the "
                              "period's own calls so far %1 "
                              "Voks; an even pace to the allowance of 600 Voks would have used 290 "
                              "Voks by today. Today %2 Voks.")
            .arg(usedSoFar)
            .arg(today);
    }
};

// Fixed opening of the past chart's description; each kept period follows it as its first–last day
// and its units.
const QString PastWords = QStringLiteral(
    "Voks used in each past period, oldest first, by its first and last day, against the allowance "
    "of 600 Voks: ");

TEST_F(ChartWordsTest, EachChartSaysInWordsWhatItShowsAndSaysItAgainWhenItChanges) {
    // The period's calls are 100 units on 01/12/26 and 50 today, giving 150 so far and 50 today.
    ExpectReading(Form5().PeriodChart,
                  {QAccessible::Chart, "Chart of the period", PeriodWords(150, 50)});
    ExpectReading(Form5().PastChart,
                  {QAccessible::Chart, "Chart of the past periods",
                   PastWords + QString::fromUtf8("01/11/26\u201330/11/26 20 Voks.")});
    // A tick of a timed call redraws the chart, and says it again with the call's units.
    Form1().Start->click();
    platform.Advance(61'000);
    Tick();
    // The timed call's 4 Voks are added to both figures: 150 + 4 = 154 and 50 + 4 = 54.
    EXPECT_EQ(ReadOut(Form5().PeriodChart).Description, PeriodWords(154, 54));
    // A period kept since shows at the next opening.
    KeepPeriod("history/voklog-2026-10-31.txt", "650", "01/10/26");
    Form5().hide();
    Form1().Period->trigger();
    EXPECT_EQ(ReadOut(Form5().PastChart).Description,
              PastWords + QString::fromUtf8("01/10/26\u201331/10/26 650 Voks, over the allowance; "
                                            "01/11/26\u201330/11/26 20 Voks."));
    EXPECT_TRUE(platform.Errors.empty());
}

} // namespace
} // namespace vok::ui::testing
