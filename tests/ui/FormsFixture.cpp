#include "tests/ui/FormsFixture.h"

#include <QApplication>
#include <QPushButton>
#include <fstream>
#include <random>
#include <sstream>

namespace vok::ui::testing {

FormsFixture::FormsFixture() : previousFolder_(std::filesystem::current_path()) {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("voktimer-ui-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    SetClock({2026, 12, 15}, 10, 40);
}

FormsFixture::~FormsFixture() {
    forms_.reset();
    std::filesystem::current_path(previousFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void FormsFixture::StartProgram() {
    forms_ = std::make_unique<VokForms>(platform);
    forms_->Form1.show();
}

void FormsFixture::SetClock(const CivilDate& date, int hours, int minutes, int seconds, int ms) {
    platform.Now = DateTime::FromParts(date, hours * MsPerHour + minutes * MsPerMinute +
                                                 seconds * MsPerSecond + ms);
}

void FormsFixture::AddUnlogged(const std::function<void()>& act) {
    platform.WhileModal = [&act](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        act();
    };
    Form1().AddUnlogged->click();
    platform.WhileModal = nullptr;
}

void FormsFixture::Fire(QTimer* timer) {
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

void FormsFixture::WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string FormsFixture::ReadFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void FormsFixture::WriteLogWithUnits(std::initializer_list<int> units) {
    std::string log = Header + "\r\n";
    for (const int figure : units) {
        log += std::to_string(figure) + "     Mon   14/12/26   10:00:00   00:01:00\r\n";
    }
    WriteFile("voklog.txt", log);
}

} // namespace vok::ui::testing
