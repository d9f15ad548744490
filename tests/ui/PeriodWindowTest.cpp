// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Plan.h"
#include "tests/ui/FormsFixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace vok::ui::testing {
namespace {

namespace fs = std::filesystem;

const std::string PlanName = "vokplan.toml";
const QString BuiltInWords =
    QString::fromUtf8("600 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; "
                      "otherwise 1 a minute. Every started minute is charged. Warning below 10 "
                      "left.");
const std::string Plan1000 = "allowance = 1000\nwarn_below = 50\n";
const QString Plan1000Words =
    QString::fromUtf8("1000 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; "
                      "otherwise 1 a minute. Every started minute is charged. Warning below 50 "
                      "left.");
const QString AllowanceZero =
    "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, not 0.";

QString Utf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The program on Tuesday morning with 30 Voks in the log: 570 left, 9:30 of evening time.
class PeriodWindowTest : public FormsFixture {
protected:
    void SetUp() override {
        WriteLogWithUnits({30});
        StartProgram();
        ASSERT_TRUE(platform.Errors.empty());
    }

    // Period in the menu bar, then the window as the active one, as a click leaves it, on the
    // Plan tab, which these tests work.
    void OpenPeriod() {
        Form1().Period->trigger();
        ASSERT_TRUE(Form5().isVisible());
        QApplication::setActiveWindow(&Form5());
        ChoosePlanTab();
    }
    void ChoosePlanTab() {
        Form5().PageControl1->setCurrentWidget(Form5().PlanSheet);
        Form5().PlanText->setFocus(Qt::MouseFocusReason);
    }
    // The user's text in place of the editor's: selected whole and typed over.
    void TypePlan(const std::string& text) {
        QPlainTextEdit& editor = *Form5().PlanText;
        editor.selectAll();
        editor.insertPlainText(Utf8(text));
    }
    void SavePlan(const std::string& text) {
        TypePlan(text);
        Form5().Save->click();
    }

    QString Words() { return Form5().PlanWords->text(); }
    QString EditorText() { return Form5().PlanText->toPlainText(); }
    QStringList ErrorTexts() const { return {platform.Errors.begin(), platform.Errors.end()}; }
    // The main window's units left at the start of a call and now, and their evening time.
    QStringList MainFigures() {
        return {Form1().VoksLeftDisp->text(), Form1().Label10->text(),
                Form1().VoksLeftAfter->text(), Form1().Label11->text()};
    }
};

TEST_F(PeriodWindowTest, PeriodFollowsHelpInTheMenuBar) {
    QStringList items;
    for (const QAction* action : Form1().menuBar()->actions()) {
        items << action->text();
    }
    EXPECT_EQ(items, QStringList({"Exit", "Help", "Period"}));
    EXPECT_EQ(Form1().menuBar()->actions().back(), Form1().Period);
}

TEST_F(PeriodWindowTest, OpensWithoutBlockingAndBuildsItsTabsOnlyThen) {
    EXPECT_FALSE(Form5().TabsBuilt());
    EXPECT_TRUE(Form5().findChildren<QWidget*>().isEmpty()) << "nothing built at start-up";
    Form1().Period->trigger();
    ASSERT_TRUE(Form5().isVisible());
    EXPECT_EQ(Form5().windowTitle(), "Period");
    EXPECT_FALSE(Form5().isModal());
    ASSERT_TRUE(Form5().TabsBuilt());
    // It opens on the figures; the plan, set once, comes last.
    QTabWidget& tabs = *Form5().PageControl1;
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(0), "This period");
    EXPECT_EQ(tabs.tabText(1), "Past periods");
    EXPECT_EQ(tabs.tabText(2), "Plan");
    EXPECT_EQ(tabs.currentWidget(), Form5().ThisPeriodSheet);
    EXPECT_TRUE(Form5().PaceFigures->isVisible());
    EXPECT_EQ(tabs.widget(2), Form5().PlanSheet);
    ChoosePlanTab();
    EXPECT_TRUE(Form5().PlanText->isVisible());
    EXPECT_TRUE(Form5().Save->isVisible());
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_TRUE(platform.Errors.empty());

    // Chosen again while open, the same window comes to the front, keeping the edit.
    TypePlan("allowance = 700\n");
    Form1().Period->trigger();
    EXPECT_EQ(Form5().PageControl1, &tabs);
    EXPECT_EQ(EditorText(), "allowance = 700\n");
}

// Placed in pixels, every control is whole inside its tab or window, whatever font stands in.
TEST_F(PeriodWindowTest, EveryControlLiesWhollyInsideItsTabOrWindow) {
    OpenPeriod();
    const QList<QWidget*> placed = {Form5().PageControl1, Form5().CloseButton, Form5().PlanLabel,
                                    Form5().PlanWords,    Form5().FileLabel,   Form5().PlanText,
                                    Form5().Save};
    for (QWidget* control : placed) {
        SCOPED_TRACE(control->accessibleName().toStdString() + " " +
                     control->metaObject()->className());
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
            << control->geometry().x() << "," << control->geometry().y() << " " << control->width()
            << "x" << control->height() << " in " << control->parentWidget()->width() << "x"
            << control->parentWidget()->height();
    }
}

// Laid out by Qt: on a phone's 360 x 640 every control of every tab is whole inside the window,
// and the room a larger window gives goes to the chart.
TEST_F(PeriodWindowTest, FitsAPhonesScreenAndTheChartTakesTheRoom) {
    WriteBytes(PlanName, "[period]\nstarts = 2026-12-01\n");
    Form1().ResetButton->click(); // counts by the plan, which has the chart drawn
    OpenPeriod();
    EXPECT_LE(Form5().minimumSizeHint().width(), 360);
    EXPECT_LE(Form5().minimumSizeHint().height(), 640);
    Form5().resize(360, 640);
    for (int tab = 0; tab < Form5().PageControl1->count(); ++tab) {
        QWidget* sheet = Form5().PageControl1->widget(tab);
        Form5().PageControl1->setCurrentWidget(sheet);
        QApplication::processEvents();
        QList<QWidget*> controls = sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        controls << Form5().CloseButton;
        for (const QWidget* control : controls) {
            if (!control->isVisible()) {
                continue;
            }
            const QRect place(control->mapTo(&Form5(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(Form5().rect().contains(place))
                << Form5().PageControl1->tabText(tab).toStdString() << ": "
                << control->metaObject()->className() << " " << place.x() << "," << place.y() << " "
                << place.width() << "x" << place.height();
        }
    }
    Form5().PageControl1->setCurrentWidget(Form5().ThisPeriodSheet);
    QApplication::processEvents();
    const int chartHeight = Form5().PeriodChart->height();
    const int figuresHeight = Form5().PaceFigures->height();
    Form5().resize(360, 840);
    QApplication::processEvents();
    EXPECT_GE(Form5().PeriodChart->height(), chartHeight + 190);
    EXPECT_EQ(Form5().PaceFigures->height(), figuresHeight);
}

TEST_F(PeriodWindowTest, OpensWhileACallIsTimedAndTheCallRunsOn) {
    Form1().Start->click();
    platform.Advance(61'000);
    OpenPeriod();
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_EQ(Words(), BuiltInWords);
    Tick();
    EXPECT_EQ(Form1().VoksUsed->text(), "4");
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "566");
    EXPECT_TRUE(platform.Errors.empty());
}

TEST_F(PeriodWindowTest, WithoutAPlanShowsTheBuiltInOneAndTheTemplateAndWritesNothing) {
    for (int opening = 1; opening <= 2; ++opening) {
        OpenPeriod();
        EXPECT_EQ(Words(), BuiltInWords);
        EXPECT_EQ(EditorText(), Utf8(PlanTemplateText()));
        EXPECT_FALSE(Form5().PlanText->isReadOnly());
        EXPECT_TRUE(Form5().Save->isEnabled());
        Form5().CloseButton->click();
        EXPECT_FALSE(Form5().isVisible());
    }
    EXPECT_EQ(test::NamesIn("."), std::vector<std::string>{"voklog.txt"});
    EXPECT_TRUE(platform.Errors.empty());
}

// Another program saves the plan while the window opens, once the editor holds the file's
// text: the editor and the words show the one version the window read.
TEST_F(PeriodWindowTest, AnOpeningShowsOneVersionOfThePlan) {
    OpenPeriod(); // the tabs are built at the first opening
    Form5().CloseButton->click();
    WriteBytes(PlanName, Plan1000);
    const QMetaObject::Connection savedElsewhere =
        QObject::connect(Form5().PlanText, &QPlainTextEdit::textChanged,
                         [] { WriteBytes(PlanName, "allowance = 500\n"); });
    OpenPeriod();
    QObject::disconnect(savedElsewhere);
    ASSERT_EQ(ReadBytes(PlanName), "allowance = 500\n") << "saved between the window's reads";
    EXPECT_EQ(EditorText(), Utf8(Plan1000));
    EXPECT_EQ(Words(), Plan1000Words);
    EXPECT_TRUE(platform.Errors.empty());
}

TEST_F(PeriodWindowTest, TheTemplateSavedAsItIsIsTheBuiltInPlan) {
    OpenPeriod();
    Form5().Save->click();
    EXPECT_EQ(ReadBytes(PlanName), PlanTemplateText());
    EXPECT_EQ(Words(), BuiltInWords);
    EXPECT_EQ(MainFigures(), QStringList({"570", "9:30", "570", "9:30"}));
    EXPECT_TRUE(platform.Errors.empty());
}

TEST_F(PeriodWindowTest, AValidPlanIsWrittenAndTheMainWindowCountsByItAtOnce) {
    EXPECT_EQ(MainFigures(), QStringList({"570", "9:30", "", ""}));
    OpenPeriod();
    SavePlan(Plan1000);
    EXPECT_EQ(ReadBytes(PlanName), Plan1000);
    EXPECT_EQ(test::NamesIn("."), std::vector<std::string>({"voklog.txt", PlanName}))
        << "no temporary file left";
    EXPECT_EQ(MainFigures(), QStringList({"970", "16:10", "970", "16:10"}));
    EXPECT_EQ(Words(), Plan1000Words);
    EXPECT_TRUE(Form5().isVisible()) << "the window stays open after saving";
    EXPECT_EQ(Form5().WrittenTo->text(),
              "Plan saved in " + QString::fromStdString(fs::absolute(PlanName).string()));
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_TRUE(platform.Messages.empty());

    // A plan replaced counts at once too.
    SavePlan("allowance = 500\n");
    EXPECT_EQ(ReadBytes(PlanName), "allowance = 500\n");
    EXPECT_EQ(MainFigures(), QStringList({"470", "7:50", "470", "7:50"}));
}

TEST_F(PeriodWindowTest, APlanSavedDuringACallCountsFromItsStop) {
    Form1().Start->click();
    platform.Advance(61'000);
    Tick();
    OpenPeriod();
    SavePlan(Plan1000);
    EXPECT_EQ(ReadBytes(PlanName), Plan1000);
    EXPECT_EQ(Words(), Plan1000Words);
    // The call in hand keeps the figures it started with.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");
    Tick();
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "566");
    EXPECT_TRUE(Form1().Timer1->isActive());

    Form1().StopButton->click(); // answered Yes
    EXPECT_EQ(ReadBytes("voklog.txt"), Header +
                                           "\r\n30     Mon   14/12/26   10:00:00   00:01:00\r\n" +
                                           "4     Tue   15/12/26   10:40:00   00:01:01\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "966") << "tallied by the new plan";
    EXPECT_TRUE(platform.Errors.empty());
}

// A call stopped but not yet through the log is still in hand: a plan saved meanwhile waits
// for its Stop, and the tally does not run on a log that is not there.
TEST_F(PeriodWindowTest, APlanSavedWhileAStoppedCallAwaitsTheLogWaitsForItsStop) {
    const std::string log = ReadBytes("voklog.txt");
    Form1().Start->click();
    platform.Advance(65'000);
    fs::remove("voklog.txt");
    Form1().StopButton->click(); // answered Yes; the log is gone
    ASSERT_EQ(ErrorTexts(), QStringList({"File not found."}));
    ASSERT_TRUE(Form1().StopButton->isEnabled()) << "the call is still on offer";
    platform.Messages.clear();

    OpenPeriod();
    SavePlan(Plan1000);
    EXPECT_EQ(ReadBytes(PlanName), Plan1000);
    EXPECT_TRUE(platform.Messages.empty()) << "no tally, so no warning of a missing log";
    EXPECT_FALSE(fs::exists("voklog.txt"));
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");

    WriteBytes("voklog.txt", log);
    Form1().StopButton->click();
    EXPECT_EQ(ReadBytes("voklog.txt"), log + "4     Tue   15/12/26   10:40:00   00:01:05\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "966");
    EXPECT_EQ(platform.Errors.size(), 1u);
}

struct RefusedCase {
    const char* Text;
    QString Error;
    int Line; // where the editor's cursor is put, counted from 0
    int Column;
};

TEST_F(PeriodWindowTest, AnInvalidPlanIsRefusedWithItsErrorAndNothingIsWritten) {
    const RefusedCase cases[] = {
        {"allowance = 0\n", AllowanceZero, 0, 12},
        {"# my plan\nalowance = 1000\n", "vokplan.toml:2:1: unknown key \"alowance\"", 1, 0},
        {"allowance = 1000\nwarn_below = 2000\n",
         "vokplan.toml:2:14: warn_below must be a whole number from 0 to 1000, not 2000.", 1, 13},
        {"allowance = \n",
         "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, but has no value.",
         0, 12},
        {"[peak]\nfrom = \"19:00\"\nto = \"18:00\"\n",
         "vokplan.toml:3:6: peak.from must be earlier than peak.to (a band over midnight cannot "
         "be counted), not \"19:00\" to \"18:00\"",
         2, 5},
    };
    const std::string kept = "allowance = 700\n";
    for (const bool fileThere : {false, true}) {
        if (fileThere) {
            WriteBytes(PlanName, kept);
            Form1().ResetButton->click();
        }
        for (const RefusedCase& c : cases) {
            SCOPED_TRACE(c.Text);
            platform.Errors.clear();
            platform.ErrorCaptions.clear();
            OpenPeriod();
            const QString wordsBefore = Words();
            SavePlan(c.Text);
            EXPECT_EQ(ErrorTexts(), QStringList({c.Error}));
            EXPECT_EQ(platform.ErrorCaptions, std::vector<QString>{"Vok Timer"});
            if (fileThere) {
                EXPECT_EQ(ReadBytes(PlanName), kept);
            } else {
                EXPECT_EQ(test::NamesIn("."), std::vector<std::string>{"voklog.txt"});
            }
            EXPECT_EQ(Words(), wordsBefore) << "the plan in effect is still the old one";
            EXPECT_EQ(EditorText(), Utf8(c.Text)) << "the edit is kept, to be mended";
            const QTextCursor cursor = Form5().PlanText->textCursor();
            EXPECT_EQ(cursor.blockNumber(), c.Line);
            EXPECT_EQ(cursor.positionInBlock(), c.Column);
            EXPECT_EQ(QApplication::focusWidget(), Form5().PlanText);
            EXPECT_TRUE(Form5().isVisible());
            EXPECT_EQ(Form1().VoksLeftDisp->text(), fileThere ? "670" : "570");
            Form5().CloseButton->click();
        }
        // Mended, the plan is saved.
        platform.Errors.clear();
        OpenPeriod();
        SavePlan(Plan1000);
        EXPECT_TRUE(platform.Errors.empty());
        EXPECT_EQ(ReadBytes(PlanName), Plan1000);
        fs::remove(PlanName);
        Form1().ResetButton->click();
        Form5().CloseButton->click();
    }
}

// Save holds the text to the limit every reader of the file holds it to: a plan saved is one
// the next count can read.
TEST_F(PeriodWindowTest, ATextLongerThanAPlanIsNotSaved) {
    OpenPeriod();
    const std::string longest = "allowance = 700\n#" + std::string(MostPlanBytes - 17, '-');
    SavePlan(longest + "-");
    EXPECT_EQ(ErrorTexts(),
              QStringList({"vokplan.toml: a plan file is at most 65536 bytes long."}));
    EXPECT_EQ(test::NamesIn("."), std::vector<std::string>{"voklog.txt"});
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");
    platform.Errors.clear();
    SavePlan(longest);
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_EQ(ReadBytes(PlanName), longest);
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "670");
}

TEST_F(PeriodWindowTest, ABadPlanOpensWithItsErrorForTheUserToMend) {
    WriteBytes(PlanName, "allowance = 0\n");
    Form1().ResetButton->click(); // the tally refuses the plan
    EXPECT_EQ(ErrorTexts(), QStringList({AllowanceZero}));
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570") << "the last figures are kept";
    platform.Errors.clear();

    OpenPeriod();
    EXPECT_EQ(Words(), AllowanceZero);
    EXPECT_EQ(EditorText(), "allowance = 0\n");
    EXPECT_TRUE(Form5().Save->isEnabled());
    EXPECT_TRUE(platform.Errors.empty()) << "the window shows the error; no report";

    QPlainTextEdit& editor = *Form5().PlanText;
    editor.moveCursor(QTextCursor::Start);
    editor.moveCursor(QTextCursor::EndOfLine);
    editor.textCursor().deletePreviousChar();
    QTest::keyClicks(&editor, "1000");
    Form5().Save->click();
    EXPECT_EQ(ReadBytes(PlanName), "allowance = 1000\n");
    EXPECT_EQ(MainFigures(), QStringList({"970", "16:10", "970", "16:10"}));
    EXPECT_EQ(Words().left(10), "1000 Voks ");
    EXPECT_TRUE(platform.Errors.empty());
}

struct KeptBytesCase {
    const char* Name;
    std::string Bytes;
    QString Shown;
};

// The editor shows the file as text and saves it back to the same bytes: its line ends, a last
// line without one, and UTF-8 beyond Latin-1.
TEST_F(PeriodWindowTest, AFileSavedUnchangedKeepsItsBytes) {
    const KeptBytesCase cases[] = {
        {"CR LF", "# Tarif f\xc3\xbcr K\xc3\xa4the \xe2\x80\x93 2027\r\nallowance = 700\r\n",
         QString::fromUtf8("# Tarif f\u00fcr K\u00e4the \u2013 2027\nallowance = 700\n")},
        {"LF, no last line end", "allowance = 700", "allowance = 700"},
        {"LF with empty lines", "\n\nallowance = 700\n\n", "\n\nallowance = 700\n\n"},
        {"empty", "", ""},
    };
    for (const KeptBytesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(PlanName, c.Bytes);
        OpenPeriod();
        EXPECT_EQ(EditorText(), c.Shown);
        Form5().Save->click();
        EXPECT_EQ(ReadBytes(PlanName), c.Bytes);
        Form5().CloseButton->click();
    }
    EXPECT_TRUE(platform.Errors.empty());
}

TEST_F(PeriodWindowTest, LinesAddedTakeTheFilesLineEnds) {
    WriteBytes(PlanName, "allowance = 700\r\n");
    OpenPeriod();
    Form5().PlanText->moveCursor(QTextCursor::End);
    QTest::keyClicks(Form5().PlanText, "warn_below = 5");
    QTest::keyClick(Form5().PlanText, Qt::Key_Return);
    Form5().Save->click();
    EXPECT_EQ(ReadBytes(PlanName), "allowance = 700\r\nwarn_below = 5\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "670");
}

const QString LoseChanges =
    "The plan has changes that are not saved. Close the window and lose them?";

// Escape closes the window; with an edit not saved it asks first, and No keeps the edit.
TEST_F(PeriodWindowTest, EscapeClosesAskingFirstOverAnEditAndEachOpeningReadsTheFileAnew) {
    WriteBytes(PlanName, "allowance = 700\n");
    OpenPeriod();
    QTest::keyClick(Form5().PlanText, Qt::Key_Escape);
    EXPECT_FALSE(Form5().isVisible()) << "nothing to lose: closed at once";
    EXPECT_TRUE(platform.Messages.empty());

    OpenPeriod();
    TypePlan("allowance = 800\n");
    platform.Answers = {DialogAnswer::No};
    QTest::keyClick(Form5().PlanText, Qt::Key_Escape);
    ASSERT_EQ(platform.Messages.size(), 1U);
    EXPECT_EQ(platform.Messages[0].Text, LoseChanges);
    EXPECT_EQ(platform.Messages[0].Buttons, DialogButtons::YesNo);
    EXPECT_TRUE(Form5().isVisible()) << "No keeps the window and the edit";
    EXPECT_EQ(EditorText(), "allowance = 800\n");
    platform.Answers = {DialogAnswer::Yes};
    QTest::keyClick(&Form5(), Qt::Key_Escape);
    EXPECT_EQ(platform.Messages.size(), 2U);
    EXPECT_FALSE(Form5().isVisible());
    EXPECT_EQ(ReadBytes(PlanName), "allowance = 700\n") << "closing saves nothing";
    EXPECT_TRUE(platform.Errors.empty());

    WriteBytes(PlanName, "allowance = 900\n"); // changed by hand meanwhile
    OpenPeriod();
    EXPECT_EQ(EditorText(), "allowance = 900\n");
    EXPECT_EQ(Words().left(9), "900 Voks ");
}

// The editor numbers its lines in a margin, as the errors count them, and marks the line and
// the character an error names, until the text is edited; a bad file is marked at opening.
TEST_F(PeriodWindowTest, TheEditorNumbersItsLinesAndMarksWhereTheErrorIs) {
    OpenPeriod();
    PlanEditor& editor = *Form5().PlanText;
    const int digits = editor.fontMetrics().horizontalAdvance(QStringLiteral("99"));
    EXPECT_GE(editor.NumberMarginWidth(), digits);
    EXPECT_GE(editor.viewport()->geometry().left(), editor.NumberMarginWidth())
        << "the text starts after the margin";
    const QImage margin = editor.NumberMargin().grab().toImage();
    const QRgb background = margin.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < margin.height() && !drawn; ++y) {
        for (int x = 0; x < margin.width() && !drawn; ++x) {
            drawn = margin.pixel(x, y) != background;
        }
    }
    EXPECT_TRUE(drawn) << "no number in the margin";

    SavePlan("# mine\nallowance = 700\ntray = no\n");
    ASSERT_EQ(ErrorTexts(), QStringList({"vokplan.toml:3:8: tray must be true or false, not no."}));
    ASSERT_TRUE(editor.MarkedError());
    EXPECT_EQ(editor.MarkedError()->Line, 3);
    EXPECT_EQ(editor.MarkedError()->Column, 8);
    const QList<QTextEdit::ExtraSelection> marks = editor.extraSelections();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].cursor.block().text(), "tray = no");
    EXPECT_EQ(marks[1].cursor.selectedText(), "n");
    editor.insertPlainText(QStringLiteral("x"));
    EXPECT_FALSE(editor.MarkedError()) << "an edit makes the mark stale";
    EXPECT_TRUE(editor.extraSelections().isEmpty());

    Form5().CloseButton->click();
    WriteBytes(PlanName, "allowance = 0\n");
    OpenPeriod();
    ASSERT_TRUE(editor.MarkedError()) << "a bad file is marked where it is wrong";
    EXPECT_EQ(editor.MarkedError()->Line, 1);
    EXPECT_EQ(editor.MarkedError()->Column, 13);
}

TEST_F(PeriodWindowTest, ThePlansColumnsLineUp) {
    OpenPeriod();
    ExpectColumnsLineUp(*Form5().PlanText, *Form5().Save);
}

// Each opening starts in the tab left open: on the tabs themselves at the first, on This period,
// and in the editor once the Plan tab is the one left open.
TEST_F(PeriodWindowTest, EachOpeningPutsTheFocusInTheOpenTabAndTabReachesSave) {
    Form1().Period->trigger();
    QApplication::setActiveWindow(&Form5());
    EXPECT_TRUE(Form5().PageControl1->isAncestorOf(QApplication::focusWidget()));
    ChoosePlanTab();
    Form5().CloseButton->click();
    for (int opening = 1; opening <= 2; ++opening) {
        Form1().Period->trigger();
        QApplication::setActiveWindow(&Form5());
        ASSERT_EQ(QApplication::focusWidget(), Form5().PlanText);
        QTest::keyClick(Form5().PlanText, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Form5().Save);
        EXPECT_EQ(EditorText(), Utf8(PlanTemplateText())) << "Tab typed nothing";
        Form5().CloseButton->click();
    }
}

// What is in the plan file's place when the window opens or before Save is clicked.
enum class Obstacle {
    Folder,
    FullDisk, // a link to /dev/full
    Fifo,
    Dangling,             // a link to "gone.toml", which does not exist
    TooLarge,             // a file one byte longer than a plan may be
    PartWay,              // the disk takes only the first bytes of a write
    Unreadable,           // as nobody: the file may be written but not read
    ReadOnly,             // as nobody: the file may be read but not written
    ReadOnlyFolder,       // as nobody: no name in the working folder may be made or renamed
    FileInReadOnlyFolder, // as nobody: a plan file that may be written, in such a folder
};

enum class Moment { BeforeOpening, BeforeSaving };

struct FailureRow {
    const char* Name;
    Obstacle What;
    Moment When;
    QString Shown;         // the words the window opens with
    QString Refusal;       // the error report at Save; empty when the plan is saved
    std::string PlanAfter; // what the folder holds besides the log after Save
};

void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.Name;
}

const std::string OldPlan = "allowance = 700\n";
const std::string TooLong(MostPlanBytes + 1, '#');

class PeriodWindowFailureTest : public PeriodWindowTest,
                                public ::testing::WithParamInterface<FailureRow> {
protected:
    ~PeriodWindowFailureTest() override { AllowEverything(); }

    // Gives the folder and the plan file back to their owner, to look at and to remove.
    static void AllowEverything() {
        std::error_code ignored;
        fs::permissions(".", fs::perms::owner_all, ignored);
        if (fs::is_regular_file(fs::symlink_status(PlanName, ignored))) {
            fs::permissions(PlanName, fs::perms::owner_read | fs::perms::owner_write, ignored);
        }
    }

    static void Put(Obstacle what) {
        fs::remove_all(PlanName);
        switch (what) {
        case Obstacle::Folder:
            fs::create_directory(PlanName);
            break;
        case Obstacle::FullDisk:
            fs::create_symlink("/dev/full", PlanName);
            break;
        case Obstacle::Fifo:
            ASSERT_EQ(::mkfifo(PlanName.c_str(), 0600), 0);
            break;
        case Obstacle::Dangling:
            fs::create_symlink("gone.toml", PlanName);
            break;
        case Obstacle::TooLarge:
            WriteBytes(PlanName, TooLong);
            break;
        case Obstacle::PartWay:
            WriteBytes(PlanName, OldPlan);
            break;
        case Obstacle::Unreadable:
            WriteBytes(PlanName, OldPlan);
            fs::permissions(PlanName, fs::perms::owner_write);
            break;
        case Obstacle::ReadOnly:
            WriteBytes(PlanName, OldPlan);
            fs::permissions(PlanName, fs::perms::owner_read);
            break;
        case Obstacle::FileInReadOnlyFolder:
            WriteBytes(PlanName, OldPlan);
            [[fallthrough]];
        case Obstacle::ReadOnlyFolder:
            fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
            break;
        }
    }

    // What the plan file's place holds, and every name in the folder, so that a temporary
    // file left behind shows too.
    static std::string PlanPlace() {
        std::map<std::string, std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            std::string& is = names[name];
            if (entry.is_symlink()) {
                is = "link to " + fs::read_symlink(entry.path()).string();
                if (entry.is_regular_file()) {
                    is += " holding " + ReadBytes(name);
                }
            } else if (entry.is_directory()) {
                is = "folder";
            } else if (entry.is_fifo()) {
                is = "fifo";
            } else {
                is = ReadBytes(name);
                is = is == TooLong ? "too long" : is;
            }
        }
        names.erase("voklog.txt");
        std::string place;
        for (const auto& [name, is] : names) {
            place += name + ": " + is + "; ";
        }
        return place;
    }
};

TEST_P(PeriodWindowFailureTest, RefusesWhatCannotBeReadOrWrittenAndLosesNothing) {
    const FailureRow& row = GetParam();
    if (row.What >= Obstacle::Unreadable) {
        VOK_SKIP_AS_ROOT();
    }
    if (row.When == Moment::BeforeOpening) {
        Put(row.What);
    }
    OpenPeriod();
    EXPECT_EQ(Words(), row.Shown);
    EXPECT_TRUE(platform.Errors.empty()) << "opening reports nothing";
    const bool loaded = Form5().Save->isEnabled();
    EXPECT_EQ(Form5().PlanText->isReadOnly(), !loaded);
    if (!loaded) {
        EXPECT_TRUE(EditorText().isEmpty()) << "nothing that could be saved over the file";
        Form5().Save->setEnabled(true); // were it clicked all the same
    } else {
        TypePlan(Plan1000);
    }
    if (row.When == Moment::BeforeSaving) {
        Put(row.What);
    }
    {
        std::optional<test::FileSizeLimit> disk;
        if (row.What == Obstacle::PartWay) {
            disk.emplace(4);
        }
        Form5().Save->click();
    }
    AllowEverything();
    const bool saved = row.Refusal.isEmpty();
    EXPECT_EQ(ErrorTexts(), saved ? QStringList() : QStringList({row.Refusal}));
    EXPECT_EQ(PlanPlace(), row.PlanAfter);
    EXPECT_EQ(Form1().VoksLeftDisp->text(), saved ? "970" : "570");
    EXPECT_TRUE(Form5().isVisible());
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    if (!loaded || saved) {
        return;
    }
    // The edit is still there: once the place is mended, Save writes it.
    EXPECT_EQ(EditorText(), Utf8(Plan1000));
    fs::remove_all(PlanName);
    Form5().Save->click();
    EXPECT_EQ(ReadBytes(PlanName), Plan1000);
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "970");
}

using W = Obstacle;
constexpr Moment Opening = Moment::BeforeOpening;
constexpr Moment Saving = Moment::BeforeSaving;
const QString NotAFile = "'vokplan.toml' cannot be read (not a file)";
const QString SaveNotAFile = "The plan cannot be saved in 'vokplan.toml' (not a file)";
const QString SaveDenied = "The plan cannot be saved in 'vokplan.toml' (File access denied)";
const std::string Kept = "vokplan.toml: " + OldPlan + "; ";
const QString TooLongWords = "vokplan.toml: a plan file is at most 65536 bytes long.";
const QString OldWords = QString::fromUtf8(
    "700 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; otherwise 1 a minute. "
    "Every started minute is charged. Warning below 10 left.");

const FailureRow FailureRows[] = {
    // No plan can be in the place: the window says so, holds nothing, and saves nothing.
    {"OpenOnAFolder", W::Folder, Opening, NotAFile, NotAFile, "vokplan.toml: folder; "},
    {"OpenOnALinkToDevFull", W::FullDisk, Opening, NotAFile, NotAFile,
     "vokplan.toml: link to /dev/full; "},
    {"OpenOnAFifo", W::Fifo, Opening, NotAFile, NotAFile, "vokplan.toml: fifo; "},
    // The window reads the file as every count of the log does, with the same limit.
    {"OpenOnAHugeFile", W::TooLarge, Opening, TooLongWords, TooLongWords,
     "vokplan.toml: too long; "},
    {"OpenOnAnUnreadableFile", W::Unreadable, Opening,
     "'vokplan.toml' cannot be read (File access denied)",
     "'vokplan.toml' cannot be read (File access denied)", Kept},
    // A dangling link is no plan yet, and the tally says so; saving makes its target.
    {"OpenOnADanglingLink",
     W::Dangling,
     Opening,
     "File not found.",
     {},
     "gone.toml: " + Plan1000 + "; vokplan.toml: link to gone.toml holding " + Plan1000 + "; "},
    // Read, but not to be written.
    {"SaveOverAReadOnlyFile", W::ReadOnly, Opening, OldWords, SaveDenied, Kept},
    {"SaveNewInAReadOnlyFolder", W::ReadOnlyFolder, Opening, BuiltInWords, SaveDenied, ""},
    // A file that may be written is written where it is, as a write into it may.
    {"SaveOverAFileInAReadOnlyFolder",
     W::FileInReadOnlyFolder,
     Opening,
     OldWords,
     {},
     "vokplan.toml: " + Plan1000 + "; "},
    // The place changes while the window is open.
    {"SaveOnAFolder", W::Folder, Saving, BuiltInWords, SaveNotAFile, "vokplan.toml: folder; "},
    {"SaveOnALinkToDevFull", W::FullDisk, Saving, BuiltInWords, SaveNotAFile,
     "vokplan.toml: link to /dev/full; "},
    {"SaveOnAFifo", W::Fifo, Saving, BuiltInWords, SaveNotAFile, "vokplan.toml: fifo; "},
    {"SaveWhenTheDiskFillsPartWay", W::PartWay, Saving, BuiltInWords,
     "The plan cannot be saved in 'vokplan.toml' (I/O error 27)", Kept},
};

INSTANTIATE_TEST_SUITE_P(PlanFile, PeriodWindowFailureTest, ::testing::ValuesIn(FailureRows),
                         [](const auto& tested) { return std::string(tested.param.Name); });

} // namespace
} // namespace vok::ui::testing
