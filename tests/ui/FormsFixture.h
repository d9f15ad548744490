// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/core/TestSupport.h"
#include "tests/ui/BuiltModule.h"
#include "tests/ui/ScriptedPlatform.h"
#include "windows/VokForms.h"
#include "windows/WindowSettings.h"

#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class QPushButton;
class QWidget;

QT_BEGIN_NAMESPACE
// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vok::ui::testing {

using test::Header;
using test::ReadBytes;
using test::WriteBytes;

// The text of the box that offers an entry for the log.
inline QString ConfirmText(const QString& entry) {
    return QStringLiteral("Write this entry to log file?\r\n\r\n") +
           QString::fromStdString(Header) + QStringLiteral("\r\n") + entry;
}

// Text laid out in columns lines up in the editor: it shows the desktop's fixed-width font, in
// which a narrow and a wide letter take the same room, while the control beside it keeps the
// window's own font.
void ExpectColumnsLineUp(const QWidget& editor, const QWidget& beside);

// The windows in a fresh working folder, on a scripted platform set to
// Tuesday 15 December 2026, 10:40.
class FormsFixture : public ::testing::Test {
protected:
    FormsFixture();
    ~FormsFixture() override;

    // Creates the windows (and shows the main window, which runs its start-up).
    void StartProgram();
    // The two halves of StartProgram, for what must follow the window from its first tally.
    void MakeWindows();
    void ShowMainWindow();
    void SetClock(const CivilDate& date, int hours, int minutes, int seconds = 0, int ms = 0);

    // The log holding the header and one line per given units figure.
    static void WriteLogWithUnits(std::initializer_list<int> units);

    // Fires a timer as the event loop would, through its connection.
    static void Fire(QTimer* timer);
    void Tick() { Fire(Form1().Timer1); }

    // Open the add unlogged call dialog or the call log window from the main window's button;
    // act runs while it is open and active, as the user, and the window is closed after.
    void AddUnlogged(const std::function<void()>& act);
    void ViewLog(const std::function<void()>& act);

    VokForms& Forms() { return *forms_; }
    CallSession& Session() { return forms_->Session; }
    TForm1& Form1() { return forms_->Form1; }
    TForm2& Form2() { return forms_->Form2; }
    TForm3& Form3() { return forms_->Form3; }
    TForm4& Form4() { return forms_->Form4; }
    TForm5& Form5() { return forms_->Form5; }

    ScriptedPlatform platform;
    // The chart module: the one this build made, unless a test names another file.
    WindowSettings settings{BuiltModule(VOK_TEST_CHART_MODULE)};

private:
    void WhileOpen(QPushButton* opener, const std::function<void()>& act);

    test::TempFolder folder_;
    std::filesystem::path previousFolder_;
    std::unique_ptr<VokForms> forms_;
};

} // namespace vok::ui::testing
