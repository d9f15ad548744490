// SPDX-License-Identifier: GPL-3.0-or-later
// voktimer: runs VokTimer in the user's data folder (see DataFolder.h), made when missing and
// given a copy of ReadMe.txt. The options that print and exit are answered here without
// starting the program, and without making or changing anything: a panel polls the status
// every second or two, so it must not load the windowing toolkit. VOKTIMER_PROGRAM and
// VOKTIMER_README name another program and read-me than the installed ones (scripts/run.sh
// points them into the build and source trees).
#include "app/DataFolder.h"
#include "app/InformationOptions.h"
#include "core/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Complain(const std::string& text) {
    std::fprintf(stderr, "voktimer: %s\n", text.c_str());
}

std::string EnvironmentOr(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : otherwise;
}

// The folder the launcher is installed in, links followed, so that the installed tree works
// under any prefix and through a link elsewhere on PATH.
std::string InstalledFolder() {
    std::vector<char> path(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), PATH_MAX);
    if (length <= 0) {
        return ".";
    }
    std::string self(path.data(), static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

int RunStatusIn(const std::string& folder, vok::app::InformationOption option) {
    // Only looks: a folder that is not there holds no log.
    if (::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "%s\n", vok::ErrorReportText(vok::FileErrorText(errno)).c_str());
        return 1;
    }
    return vok::app::RunInformationOption(option);
}

} // namespace

int main(int argc, char* argv[]) {
    using vok::app::InformationOption;
    const InformationOption option = vok::app::InformationOptionOf(argc, argv);
    if (option == InformationOption::Help || option == InformationOption::Version) {
        return vok::app::RunInformationOption(option);
    }
    const auto folder = vok::app::DataFolderPath(std::getenv("VOKTIMER_DIR"),
                                                 std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) {
        Complain("HOME is not set, so there is no data folder (set VOKTIMER_DIR)");
        return 1;
    }
    if (option != InformationOption::None) {
        return RunStatusIn(*folder, option);
    }

    const std::string here = InstalledFolder();
    const std::string program =
        EnvironmentOr("VOKTIMER_PROGRAM", here + "/" VOK_LAUNCHER_TO_PROGRAM);
    const std::string readMe = EnvironmentOr("VOKTIMER_README", here + "/" VOK_LAUNCHER_TO_README);
    if (const auto reason = vok::app::MakeDataFolder(*folder)) {
        Complain("cannot make the data folder " + *folder + ": " + *reason);
        return 1;
    }
    // Without the read-me only the help text is missing, so the program is started all the same.
    if (!vok::app::SeedReadMe(readMe, *folder)) {
        Complain("could not copy " + readMe + " to " + *folder + "; the help window will say so");
    }
    if (::chdir(folder->c_str()) != 0) {
        Complain("cannot enter the data folder " + *folder + ": " + std::strerror(errno));
        return 1;
    }
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    arguments.insert(arguments.end(), argv + (argc > 0 ? 1 : 0), argv + argc);
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    Complain("cannot start " + program + ": " + std::strerror(errno));
    return 127;
}
