// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vok::ui::testing {
namespace {

const char* const TenSecondsBefore = "[cue]\nseconds_before = 10\n";

// The cue's timer on the scripted clock: the test moves the clock to a moment and fires the
// timer, as the event loop would then.
class CallCueTest : public FormsFixture {
protected:
    static void WritePlan(const std::string& text) { WriteBytes("vokplan.toml", text); }
    QTimer& CueTimer() { return *Form1().Cue.Timer(); }
    void FireCue() { Fire(Form1().Cue.Timer()); }
    // A call started on a log holding these entries, with this plan beside it.
    void StartCallWith(std::initializer_list<int> units, const std::string& plan) {
        WriteLogWithUnits(units);
        WritePlan(plan);
        StartProgram();
        Form1().Start->click();
    }
    // Every text the main window shows.
    QStringList Shown() {
        QStringList texts{Form1().windowTitle()};
        for (const QLineEdit* edit : Form1().findChildren<QLineEdit*>()) {
            texts << edit->text();
        }
        for (const QLabel* label : Form1().findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const QPushButton* button : Form1().findChildren<QPushButton*>()) {
            texts << (button->isVisible() ? "shown" : "hidden");
        }
        return texts;
    }
};

TEST_F(CallCueTest, SoundsEachVokItsSecondsBeforeAndTouchesNoField) {
    StartCallWith({}, TenSecondsBefore);
    // The first minute is charged at 1 s; the second at 61 s is the first to be cued.
    ASSERT_TRUE(CueTimer().isActive());
    EXPECT_EQ(CueTimer().interval(), 51'000);
    EXPECT_TRUE(CueTimer().isSingleShot());

    platform.Advance(51'000);
    const QStringList before = Shown();
    FireCue();
    EXPECT_EQ(platform.Cues, 1);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(platform.Beeps, 0) << "the cue is not the warning";
    ASSERT_TRUE(CueTimer().isActive());
    EXPECT_EQ(CueTimer().interval(), 60'000) << "the third minute's, at 111 s";

    // The tick sounds nothing and leaves the cue's timer alone.
    platform.Advance(2'000);
    Tick();
    EXPECT_EQ(platform.Cues, 1);
    platform.Advance(58'000);
    FireCue();
    EXPECT_EQ(platform.Cues, 2);
}

TEST_F(CallCueTest, ATimerEarlyByTheBootClockWaitsForTheMoment) {
    StartCallWith({}, TenSecondsBefore);
    platform.Advance(50'000);
    FireCue();
    EXPECT_EQ(platform.Cues, 0);
    EXPECT_EQ(CueTimer().interval(), 1'000);
    platform.Advance(1'000);
    FireCue();
    EXPECT_EQ(platform.Cues, 1) << "cued once, when due";
    FireCue();
    EXPECT_EQ(platform.Cues, 1) << "a charge is cued once";
}

TEST_F(CallCueTest, ACueLatePastItsChargeIsNotGiven) {
    StartCallWith({}, TenSecondsBefore);
    platform.Advance(62'000); // the machine slept through the cue and the charge
    FireCue();
    EXPECT_EQ(platform.Cues, 0);
    EXPECT_EQ(CueTimer().interval(), 49'000) << "the next charge's, at 111 s";
}

TEST_F(CallCueTest, HushSilencesTheWarningNotTheCue) {
    StartCallWith({591}, TenSecondsBefore);
    EXPECT_EQ(platform.Beeps, 1);
    Form1().Hush->click();
    platform.Advance(51'000);
    FireCue();
    EXPECT_EQ(platform.Cues, 1);
    platform.Advance(2'000);
    Tick();
    EXPECT_EQ(platform.Beeps, 1) << "hushed";
}

TEST_F(CallCueTest, NoCueWithoutTheKey) {
    StartCallWith({}, "[blocks]\nseconds = 5\n[cue]\n");
    EXPECT_FALSE(CueTimer().isActive());
    platform.Advance(4'000);
    FireCue();
    EXPECT_EQ(platform.Cues, 0);
}

TEST_F(CallCueTest, TheCallsPlanFixedAtStartDecidesTheCue) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    WritePlan(TenSecondsBefore); // too late for this call
    platform.Advance(2'000);
    Tick();
    EXPECT_FALSE(CueTimer().isActive());
    Form1().StopButton->click();

    platform.Advance(60'000);
    Form1().Start->click();
    WritePlan(""); // a cue taken out mid-call still sounds for it
    platform.Advance(2'000);
    Tick();
    platform.Advance(49'000);
    FireCue();
    EXPECT_EQ(platform.Cues, 1);
}

TEST_F(CallCueTest, StopEndsTheCue) {
    StartCallWith({}, TenSecondsBefore);
    Form1().StopButton->click();
    EXPECT_FALSE(CueTimer().isActive());
    platform.Advance(51'000);
    FireCue();
    EXPECT_EQ(platform.Cues, 0);
}

} // namespace
} // namespace vok::ui::testing
