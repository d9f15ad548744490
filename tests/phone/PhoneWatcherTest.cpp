// SPDX-License-Identifier: GPL-3.0-or-later
// The phone stack's watcher against the stand-ins, on private buses (phone_buses.sh): what it
// tells its owner for scripted calls.
#include "desktop/PhoneWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace vok::ui {
namespace {

constexpr int WaitMs = 15000;
// Rounds of questions and answers until the watcher has taken in all that was sent: a service
// coming is heard of, then listed three deep.
constexpr int Rounds = 8;
const QString ModemManagerService = QStringLiteral("org.freedesktop.ModemManager1");
const QString GnomeCallsService = QStringLiteral("org.gnome.Calls");

// A stand-in service in a process of its own, scripted through its standard input.
class StandIn {
public:
    StandIn(const char* script, const QStringList& arguments) {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments(QStringList{QStringLiteral(VOK_SOURCE_DIR "/tests/phone/") +
                                          QString::fromUtf8(script)} +
                              arguments);
        process_.start();
        process_.waitForStarted(WaitMs);
        const QString ready = Line();
        if (ready != QStringLiteral("ready")) {
            ADD_FAILURE() << script << " did not start: " << ready.toStdString() << " "
                          << process_.readAllStandardError().toStdString();
        }
    }
    ~StandIn() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(WaitMs);
        }
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // One command; its answer ("call N", "ok").
    QString Tell(const QString& command) {
        process_.write((command + QStringLiteral("\n")).toUtf8());
        return Line();
    }
    QString Add(const QString& call) {
        const QString answer = Tell(QStringLiteral("add ") + call);
        EXPECT_TRUE(answer.startsWith(QStringLiteral("call "))) << answer.toStdString();
        return answer.mid(5);
    }
    // Ends at once, as in a crash.
    void Crash() {
        process_.write("quit\n");
        process_.waitForFinished(WaitMs);
    }
    // The methods its clients called.
    std::set<std::string> MethodsCalled() {
        std::set<std::string> methods;
        const QString said = QString::fromUtf8(process_.readAllStandardError());
        for (const QString& line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("method "))) {
                methods.insert(line.mid(7).toStdString());
            }
        }
        return methods;
    }

private:
    QString Line() {
        const QDeadlineTimer deadline(WaitMs);
        while (!process_.canReadLine() && !deadline.hasExpired() &&
               process_.state() == QProcess::Running) {
            process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
};

std::unique_ptr<StandIn> ModemManager(const QStringList& arguments = {}) {
    return std::make_unique<StandIn>("modem_manager.py", arguments);
}
std::unique_ptr<StandIn> GnomeCalls(const QStringList& arguments = {}) {
    return std::make_unique<StandIn>("gnome_calls.py", arguments);
}

const char* NameOf(PhoneSource source) {
    return source == PhoneSource::Modem ? "modem" : "calls";
}

// Asks a name on the bus and waits for the answer: it comes after all that name sent before.
void Ping(const QDBusConnection& bus, const QString& service) {
    QDBusMessage ping = QDBusMessage::createMethodCall(service, QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping"));
    ping.setAutoStartService(false);
    bus.call(ping, QDBus::Block, WaitMs);
}

class PhoneWatcherTest : public ::testing::Test {
protected:
    // Watching begins; what the owner is told is noted, a word each.
    void Watch(bool countIncoming = true) {
        watcher_ = std::make_unique<PhoneWatcher>(
            PhoneCallEvents{[this](PhoneSource s) { Note(std::string("start:") + NameOf(s)); },
                            [this] { Note("stop"); },
                            [this](PhoneSource s) { Note(std::string("lost:") + NameOf(s)); },
                            [this](PhoneSource s, bool stillTimed) {
                                Note(std::string("unrecognised:") + NameOf(s) +
                                     (stillTimed ? ",timed" : ""));
                            }},
            [](const std::function<void()>& handler) { handler(); });
        watcher_->CountIncoming(countIncoming);
        watcher_->Begin();
    }
    // A call added, and read by the watcher before anything else happens to it.
    QString Add(StandIn& standIn, const char* call) {
        const QString number = standIn.Add(QLatin1String(call));
        Told();
        return number;
    }
    void Note(const std::string& word) { told_ += (told_.empty() ? "" : " ") + word; }

    // What the owner has been told, once it has been told as much as expected (or the wait
    // is over) and the watcher has taken in all that the services and the buses sent so far.
    std::string Told(const std::string& expected = {}) {
        const QDeadlineTimer deadline(WaitMs);
        while (told_.size() < expected.size() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        Settle();
        return told_;
    }

    void ExpectTold(const std::string& expected) { EXPECT_EQ(Told(expected), expected); }

    // Each round waits for the answer to a ping of each bus and service (which comes after
    // what it sent before), then hands what came to the watcher, whose questions the next
    // round's answers follow.
    static void Settle() {
        const QDBusConnection system = QDBusConnection::systemBus();
        const QDBusConnection session = QDBusConnection::sessionBus();
        for (int round = 0; round < Rounds; ++round) {
            for (const QString& service :
                 {QStringLiteral("org.freedesktop.DBus"), ModemManagerService}) {
                Ping(system, service);
            }
            for (const QString& service :
                 {QStringLiteral("org.freedesktop.DBus"), GnomeCallsService}) {
                Ping(session, service);
            }
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
    }

    // The stand-ins are gone by now (they live in the test's body): the buses' notices of
    // their going reach this test's watcher, not the next one's.
    void TearDown() override {
        Told();
        watcher_.reset();
    }

    // The readers only read: they listed the service's objects, and called no method that
    // changes a call or a modem (properties are read through GDBus' own interface).
    static void ExpectOnlyReads(StandIn& standIn) {
        const std::set<std::string> methods = standIn.MethodsCalled();
        EXPECT_EQ(methods.count("GetManagedObjects"), 1U);
        for (const std::string& method : methods) {
            EXPECT_TRUE(method == "GetManagedObjects" || method == "ListCalls") << method;
        }
    }

    std::unique_ptr<PhoneWatcher> watcher_;
    std::string told_;
};

// Changes of a call, each taken in and checked before the next.
void Script(StandIn& standIn, const QString& call, std::initializer_list<const char*> states,
            const std::function<void()>& check) {
    for (const char* state : states) {
        standIn.Tell(QStringLiteral("state ") + call + QLatin1Char(' ') + QLatin1String(state));
        check();
    }
}

TEST_F(PhoneWatcherTest, AnAnsweredOutgoingCallIsTimedUntilItEnds) {
    auto modem = ModemManager();
    Watch();
    const QString call = Add(*modem, "out dialing");
    Script(*modem, call, {"ringing-out"}, [this] { ExpectTold(""); });
    modem->Tell(QStringLiteral("state ") + call + QStringLiteral(" active"));
    ExpectTold("start:modem");
    modem->Tell(QStringLiteral("state ") + call + QStringLiteral(" terminated"));
    ExpectTold("start:modem stop");
    modem->Tell(QStringLiteral("delete ") + call);
    ExpectTold("start:modem stop");
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, RefusedBusyAndUncountedIncomingCallsGiveNothing) {
    auto modem = ModemManager();
    Watch(false);
    const auto nothing = [this] { ExpectTold(""); };
    const QString refused = Add(*modem, "out dialing");
    Script(*modem, refused, {"ringing-out", "terminated"}, nothing);
    modem->Tell(QStringLiteral("delete ") + refused);
    const QString busy = Add(*modem, "out dialing");
    nothing();
    modem->Tell(QStringLiteral("delete ") + busy);
    const QString incoming = Add(*modem, "in ringing-in");
    Script(*modem, incoming, {"active", "held", "active"}, nothing);
    modem->Tell(QStringLiteral("delete ") + incoming);
    nothing();
    // An outgoing call is timed all the same.
    const QString answered = Add(*modem, "out active");
    ExpectTold("start:modem");
    modem->Tell(QStringLiteral("delete ") + answered);
    ExpectTold("start:modem stop");
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, AWaitingCallDuringAnActiveOneIsOneTiming) {
    auto modem = ModemManager();
    Watch();
    const QString first = Add(*modem, "out active");
    ExpectTold("start:modem");
    const QString second = Add(*modem, "in waiting");
    const auto stillOne = [this] { ExpectTold("start:modem"); };
    Script(*modem, first, {"held"}, stillOne);
    Script(*modem, second, {"active"}, stillOne);
    modem->Tell(QStringLiteral("delete ") + first);
    stillOne();
    modem->Tell(QStringLiteral("state ") + second + QStringLiteral(" terminated"));
    ExpectTold("start:modem stop");
    ExpectOnlyReads(*modem);
}

// Numbers ModemManager does not use, as a faulty or hostile service might send them: none is
// taken for a state, not even one whose low bits are active (4) or terminated (7).
TEST_F(PhoneWatcherTest, StatesNotKnownChangeNothing) {
    auto modem = ModemManager();
    Watch();
    const QString odd = Add(*modem, "out 260");
    Script(*modem, odd, {"-2147483644", "-1"}, [this] { ExpectTold(""); });
    const QString call = Add(*modem, "out active");
    Script(*modem, call, {"263", "65543", "-2147483641", "unknown"},
           [this] { ExpectTold("start:modem"); });
    modem->Tell(QStringLiteral("delete ") + call);
    ExpectTold("start:modem stop");
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, AServiceKilledDuringACallAndBackWithoutItStopsTheTiming) {
    auto modem = ModemManager();
    Watch();
    Add(*modem, "out active");
    ExpectTold("start:modem");
    modem->Crash();
    ExpectTold("start:modem lost:modem");
    auto again = ModemManager();
    ExpectTold("start:modem lost:modem stop");
    // Watched again: its next call is timed.
    Add(*again, "out active");
    ExpectTold("start:modem lost:modem stop start:modem");
    ExpectOnlyReads(*again);
}

TEST_F(PhoneWatcherTest, ACallActiveWhenWatchingBeginsIsTimedFromThen) {
    auto modem = ModemManager({QStringLiteral("--call"), QStringLiteral("out:active")});
    Watch();
    ExpectTold("start:modem");
    modem->Tell(QStringLiteral("delete 0"));
    ExpectTold("start:modem stop");
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, AServiceStartedAfterWatchingBeganIsWatched) {
    Watch();
    ExpectTold("");
    auto calls = GnomeCalls({QStringLiteral("--call"), QStringLiteral("out:active:sip")});
    ExpectTold("start:calls");
    calls->Tell(QStringLiteral("delete 1"));
    ExpectTold("start:calls stop");
    auto modem = ModemManager();
    Add(*modem, "out active");
    ExpectTold("start:calls stop start:modem");
    ExpectOnlyReads(*calls);
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, ACellularCallSeenThroughBothSourcesIsOne) {
    auto modem = ModemManager();
    auto calls = GnomeCalls();
    Watch();
    // An internet call is GNOME Calls' own.
    const QString sip = Add(*calls, "out active sip");
    ExpectTold("start:calls");
    calls->Tell(QStringLiteral("delete ") + sip);
    ExpectTold("start:calls stop");
    // The same cellular call, answered in GNOME Calls first, then in ModemManager: one
    // timing, ModemManager's, until ModemManager's call ends.
    const QString modemCall = Add(*modem, "out dialing");
    const QString copy = Add(*calls, "out dialing tel");
    Script(*calls, copy, {"active"}, [this] { ExpectTold("start:calls stop"); });
    Script(*modem, modemCall, {"active"}, [this] { ExpectTold("start:calls stop start:modem"); });
    Script(*calls, copy, {"disconnected"}, [this] { ExpectTold("start:calls stop start:modem"); });
    calls->Tell(QStringLiteral("delete ") + copy);
    modem->Tell(QStringLiteral("state ") + modemCall + QStringLiteral(" terminated"));
    ExpectTold("start:calls stop start:modem stop");
    ExpectOnlyReads(*modem);
    ExpectOnlyReads(*calls);
}

TEST_F(PhoneWatcherTest, AGnomeCallsReleaseNotKnownIsLeftOffAndSaidOnce) {
    auto modem = ModemManager();
    auto calls = GnomeCalls({QStringLiteral("--release"), QStringLiteral("later")});
    Watch();
    Add(*calls, "out active sip");
    Add(*calls, "out active sip");
    ExpectTold("unrecognised:calls");
    // ModemManager goes on being watched; nothing more of GNOME Calls is heard.
    Add(*modem, "out active");
    ExpectTold("unrecognised:calls start:modem");
}

} // namespace
} // namespace vok::ui

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
