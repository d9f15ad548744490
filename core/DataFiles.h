// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"

#include <string>
#include <string_view>

namespace vok {

// The names of the data folder's files, here alone.
inline constexpr std::string_view LogFileName = "voklog.txt";
inline constexpr std::string_view OldLogFileName = "voklog.old"; // the period the last reset closed
inline constexpr std::string_view HistoryFolderName = "history"; // every closed period
inline constexpr std::string_view CallRecordFileName = "voklog.call";    // the call being timed
inline constexpr std::string_view CallLockFileName = "voklog.call.lock"; // held while it is live
inline constexpr std::string_view PlanFileName = "vokplan.toml";
inline constexpr std::string_view StateFileName = "voktimer.state"; // the offers and notices
inline constexpr std::string_view ReadMeFileName = "ReadMe.txt";
// A closed period's copy in the history folder: the prefix, a day, maybe a copy number, the
// suffix.
inline constexpr std::string_view HistoryFilePrefix = "voklog-";
inline constexpr std::string_view HistoryFileSuffix = ".txt";

// A closed period's name in the history folder: "voklog-2026-12-31.txt"; a second period kept
// on the same day is "voklog-2026-12-31-2.txt", a third "-3", and so on.
std::string HistoryFileName(const CivilDate& day, int copy = 1);

// Every file of one data folder, named from its root. The program runs in its data folder (the
// launcher's choice, app/DataFolder), so its root is the working folder, "". A log that is a
// symbolic link is written through to its target, while its neighbours here (the old log, the
// history, the record, the plan) stay beside the link.
class DataFiles {
public:
    // The folder's files; "" is the working folder.
    explicit DataFiles(std::string_view folder = {});
    // The files of the folder the log at logPath lies in, whatever the log's own name.
    static DataFiles BesideLog(std::string_view logPath);

    // What every path begins with: "" or the folder and a slash.
    const std::string& Root() const { return root_; }
    std::string LogPath() const { return In(LogFileName); }
    std::string OldLogPath() const { return In(OldLogFileName); }
    std::string HistoryPath() const { return In(HistoryFolderName); }
    std::string CallRecordPath() const { return In(CallRecordFileName); }
    std::string CallLockPath() const { return In(CallLockFileName); }
    std::string PlanPath() const { return In(PlanFileName); }
    std::string StatePath() const { return In(StateFileName); }
    std::string ReadMePath() const { return In(ReadMeFileName); }

private:
    std::string In(std::string_view name) const { return root_ + std::string(name); }

    std::string root_;
};

} // namespace vok
