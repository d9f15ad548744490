// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a program timing a call in the working folder: writes the record of a call
// started elapsedMs ago on the boot-time clock, takes the call's lock, prints "held", and keeps
// the lock until its standard input ends.
// Usage: call_lock_holder <elapsedMs> <Evening|Daytime>
#include "core/CallLock.h"
#include "core/CallRecord.h"
#include "core/BootClock.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: call_lock_holder <elapsedMs> <Evening|Daytime>\n";
        return 2;
    }
    const vok::CallRecord record{vok::DateTime::FromParts({2026, 12, 14}, 10 * vok::MsPerHour),
                                 "Mon",
                                 "14/12/26",
                                 "10:00:00",
                                 std::string(argv[2]) == "Evening" ? vok::Band::Evening
                                                                   : vok::Band::Daytime,
                                 vok::BootClockNowMs() - std::stoll(argv[1]),
                                 0};
    vok::WriteCallRecord(std::string(vok::CallRecordFileName), record);
    vok::CallLock lock;
    if (!lock.TryAcquire(std::string(vok::CallLockFileName))) {
        std::cerr << "the lock is held already\n";
        return 1;
    }
    std::cout << "held" << std::endl;
    while (std::getchar() != EOF) {
    }
    return 0;
}
