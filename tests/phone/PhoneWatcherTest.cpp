// SPDX-License-Identifier: GPL-3.0-or-later
// The phone stack's watcher against the stand-ins, on private buses (phone_buses.sh): what it
// tells its owner for scripted calls.
#include "desktop/PhoneWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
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
        methods_ += QString::fromUtf8(process_.readAllStandardError());
        std::set<std::string> methods;
        for (const QString& line : methods_.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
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
    QString methods_;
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

class PhoneWatcherTest : public ::testing::Test {
protected:
    // Watching begins; what the owner is told is noted, a word each.
    void Watch(bool countIncoming = true) {
        watcher_ = std::make_unique<PhoneWatcher>(
            PhoneCallEvents{
                [this](PhoneSource s) { Note(std::string("start:") + NameOf(s)); },
                [this] { Note("stop"); },
                [this](PhoneSource s) { Note(std::string("lost:") + NameOf(s)); },
                [this](PhoneSource s) { Note(std::string("unrecognised:") + NameOf(s)); }},
            [](const std::function<void()>& handler) { handler(); });
        watcher_->CountIncoming(countIncoming);
        watcher_->Begin();
    }
    // The stand-ins are gone by now (they live in the test's body): the buses' notices of
    // their going reach this test's watcher, not the next one's. A call answered on each bus
    // comes after every notice sent before it.
    void TearDown() override {
        for (QDBusConnection bus : {QDBusConnection::systemBus(), QDBusConnection::sessionBus()}) {
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
        }
        QCoreApplication::processEvents();
        watcher_.reset();
    }

    void Note(const std::string& word) { told_ += (told_.empty() ? "" : " ") + word; }

    // Runs the event loop until the owner has been told this much, and says what it was told.
    std::string ToldOnceThere(const std::string& expected) {
        const QDeadlineTimer deadline(WaitMs);
        while (told_.size() < expected.size() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // Anything said meanwhile is in too.
        QCoreApplication::processEvents();
        return told_;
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

TEST_F(PhoneWatcherTest, AnAnsweredOutgoingCallIsTimedUntilItEnds) {
    auto modem = ModemManager();
    Watch();
    const QString call = modem->Add(QStringLiteral("out dialing"));
    modem->Tell(QStringLiteral("state ") + call + QStringLiteral(" ringing-out"));
    modem->Tell(QStringLiteral("state ") + call + QStringLiteral(" active"));
    EXPECT_EQ(ToldOnceThere("start:modem"), "start:modem");
    modem->Tell(QStringLiteral("state ") + call + QStringLiteral(" terminated"));
    EXPECT_EQ(ToldOnceThere("start:modem stop"), "start:modem stop");
    modem->Tell(QStringLiteral("delete ") + call);
    EXPECT_EQ(ToldOnceThere("start:modem stop"), "start:modem stop");
    ExpectOnlyReads(*modem);
}

// Calls that give nothing, then an answered outgoing one: the owner hears of that one alone.
TEST_F(PhoneWatcherTest, RefusedBusyAndUncountedIncomingCallsGiveNothing) {
    auto modem = ModemManager();
    Watch(false);
    const QString refused = modem->Add(QStringLiteral("out dialing"));
    modem->Tell(QStringLiteral("state ") + refused + QStringLiteral(" ringing-out"));
    modem->Tell(QStringLiteral("state ") + refused + QStringLiteral(" terminated"));
    modem->Tell(QStringLiteral("delete ") + refused);
    const QString busy = modem->Add(QStringLiteral("out dialing"));
    modem->Tell(QStringLiteral("delete ") + busy);
    const QString incoming = modem->Add(QStringLiteral("in ringing-in"));
    modem->Tell(QStringLiteral("state ") + incoming + QStringLiteral(" active"));
    modem->Tell(QStringLiteral("delete ") + incoming);
    const QString answered = modem->Add(QStringLiteral("out active"));
    EXPECT_EQ(ToldOnceThere("start:modem"), "start:modem");
    modem->Tell(QStringLiteral("delete ") + answered);
    EXPECT_EQ(ToldOnceThere("start:modem stop"), "start:modem stop");
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, AWaitingCallDuringAnActiveOneIsOneTiming) {
    auto modem = ModemManager();
    Watch();
    const QString first = modem->Add(QStringLiteral("out active"));
    EXPECT_EQ(ToldOnceThere("start:modem"), "start:modem");
    const QString second = modem->Add(QStringLiteral("in waiting"));
    modem->Tell(QStringLiteral("state ") + first + QStringLiteral(" held"));
    modem->Tell(QStringLiteral("state ") + second + QStringLiteral(" active"));
    modem->Tell(QStringLiteral("delete ") + first);
    modem->Tell(QStringLiteral("state ") + second + QStringLiteral(" terminated"));
    EXPECT_EQ(ToldOnceThere("start:modem stop"), "start:modem stop");
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, AServiceKilledDuringACallAndBackWithoutItStopsTheTiming) {
    auto modem = ModemManager();
    Watch();
    modem->Add(QStringLiteral("out active"));
    EXPECT_EQ(ToldOnceThere("start:modem"), "start:modem");
    modem->Crash();
    EXPECT_EQ(ToldOnceThere("start:modem lost:modem"), "start:modem lost:modem");
    auto again = ModemManager();
    EXPECT_EQ(ToldOnceThere("start:modem lost:modem stop"), "start:modem lost:modem stop");
    // Watched again: its next call is timed.
    again->Add(QStringLiteral("out active"));
    EXPECT_EQ(ToldOnceThere("start:modem lost:modem stop start:modem"),
              "start:modem lost:modem stop start:modem");
    ExpectOnlyReads(*again);
}

TEST_F(PhoneWatcherTest, ACallActiveWhenWatchingBeginsIsTimedFromThen) {
    auto modem = ModemManager({QStringLiteral("--call"), QStringLiteral("out:active")});
    Watch();
    EXPECT_EQ(ToldOnceThere("start:modem"), "start:modem");
    modem->Tell(QStringLiteral("delete 0"));
    EXPECT_EQ(ToldOnceThere("start:modem stop"), "start:modem stop");
    ExpectOnlyReads(*modem);
}

TEST_F(PhoneWatcherTest, AServiceStartedAfterWatchingBeganIsWatched) {
    Watch();
    auto calls = GnomeCalls({QStringLiteral("--call"), QStringLiteral("out:active:sip")});
    EXPECT_EQ(ToldOnceThere("start:calls"), "start:calls");
    auto modem = ModemManager();
    calls->Tell(QStringLiteral("delete 1"));
    EXPECT_EQ(ToldOnceThere("start:calls stop"), "start:calls stop");
    modem->Add(QStringLiteral("out active"));
    EXPECT_EQ(ToldOnceThere("start:calls stop start:modem"), "start:calls stop start:modem");
    ExpectOnlyReads(*calls);
}

TEST_F(PhoneWatcherTest, ACellularCallSeenThroughBothSourcesIsOne) {
    auto modem = ModemManager();
    auto calls = GnomeCalls();
    Watch();
    // Each source's own call first, so that both have been listed: a cellular call of
    // ModemManager's, and an internet call of GNOME Calls'.
    const QString alone = modem->Add(QStringLiteral("out active"));
    EXPECT_EQ(ToldOnceThere("start:modem"), "start:modem");
    modem->Tell(QStringLiteral("delete ") + alone);
    EXPECT_EQ(ToldOnceThere("start:modem stop"), "start:modem stop");
    const QString sip = calls->Add(QStringLiteral("out active sip"));
    EXPECT_EQ(ToldOnceThere("start:modem stop start:calls"), "start:modem stop start:calls");
    calls->Tell(QStringLiteral("delete ") + sip);
    EXPECT_EQ(ToldOnceThere("start:modem stop start:calls stop"),
              "start:modem stop start:calls stop");
    // The same cellular call, answered in GNOME Calls first, then in ModemManager: one
    // timing, ModemManager's, until ModemManager's call ends.
    const QString modemCall = modem->Add(QStringLiteral("out dialing"));
    const QString copy = calls->Add(QStringLiteral("out dialing tel"));
    calls->Tell(QStringLiteral("state ") + copy + QStringLiteral(" active"));
    modem->Tell(QStringLiteral("state ") + modemCall + QStringLiteral(" active"));
    const std::string both = "start:modem stop start:calls stop start:modem";
    EXPECT_EQ(ToldOnceThere(both), both);
    calls->Tell(QStringLiteral("state ") + copy + QStringLiteral(" disconnected"));
    calls->Tell(QStringLiteral("delete ") + copy);
    modem->Tell(QStringLiteral("state ") + modemCall + QStringLiteral(" terminated"));
    EXPECT_EQ(ToldOnceThere(both + " stop"), both + " stop");
    ExpectOnlyReads(*modem);
    ExpectOnlyReads(*calls);
}

TEST_F(PhoneWatcherTest, AGnomeCallsReleaseNotKnownIsLeftOffAndSaidOnce) {
    auto modem = ModemManager();
    auto calls = GnomeCalls({QStringLiteral("--release"), QStringLiteral("later")});
    Watch();
    calls->Add(QStringLiteral("out active sip"));
    calls->Add(QStringLiteral("out active sip"));
    EXPECT_EQ(ToldOnceThere("unrecognised:calls"), "unrecognised:calls");
    // ModemManager goes on being watched; nothing more of GNOME Calls is heard.
    modem->Add(QStringLiteral("out active"));
    EXPECT_EQ(ToldOnceThere("unrecognised:calls start:modem"), "unrecognised:calls start:modem");
}

} // namespace
} // namespace vok::ui

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
