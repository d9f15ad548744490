// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PanelOption.h"
#include "tests/ui/PanelFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <filesystem>

namespace vok::ui::testing {
namespace {

using PanelIconTest = PanelFixture;

const QString CannotExit = "Cannot Exit - Timer is running";

QStringList EntryTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

TEST_F(PanelIconTest, NoIconUntilTheDesktopSaysItHasAPanel) {
    WriteLogWithUnits({38});
    MakeWindows();
    panel.emplace(Session(), Forms(), platform);
    ShowMainWindow();
    EXPECT_TRUE(platform.PanelAsked());
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(platform.PanelMenu, nullptr);
    Tick();
    EXPECT_TRUE(platform.ToolTips.empty()) << "nothing is sent without an icon";
    platform.AnswerPanel(false);
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(platform.PanelMenu, nullptr);
    EXPECT_TRUE(platform.Looks.empty());
}

TEST_F(PanelIconTest, TheMenuIsBuiltBeforeTheIconShowsAndHoldsTheStatusLine) {
    WriteLogWithUnits({38});
    StartWithPanel();
    ASSERT_TRUE(panel->Shown());
    ASSERT_EQ(platform.PanelMenu, panel->Menu());
    EXPECT_EQ(EntryTexts(*panel->Menu()), QStringList({"562 Voks left (9:22)", "Start", "Stop",
                                                       "Hush", "Hide Vok Timer", "Exit"}));
    EXPECT_FALSE(panel->StatusEntry->isEnabled());
    ASSERT_EQ(platform.ToolTips.size(), 1u) << "set once, before the icon shows";
    EXPECT_EQ(platform.ToolTips[0], "562 Voks left (9:22)");
    EXPECT_EQ(platform.Looks, std::vector<PanelLook>{PanelLook::Idle});
}

// At each stage of a call the tooltip and the menu's status entry are what voktimer --status
// prints from the files at that moment.
TEST_F(PanelIconTest, TheStatusIsTheStatusLineOfThisMoment) {
    WriteLogWithUnits({38});
    StartWithPanel();
    const auto expectStatusFromFiles = [this](const char* stage) {
        const QString fromFiles = QString::fromStdString(StatusFromFiles());
        ASSERT_FALSE(platform.ToolTips.empty()) << stage;
        EXPECT_EQ(platform.ToolTips.back(), fromFiles) << stage;
        EXPECT_EQ(panel->StatusEntry->text(), fromFiles) << stage;
    };
    expectStatusFromFiles("idle");
    Form1().Start->click();
    expectStatusFromFiles("started");
    EXPECT_EQ(platform.ToolTips.back(),
              "562 Voks left (9:22), call 00:00:00 Daytime, next Vok in 0:01");
    platform.Advance(2'000);
    Tick();
    expectStatusFromFiles("first tick");
    EXPECT_EQ(platform.ToolTips.back(),
              "560 Voks left (9:20), call 00:00:02 Daytime, next Vok in 0:59");
    platform.Advance(62'000);
    Tick();
    expectStatusFromFiles("second minute");
    platform.WhileMessageShown = [&](const ScriptedPlatform::Message&) {
        expectStatusFromFiles("while Stop asks");
    };
    Form1().StopButton->click();
    platform.WhileMessageShown = nullptr;
    expectStatusFromFiles("logged");
    EXPECT_EQ(platform.ToolTips.back(), "558 Voks left (9:18)");
}

// A plan edited during a call: the tooltip, the menu and voktimer --status keep the call's own
// plan until its entry is in the log, which the next count reads by the new plan; no tooltip
// counts the logged call twice on the way.
TEST_F(PanelIconTest, APlanEditedMidCallLeavesTheCallItsOwnFigures) {
    WriteBytes("vokplan.toml", "allowance = 1000\n");
    WriteLogWithUnits({38});
    StartWithPanel();
    const auto expectStatusFromFiles = [this](const char* stage, const char* line) {
        ASSERT_FALSE(platform.ToolTips.empty()) << stage;
        EXPECT_EQ(platform.ToolTips.back(), line) << stage;
        EXPECT_EQ(panel->StatusEntry->text(), line) << stage;
        EXPECT_EQ(StatusFromFiles(), line) << stage;
    };
    Form1().Start->click();
    WriteBytes("vokplan.toml", "allowance = 300\n");
    platform.Advance(2'000);
    Tick();
    expectStatusFromFiles("tick", "960 Voks left (16:00), call 00:00:02 Daytime, next Vok in 0:59");
    const std::size_t beforeStop = platform.ToolTips.size();
    platform.WhileMessageShown = [&](const ScriptedPlatform::Message&) {
        expectStatusFromFiles("while Stop asks",
                              "960 Voks left (16:00), call 00:00:02 Daytime, stopped");
    };
    platform.Answers = {DialogAnswer::Yes};
    Form1().StopButton->click();
    platform.WhileMessageShown = nullptr;
    expectStatusFromFiles("logged", "260 Voks left (4:20)");
    EXPECT_EQ(
        std::vector<QString>(platform.ToolTips.begin() + static_cast<std::ptrdiff_t>(beforeStop),
                             platform.ToolTips.end()),
        (std::vector<QString>{"960 Voks left (16:00), call 00:00:02 Daytime, stopped",
                              "260 Voks left (4:20)"}));
}

TEST_F(PanelIconTest, NothingIsSentAgainWhenNothingChanged) {
    WriteLogWithUnits({38});
    StartWithPanel();
    Form1().ResetButton->click();
    Form1().ResetButton->click();
    EXPECT_EQ(platform.ToolTips.size(), 1u);
    EXPECT_EQ(platform.Looks.size(), 1u);
    Form1().Start->click();
    const std::size_t afterStart = platform.ToolTips.size();
    Tick(); // no time has passed: the same figures
    EXPECT_EQ(platform.ToolTips.size(), afterStart);
    platform.Advance(2'000);
    Tick();
    EXPECT_EQ(platform.ToolTips.size(), afterStart + 1);
    EXPECT_EQ(platform.Looks, (std::vector<PanelLook>{PanelLook::Idle, PanelLook::Timing}));
}

// The entries are enabled as the window's buttons are, whatever state the window is in.
TEST_F(PanelIconTest, EntriesAreEnabledAsTheirButtons) {
    WriteLogWithUnits({585});
    StartWithPanel();
    const auto expectAsButtons = [this](const char* stage) {
        EXPECT_EQ(panel->StartEntry->isEnabled(), Form1().Start->isEnabled()) << stage;
        EXPECT_EQ(panel->StopEntry->isEnabled(), Form1().StopButton->isEnabled()) << stage;
        EXPECT_EQ(panel->HushEntry->isVisible(), !Form1().Hush->isHidden()) << stage;
        EXPECT_TRUE(panel->ExitEntry->isEnabled()) << stage;
    };
    expectAsButtons("idle");
    EXPECT_TRUE(panel->StartEntry->isEnabled());
    EXPECT_FALSE(panel->StopEntry->isEnabled());
    EXPECT_FALSE(panel->HushEntry->isVisible());
    panel->StartEntry->trigger();
    expectAsButtons("timing");
    EXPECT_FALSE(panel->StartEntry->isEnabled());
    EXPECT_TRUE(panel->StopEntry->isEnabled());
    EXPECT_FALSE(panel->HushEntry->isVisible()) << "15 left: no warning";
    platform.Advance(2 * 60'000 + 2'000); // three minutes started, six Voks: nine left
    Tick();
    expectAsButtons("warning");
    EXPECT_TRUE(panel->HushEntry->isVisible());
    panel->HushEntry->trigger();
    EXPECT_TRUE(Session().Hushed());
    platform.Advance(2'000);
    Tick();
    expectAsButtons("hushed");
    EXPECT_FALSE(panel->HushEntry->isVisible());
    panel->StopEntry->trigger();
    expectAsButtons("stopped");
    EXPECT_TRUE(panel->StartEntry->isEnabled());
}

TEST_F(PanelIconTest, EntriesRunTheWindowsOwnCommands) {
    WriteLogWithUnits({38});
    StartWithPanel();
    panel->StartEntry->trigger();
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_EQ(Form1().StartDisp->text(), "10:40:00");
    EXPECT_TRUE(std::filesystem::exists(std::string(CallRecordFileName)));
    platform.Advance(5'000);
    Tick();
    panel->ExitEntry->trigger();
    ASSERT_EQ(platform.MessageTexts(), QStringList{CannotExit});
    EXPECT_EQ(platform.Terminated, 0);
    platform.Answers = {DialogAnswer::Yes};
    panel->StopEntry->trigger();
    const QString entry = "2     Tue   15/12/26   10:40:00   00:00:05";
    EXPECT_EQ(platform.MessageTexts(), QStringList({CannotExit, ConfirmText(entry)}));
    EXPECT_EQ(ReadBytes("voklog.txt"), Header +
                                           "\r\n38     Mon   14/12/26   10:00:00   00:01:00\r\n" +
                                           entry.toStdString() + "\r\n");
    EXPECT_FALSE(Form1().Timer1->isActive());
    panel->ExitEntry->trigger();
    EXPECT_EQ(platform.Terminated, 1);
}

// While a box is open the window's buttons cannot be pressed; nor can the entries run.
TEST_F(PanelIconTest, EntriesWaitWhileABoxIsOpen) {
    WriteLogWithUnits({38});
    StartWithPanel();
    panel->StartEntry->trigger();
    platform.Advance(5'000);
    platform.WhileMessageShown = [this](const ScriptedPlatform::Message&) {
        panel->StopEntry->trigger();
        panel->ExitEntry->trigger();
        panel->StartEntry->trigger();
    };
    platform.Answers = {DialogAnswer::Yes};
    panel->StopEntry->trigger();
    platform.WhileMessageShown = nullptr;
    EXPECT_EQ(platform.Messages.size(), 1u) << platform.MessageTexts().join("|").toStdString();
    EXPECT_FALSE(Form1().Timer1->isActive());
    EXPECT_EQ(platform.Terminated, 0);
    const std::string log = ReadBytes("voklog.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << "one entry";
}

TEST_F(PanelIconTest, TheLookFollowsTheCallAndTheWarning) {
    WriteLogWithUnits({585});
    StartWithPanel();
    panel->StartEntry->trigger();
    platform.Advance(2 * 60'000 + 2'000);
    Tick(); // nine left
    panel->HushEntry->trigger();
    panel->StopEntry->trigger();
    EXPECT_EQ(platform.Looks,
              (std::vector<PanelLook>{PanelLook::Idle, PanelLook::Timing, PanelLook::Attention,
                                      PanelLook::Timing, PanelLook::Idle}));
    Form1().Start->click(); // a new call: the hush is over, and nine are left
    EXPECT_EQ(platform.Looks.back(), PanelLook::Attention);
}

// Below the threshold with no call the icon still asks for attention; a log line with "hush"
// silences it as it silences the window.
TEST_F(PanelIconTest, AttentionWhileIdleUnlessTheLogHushes) {
    WriteLogWithUnits({595});
    StartWithPanel();
    EXPECT_EQ(platform.Looks, std::vector<PanelLook>{PanelLook::Attention});
    WriteBytes("voklog.txt", Header + "\r\n595 calls\r\nhush\r\n");
    Form1().ResetButton->click();
    EXPECT_EQ(platform.Looks.back(), PanelLook::Idle);
    WriteLogWithUnits({595});
    Form1().ResetButton->click(); // Reset clears a hush the log no longer holds
    EXPECT_EQ(platform.Looks.back(), PanelLook::Attention);
    EXPECT_EQ(platform.Looks.size(), 3u);
}

TEST_F(PanelIconTest, AClickShowsOrHidesTheWindow) {
    WriteLogWithUnits({38});
    StartWithPanel();
    QApplication::setActiveWindow(&Form1());
    ASSERT_TRUE(Form1().isActiveWindow());
    platform.ClickPanelIcon();
    EXPECT_FALSE(Form1().isVisible());
    EXPECT_EQ(panel->ShowEntry->text(), "Show Vok Timer");
    platform.ClickPanelIcon();
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_EQ(panel->ShowEntry->text(), "Hide Vok Timer");
    Form1().showMinimized();
    EXPECT_EQ(panel->ShowEntry->text(), "Show Vok Timer");
    platform.ClickPanelIcon();
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_FALSE(Form1().isMinimized());
    panel->ShowEntry->trigger();
    EXPECT_FALSE(Form1().isVisible());
    panel->ShowEntry->trigger();
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_EQ(platform.Messages.size(), 0u) << "showing again runs no start-up";
}

struct HideCase {
    const char* Name;
    std::vector<std::string> Args;
    bool PanelPresent;
    bool HiddenAtStartUp;
    bool HiddenByStart;
    int Minimised;         // over start-up and a Start
    const char* Plan = ""; // the plan file, if any
};

class PanelHidingTest : public PanelFixture, public ::testing::WithParamInterface<HideCase> {};

// With the icon, min and x hide the windows to it; without, they minimise as ever.
TEST_P(PanelHidingTest, MinAndXHideToTheIconWhenItIsThere) {
    const HideCase& option = GetParam();
    WriteLogWithUnits({38});
    if (*option.Plan != '\0') {
        WriteBytes("vokplan.toml", option.Plan);
    }
    platform.Args = option.Args;
    StartWithPanel(option.PanelPresent);
    Form4().show(); // the help window goes too
    Fire(Form1().Timer2);
    EXPECT_EQ(Form1().isHidden(), option.HiddenAtStartUp);
    EXPECT_EQ(Form4().isHidden(), option.HiddenAtStartUp);
    Form1().show();
    Form1().Start->click();
    EXPECT_EQ(Form1().isHidden(), option.HiddenByStart);
    EXPECT_EQ(platform.Minimised, option.Minimised);
}

INSTANTIATE_TEST_SUITE_P(
    Options, PanelHidingTest,
    ::testing::Values(
        HideCase{"MinWithPanel", {"a", "min"}, true, true, false, 0},
        HideCase{"MinWithoutPanel", {"a", "min"}, false, false, false, 1},
        HideCase{"XWithPanel", {"a", "b", "x"}, true, false, true, 0},
        HideCase{"XWithoutPanel", {"a", "b", "x"}, false, false, false, 1},
        HideCase{"MinWithTrayOff", {"a", "min"}, true, false, false, 1, "tray = false\n"},
        HideCase{"XWithTrayOff", {"a", "b", "x"}, true, false, false, 1, "tray = false\n"}),
    [](const ::testing::TestParamInfo<HideCase>& named) { return named.param.Name; });

// min read before the panel answered minimises the window; the icon then takes it.
TEST_F(PanelIconTest, MinBeforeThePanelAnswersHidesTheWindowOnceTheIconIsThere) {
    WriteLogWithUnits({38});
    platform.Args = {"a", "min"};
    MakeWindows();
    panel.emplace(Session(), Forms(), platform);
    ShowMainWindow();
    Fire(Form1().Timer2);
    EXPECT_EQ(platform.Minimised, 1);
    Form1().showMinimized(); // as the platform would
    platform.AnswerPanel(true);
    EXPECT_TRUE(Form1().isHidden());
}

// On Wayland the compositor may refuse to minimise, and the window is never told either way:
// min still takes it to the icon once the panel answers, and without a panel it has asked.
TEST_F(PanelIconTest, MinOnWaylandHidesTheWindowToTheIconUnminimised) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "a panel" : "no panel");
        WriteLogWithUnits({38});
        platform.Args = {"a", "min"};
        platform.ReportsMinimising = false;
        platform.Minimised = 0;
        panel.reset();
        MakeWindows();
        panel.emplace(Session(), Forms(), platform);
        ShowMainWindow();
        Fire(Form1().Timer2);
        EXPECT_EQ(platform.Minimised, 1) << "asked at once";
        ASSERT_FALSE(Form1().isMinimized());
        platform.AnswerPanel(present);
        EXPECT_EQ(Form1().isHidden(), present);
        EXPECT_EQ(platform.Minimised, 1);
    }
}

// The plan's tray key is read at every count of the log: the icon goes and comes with it, and
// a window hidden to an icon that goes comes back to the task bar.
TEST_F(PanelIconTest, ThePlansTrayKeyTakesTheIconOffAndPutsItBack) {
    WriteLogWithUnits({38});
    WriteBytes("vokplan.toml", "tray = false\n");
    StartWithPanel();
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(platform.PanelMenu, nullptr);
    EXPECT_TRUE(platform.ToolTips.empty());
    WriteBytes("vokplan.toml", "tray = true\n");
    Form1().ResetButton->click();
    ASSERT_TRUE(panel->Shown());
    EXPECT_EQ(platform.PanelMenu, panel->Menu());
    ASSERT_FALSE(platform.ToolTips.empty());
    EXPECT_EQ(platform.ToolTips.back(), "562 Voks left (9:22)");
    panel->ShowEntry->trigger();
    ASSERT_TRUE(Form1().isHidden());
    WriteBytes("vokplan.toml", "tray = false\n");
    panel->StartEntry->trigger(); // Start counts the log, and the call goes by that plan
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(platform.PanelMenu, nullptr);
    EXPECT_FALSE(Form1().isHidden());
    EXPECT_TRUE(Form1().isMinimized());
    platform.Advance(2'000);
    Tick();
    EXPECT_FALSE(panel->Shown()) << "the call's plan keeps it off";
}

enum class WindowState { Hidden, Minimised, Shown };

struct PanelGoneCase {
    const char* Name;
    WindowState Before;
};

class PanelGoneTest : public PanelFixture, public ::testing::WithParamInterface<PanelGoneCase> {};

// A panel that goes (it crashed, or is restarting) takes the icon and its task bar with it: a
// window hidden to the icon or minimised comes back in sight. When the panel comes back, so
// does the icon, showing the figures of that moment, and the window stays where it is.
TEST_P(PanelGoneTest, TheWindowComesBackWhenThePanelGoesAndTheIconWhenItReturns) {
    WriteLogWithUnits({38});
    StartWithPanel();
    ASSERT_TRUE(panel->Shown());
    switch (GetParam().Before) {
    case WindowState::Hidden:
        panel->ShowEntry->trigger();
        ASSERT_TRUE(Form1().isHidden());
        break;
    case WindowState::Minimised:
        Form1().showMinimized();
        ASSERT_TRUE(Form1().isMinimized());
        break;
    case WindowState::Shown:
        break;
    }
    platform.AnswerPanel(false);
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(platform.PanelMenu, nullptr);
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_FALSE(Form1().isMinimized());
    EXPECT_EQ(platform.Minimised, 0);

    WriteLogWithUnits({40});
    Form1().ResetButton->click(); // the figures change while there is no panel
    const std::size_t toolTipsBefore = platform.ToolTips.size();
    platform.AnswerPanel(true);
    ASSERT_TRUE(panel->Shown());
    EXPECT_EQ(platform.PanelMenu, panel->Menu());
    ASSERT_EQ(platform.ToolTips.size(), toolTipsBefore + 1) << "sent again with the icon";
    EXPECT_EQ(platform.ToolTips.back(), "560 Voks left (9:20)");
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_FALSE(Form1().isMinimized());
    EXPECT_EQ(panel->ShowEntry->text(), "Hide Vok Timer");
}

INSTANTIATE_TEST_SUITE_P(Windows, PanelGoneTest,
                         ::testing::Values(PanelGoneCase{"Hidden", WindowState::Hidden},
                                           PanelGoneCase{"Minimised", WindowState::Minimised},
                                           PanelGoneCase{"Shown", WindowState::Shown}),
                         [](const ::testing::TestParamInfo<PanelGoneCase>& named) {
                             return named.param.Name;
                         });

// A panel that comes after the desktop first said there was none still gets the icon, with
// the figures of the moment and a menu that works.
TEST_F(PanelIconTest, APanelThatComesLateGetsTheIcon) {
    WriteLogWithUnits({38});
    StartWithPanel(false);
    EXPECT_FALSE(panel->Shown());
    platform.Advance(10'000);
    Tick();
    platform.AnswerPanel(true);
    ASSERT_TRUE(panel->Shown());
    ASSERT_EQ(platform.PanelMenu, panel->Menu());
    EXPECT_EQ(platform.ToolTips, std::vector<QString>{"562 Voks left (9:22)"});
    panel->StartEntry->trigger();
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_TRUE(Form1().isVisible()) << "the window was not hidden by the late icon";
}

TEST_F(PanelIconTest, ClosingTheMainWindowStillEndsTheProgram) {
    WriteLogWithUnits({38});
    StartWithPanel();
    Form1().close();
    EXPECT_EQ(platform.Terminated, 1);
}

TEST(PanelOptionTest, NoTrayTurnsTheIconOffAndLeavesTheStartOptionsInPlace) {
    EXPECT_TRUE(PanelIconWanted({}));
    EXPECT_TRUE(PanelIconWanted({"start", "min", "x"}));
    EXPECT_FALSE(PanelIconWanted({"start", "--no-tray"}));
    EXPECT_FALSE(PanelIconWanted({"--no-tray"}));
    EXPECT_TRUE(PanelIconWanted({"--no-trayx", "no-tray"}));
    EXPECT_EQ(WithoutPanelOption({"--no-tray", "start", "min"}),
              (std::vector<std::string>{"start", "min"}));
    EXPECT_EQ(WithoutPanelOption({"start", "--no-tray", "min", "x"}),
              (std::vector<std::string>{"start", "min", "x"}));
}

} // namespace
} // namespace vok::ui::testing
