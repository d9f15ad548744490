#pragma once

#include "tests/ui/ScriptedPlatform.h"
#include "ui/VokForms.h"

#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

QT_BEGIN_NAMESPACE
// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vok::ui::testing {

inline const std::string Header = "Voks  Day    Date         Start     Duration";

// The four windows in a fresh working folder, on a scripted platform set to
// Tuesday 15 December 2026, 10:40.
class FormsFixture : public ::testing::Test {
protected:
    FormsFixture();
    ~FormsFixture() override;

    // Creates the windows (and shows the main window, which runs its start-up).
    void StartProgram();
    void SetClock(const CivilDate& date, int hours, int minutes, int seconds = 0, int ms = 0);

    static void WriteFile(const std::string& name, const std::string& bytes);
    static std::string ReadFile(const std::string& name);
    // The log holding the header and one line per given units figure.
    static void WriteLogWithUnits(std::initializer_list<int> units);

    // Opens the add unlogged call dialog as its button does, as the active window; act runs
    // while it is open, then it closes.
    void AddUnlogged(const std::function<void()>& act);

    // Fires a timer as the event loop would, through its connection.
    static void Fire(QTimer* timer);
    void Tick() { Fire(Form1().Timer1); }

    TForm1& Form1() { return forms_->Form1; }
    TForm2& Form2() { return forms_->Form2; }
    TForm3& Form3() { return forms_->Form3; }
    TForm4& Form4() { return forms_->Form4; }

    ScriptedPlatform platform;

private:
    std::filesystem::path previousFolder_;
    std::filesystem::path folder_;
    std::unique_ptr<VokForms> forms_;
};

} // namespace vok::ui::testing
