// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a program timing a call in the working folder.
// Usage: call_lock_holder <elapsedMs> <Evening|Daytime> [running|stopped]
//   takes the call's lock, writes the record of a call started elapsedMs ago on the boot-time
//   clock (or stopped at elapsedMs, its entry being offered) under the plan beside the log, as
//   Start reads it, prints "held", and keeps the lock until its standard input ends.
// Usage: call_lock_holder --calls <count>
//   times count calls one after another as fast as it can, each as Stop answered Yes leaves
//   it: call i starts at 10:00:00 plus i seconds, is stopped at 3 s (2 Daytime units) and
//   logged; prints "done" at the end.
#include "core/BootClock.h"
#include "core/CallLock.h"
#include "core/CallRecord.h"
#include "core/DataFiles.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"
#include "core/Plan.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const vok::DataFiles Files; // the working folder's, as the program's
const std::string RecordPath = Files.CallRecordPath();
const std::string LockPath = Files.CallLockPath();

vok::CallRecord CallStartedAt(std::int64_t secondsAfterTen, vok::Band band,
                              std::int64_t elapsedMs) {
    const std::int64_t ms = 10 * vok::MsPerHour + secondsAfterTen * vok::MsPerSecond;
    std::string startTime = vok::IsoDateTimeText(vok::DateTime::FromParts({2026, 12, 14}, ms));
    return {vok::DateTime::FromParts({2026, 12, 14}, ms),
            "Mon",
            "14/12/26",
            startTime.substr(11),
            band,
            vok::BootClockNowMs() - elapsedMs,
            0};
}

int TimeCalls(int count) {
    for (int i = 0; i < count; ++i) {
        vok::CallLock lock;
        if (!lock.TryAcquire(LockPath)) {
            std::cerr << "the lock is held already\n";
            return 1;
        }
        vok::CallRecord record = CallStartedAt(i, vok::Band::Daytime, 3000);
        vok::WriteCallRecord(RecordPath, record);
        record.State = vok::CallState::Stopped;
        record.ElapsedMs = 3000;
        vok::WriteCallRecord(RecordPath, record);
        const std::string entry =
            vok::TimedEntry("2", record.Day, record.Date, record.StartTime, "00:00:03");
        vok::LogCallEntry(RecordPath, record, Files.LogPath(), entry);
        vok::RemoveCallRecord(RecordPath);
        lock.Release();
    }
    std::cout << "done" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--calls") {
        return TimeCalls(std::stoi(argv[2]));
    }
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: call_lock_holder <elapsedMs> <Evening|Daytime> [running|stopped]\n"
                     "       call_lock_holder --calls <count>\n";
        return 2;
    }
    const std::int64_t elapsedMs = std::stoll(argv[1]);
    vok::CallRecord record = CallStartedAt(
        0, std::string(argv[2]) == "Evening" ? vok::Band::Evening : vok::Band::Daytime, elapsedMs);
    record.CallPlan = vok::ReadPlanFile(Files.PlanPath());
    if (argc == 4 && std::string(argv[3]) == "stopped") {
        record.State = vok::CallState::Stopped;
        record.ElapsedMs = elapsedMs;
    }
    vok::WriteCallRecord(RecordPath, record);
    vok::CallLock lock;
    if (!lock.TryAcquire(LockPath)) {
        std::cerr << "the lock is held already\n";
        return 1;
    }
    std::cout << "held" << std::endl;
    while (std::getchar() != EOF) {
    }
    return 0;
}
