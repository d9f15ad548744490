// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include "windows/widgets/FormLayout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>

namespace vok::ui::testing {

// Four narrow and four wide letters must measure the same in the editor's font, which holds only
// for a fixed-width face; the window's own font is FormFont(11), so the control beside must still
// report exactly that.
void ExpectColumnsLineUp(const QWidget& editor, const QWidget& beside) {
    const QFontMetrics metrics(editor.font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
              metrics.horizontalAdvance(QStringLiteral("WWWW")));
    // Not QFontInfo::fixedPitch(): fontconfig leaves the spacing of some monospaced fonts
    // unset (Debian's Noto Sans Mono), and the widths are what the user sees.
    EXPECT_EQ(editor.font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(beside.font(), FormFont(11)) << "the window's other fonts stay";
}

// The working folder in use is saved before moving into the temporary folder, so the destructor
// can return to it.
FormsFixture::FormsFixture() : previousFolder_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.Path());
    SetClock({2026, 12, 15}, 10, 40);
}

// The windows are destroyed first, while the temporary folder is still the working folder, and
// only then is the earlier folder restored.
FormsFixture::~FormsFixture() {
    forms_.reset();
    std::filesystem::current_path(previousFolder_);
}

void FormsFixture::StartProgram() {
    MakeWindows();
    ShowMainWindow();
}

void FormsFixture::MakeWindows() {
    forms_ = std::make_unique<VokForms>(platform.Seams, settings);
}

void FormsFixture::ShowMainWindow() {
    forms_->Form1.show();
}

// Hours, minutes, seconds and milliseconds are summed into one millisecond count within the day,
// which goes to FromParts with the date.
void FormsFixture::SetClock(const CivilDate& date, int hours, int minutes, int seconds, int ms) {
    platform.Now = DateTime::FromParts(date, hours * MsPerHour + minutes * MsPerMinute +
                                                 seconds * MsPerSecond + ms);
}

// invokeMethod with a direct connection runs every slot tied to timeout before it returns. It
// returns false, failing the test, when the object has no such signal.
void FormsFixture::Fire(QTimer* timer) {
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

// Each line is a Monday 14/12/26 10:00:00 entry of one minute that begins with the given figure,
// and every line ends in CRLF. An empty list leaves only the header line.
void FormsFixture::WriteLogWithUnits(std::initializer_list<int> units) {
    std::string log = Header + "\r\n";
    for (const int figure : units) {
        log += std::to_string(figure) + "     Mon   14/12/26   10:00:00   00:01:00\r\n";
    }
    WriteBytes("voklog.txt", log);
}

void FormsFixture::AddUnlogged(const std::function<void()>& act) {
    WhileOpen(Form1().AddUnlogged, act);
}

void FormsFixture::ViewLog(const std::function<void()>& act) {
    WhileOpen(Form1().ViewLog, act);
}

// The hook captures act by reference, so it is only valid during click(). It is cleared afterwards
// so a later modal dialog cannot reach act. The dialog is made active first, so act finds it as
// the active window.
void FormsFixture::WhileOpen(QPushButton* opener, const std::function<void()>& act) {
    platform.WhileModal = [&act](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        act();
    };
    opener->click();
    platform.WhileModal = nullptr;
}

} // namespace vok::ui::testing
