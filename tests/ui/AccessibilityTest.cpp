// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace vok::ui::testing {
namespace {

// What assistive technology reads of a control, through the accessibility tree.
struct Reading {
    QAccessible::Role Role;
    QString Name;
    QString Description;
};

Reading ReadOut(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (face == nullptr) {
        ADD_FAILURE() << "no accessible interface";
        return {};
    }
    return {face->role(), face->text(QAccessible::Name), face->text(QAccessible::Description)};
}

void ExpectReading(QWidget* control, const Reading& expected) {
    const Reading read = ReadOut(control);
    EXPECT_EQ(read.Role, expected.Role) << expected.Name.toStdString();
    EXPECT_EQ(read.Name, expected.Name);
    EXPECT_EQ(read.Description, expected.Description) << expected.Name.toStdString();
}

// The program on a weekday morning with 30 Voks in the log, a call timed for one tick.
class AccessibilityTest : public FormsFixture {
protected:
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
    AddUnlogged([this] {
        ExpectReading(Form3().DayofWeek, {label, "Tue", "Day of the week"});
        Form3().Cancel->click();
    });
}

TEST_F(AccessibilityTest, WindowsAreWindowsAndMemosAreNamed) {
    ExpectReading(&Form1(), {QAccessible::Window, "Vok Timer", ""});
    ExpectReading(&Form2(), {QAccessible::Dialog, "Call Log", ""});
    ExpectReading(&Form3(), {QAccessible::Dialog, "Add Unlogged Call", ""});
    ExpectReading(&Form4(), {QAccessible::Dialog, "VokTimer Help", ""});
    ExpectReading(Form2().Memo1, {QAccessible::EditableText, "Call log", ""});
    ExpectReading(Form4().Memo1, {QAccessible::EditableText, "Read-me", ""});
}

TEST_F(AccessibilityTest, ThePeriodWindowIsADialogWithItsPlanReadOut) {
    Form1().Period->trigger();
    ExpectReading(&Form5(), {QAccessible::Dialog, "Period", ""});
    ExpectReading(Form5().PlanText, {QAccessible::EditableText, "Plan file (vokplan.toml)", ""});
    ExpectReading(Form5().PlanWords,
                  {QAccessible::StaticText, Form5().PlanWords->text(), "Plan in effect"});
    EXPECT_TRUE(Form5().PlanWords->text().startsWith("600 Voks a period."));
    ExpectReading(Form5().Save, {QAccessible::Button, "Save", ""});
    ExpectReading(Form5().CloseButton, {QAccessible::Button, "Close", ""});
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(Form5().PageControl1);
    ASSERT_NE(tabs, nullptr);
    QStringList pageNames;
    for (int i = 0; i < tabs->childCount(); ++i) {
        pageNames << tabs->child(i)->text(QAccessible::Name);
    }
    EXPECT_TRUE(pageNames.contains("Plan")) << pageNames.join(", ").toStdString();
}

TEST_F(AccessibilityTest, TheMainWindowOpensWithFocusOnStartSoSpaceStartsACall) {
    QApplication::setActiveWindow(&Form1());
    ASSERT_EQ(QApplication::focusWidget(), Form1().Start);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Form1().Start)->state().focused);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(Form1().Timer1->isActive());
}

TEST_F(AccessibilityTest, TheDialogOpensWithFocusOnTheDateEveryTime) {
    for (int opening = 1; opening <= 2; ++opening) {
        AddUnlogged([this] {
            EXPECT_EQ(QApplication::focusWidget(), Form3().Dte);
            Form3().StartTime->setFocus(Qt::TabFocusReason);
            Form3().reject(); // Escape, with the focus left in the empty start time
        });
    }
    EXPECT_TRUE(platform.Errors.empty());
}

TEST_F(AccessibilityTest, AClickIntoTheDateAfterCancellingFromTheStartTimeIsQuiet) {
    AddUnlogged([this] {
        Form3().StartTime->setFocus(Qt::TabFocusReason);
        Form3().reject();
    });
    AddUnlogged([this] {
        Form3().Dte->setFocus(Qt::MouseFocusReason);
        Form3().Cancel->click();
    });
    EXPECT_EQ(platform.Errors, std::vector<QString>{}) << "no \"'' is not a valid time.\"";
}

} // namespace
} // namespace vok::ui::testing
