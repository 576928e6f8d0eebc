// The link procedures on a scripted meter in virtual time.
#include "meter/LinkProcedures.h"
#include "MeterTestData.h"
#include "ScriptedPrompter.h"
#include "TaskRun.h"
#include "meter/CommunicationLink.h"
#include "meter/EntryLink.h"
#include "meter/Telegrams.h"
#include "serial/FakePort.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

using namespace fx;
using namespace fx::meter;
using fx::serial::FakePort;
using fx::test::exampleBlock;
using fx::test::finish;
using fx::test::telegram;

namespace {

// Scripted replies for the whole file. kMN is built from kModelName, so the reply that
// identification accepts follows that constant.
const QByteArray kCV = telegram("CV");
const QByteArray kMN = telegram("MN" + kModelName);

// The clock is declared before the port because the port is constructed on it. The derived
// fixtures add their link after these members, so the references it takes are to objects already
// built.
class Link : public ::testing::Test {
protected:
    // Tests that expect nothing to be stored look for RecCount -1, which is the value this reset
    // leaves.
    void SetUp() override { tv.reset(); }
    // The times at which a command was written.
    QList<qint64> times(const QByteArray& cmd) const {
        // The whole write is compared, so a command sent together with other bytes would not be
        // listed.
        QList<qint64> out;
        for (const auto& w : port.writes())
            if (w.bytes == cmd) out << w.atMs;
        return out;
    }
    VirtualClock clock;
    FakePort port{clock};
    test::ScriptedPrompter prompter;
    TrialValues tv;
    PortConfig cfg{3, false, {}};
};

TEST_F(Link, OpenMeterPortTakesPortAndBaudFromTheStation) {
    // Port number 3 gives /dev/ttyS2, one lower, at 4800 baud. With the flag set, the path
    // replaces the number and the speed becomes 9600.
    struct Case {
        PortConfig cfg;
        const char* device;
        const char* settings;
    } const cases[] = {
        {{3, false, {}}, "/dev/ttyS2", "4800,N,8,1"},
        {{1, true, u"/tmp/meter.pty"_s}, "/tmp/meter.pty", "9600,N,8,1"},
    };
    for (const Case& c : cases) {
        FakePort p{clock};
        EXPECT_TRUE(OpenMeterPort(p, c.cfg, prompter));
        EXPECT_TRUE(p.portOpen());
        EXPECT_EQ(p.openedDevice(), QLatin1String(c.device));
        EXPECT_EQ(p.openedSettings(), QLatin1String(c.settings));
        EXPECT_EQ(p.rThreshold(), 2);
        EXPECT_TRUE(p.rtsEnable());
        EXPECT_FALSE(p.dtrEnable());
    }
    // The error here is an invalid port, yet the message is the fixed "Port Already open":
    // OpenMeterPort does not pass the port's own text on. check_commport, tested next, does.
    port.failNextOpen({serial::kInvalidPort, u"No such file or directory"_s});
    prompter.expectMessage(u"Port Already open"_s);
    EXPECT_FALSE(OpenMeterPort(port, cfg, prompter));
    EXPECT_FALSE(port.portOpen());
}

TEST_F(Link, CheckCommportReportsPortErrorsWithTheFrame) {
    EntryLink link(port, clock, prompter, tv, cfg);
    QSignalSpy frame(&link, &EntryLink::portInUseFrameVisible);

    port.failNextOpen({serial::kPortInUse, u"Permission error while locking the device"_s});
    EXPECT_EQ(finish(clock, link.check_commport()), false); // in use: the frame only

    port.failNextOpen({serial::kInvalidPort, u"No such file or directory"_s});
    prompter.expectMessage(u"No such file or directory"_s);
    EXPECT_EQ(finish(clock, link.check_commport()), false);

    port.failNextOpen({serial::kOpenFailed, u"Input/output error"_s});
    prompter.expectMessage(u"Input/output error"_s);
    EXPECT_EQ(finish(clock, link.check_commport()), false); // never reported as open

    // One signal for each of the three failed calls, all with true. The frame therefore appears
    // for other errors too, not just for a port in use.
    ASSERT_EQ(frame.size(), 3);
    for (const auto& args : frame)
        EXPECT_TRUE(args[0].toBool());
    // The keep-alive belongs to a successful open. After a failure no timer runs and nothing was
    // written.
    EXPECT_FALSE(link.keepAliveActive());
    EXPECT_TRUE(port.writes().isEmpty());
}

TEST_F(Link, CheckCommportOpensStartsTheKeepAliveAndShowsTheMessage) {
    EntryLink link(port, clock, prompter, tv, cfg);
    QSignalSpy frame(&link, &EntryLink::portInUseFrameVisible);
    QSignalSpy messageFrame(&link, &EntryLink::messageFrameVisible);
    prompter.expectMessage(u"Start the test in Fumetrix"_s);

    EXPECT_EQ(finish(clock, link.check_commport()), true);
    // Threshold 0 switches the receive events off, so replies stay in the buffer for the handshake
    // that follows.
    EXPECT_EQ(port.rThreshold(), 0);
    ASSERT_EQ(frame.size(), 1);
    EXPECT_FALSE(frame[0][0].toBool());
    ASSERT_EQ(messageFrame.size(), 1);
    EXPECT_EQ(link.message(), EntryLink::kChecking);
    EXPECT_EQ(prompter.shown().at(0).icon, PromptIcon::Information);

    // The first "QCC" goes out one full second after the open, not at once: three seconds give
    // exactly three.
    clock.advance(3000);
    EXPECT_EQ(times("QCC"), (QList<qint64>{1000, 2000, 3000}));

    // Already open (Reconnect after a silent meter): nothing is shown again.
    port.setRThreshold(10);
    // The threshold was moved to 10 just before, so the 0 below shows that the call sets it again
    // even on an open port.
    EXPECT_EQ(finish(clock, link.check_commport()), true);
    EXPECT_EQ(port.rThreshold(), 0);
    EXPECT_EQ(prompter.shown().size(), 1u);
}

TEST_F(Link, HandshakeSucceedsOnTheThirdAttemptAndStopsTheKeepAlive) {
    EntryLink link(port, clock, prompter, tv, cfg);
    prompter.expectMessage(u"Start the test in Fumetrix"_s);
    ASSERT_EQ(finish(clock, link.check_commport()), true);
    // The answer comes 50 ms after the command, from the second "QCV" on. The first attempt only
    // listens, the second sends an unanswered "QCV", the third gets the reply: three attempts, two
    // commands.
    port.reply("QCV", kCV, 50, 2); // the meter stays silent to "QCC" and the first "QCV"
    qint64 answeredAt = -1;
    bool keepAliveAtAnswer = true;
    // The state is sampled while the message changes. Looking after the task has ended could not
    // tell whether the keep-alive stopped before or after the screen reported the connection.
    QObject::connect(&link, &EntryLink::messageChanged, [&](const QString& text) {
        if (text != EntryLink::kEstablished) return;
        answeredAt = clock.tickMs();
        keepAliveAtAnswer = link.keepAliveActive();
    });

    EXPECT_EQ(finish(clock, link.CheckCommunication()), true);
    EXPECT_EQ(port.count("QCV"), 2);
    // The start values -1 and true make both checks fail if the message never came.
    EXPECT_GT(answeredAt, 0);
    EXPECT_FALSE(keepAliveAtAnswer);
    EXPECT_FALSE(port.count("QCC") == 0);
    const int qccBefore = port.count("QCC");
    // A keep-alive still running would add five "QCC" in this time.
    clock.advance(5000);
    EXPECT_EQ(port.count("QCC"), qccBefore);
    EXPECT_EQ(link.message(), EntryLink::kEstablished);
}

TEST_F(Link, HandshakeAnswersToTheKeepAliveCount) {
    // The first attempt only listens: a meter that answers the keep-alive is found without a "QCV".
    EntryLink link(port, clock, prompter, tv, cfg);
    prompter.expectMessage(u"Start the test in Fumetrix"_s);
    ASSERT_EQ(finish(clock, link.check_commport()), true);
    // The reply is "CC", not "CV": the handshake accepts an answer to the keep-alive as proof of a
    // meter.
    port.reply("QCC", telegram("CC"));
    EXPECT_EQ(finish(clock, link.CheckCommunication()), true);
    EXPECT_EQ(port.count("QCV"), 0);
}

TEST_F(Link, HandshakeEndsWithoutAnswerOrOnEsc) {
    {
        ASSERT_TRUE(OpenMeterPort(port, cfg, prompter));
        // OpenMeterPort leaves the threshold at 2. Setting 0 gives the state in which
        // check_commport hands the port over, but without a keep-alive, so "QCV" is the only
        // command that could be answered.
        port.setRThreshold(0);
        EntryLink link(port, clock, prompter, tv, cfg);
        const qint64 start = clock.tickMs();
        EXPECT_EQ(finish(clock, link.CheckCommunication()), false);
        // The first attempt sends nothing, so nine commands stand for ten attempts. Together they
        // take 24 s, 2400 ms on average.
        EXPECT_EQ(port.count("QCV"), 9);
        EXPECT_EQ(clock.tickMs() - start, 24000);
    }
    port.clearWrites();
    EntryLink link(port, clock, prompter, tv, cfg);
    // ESC comes while the first attempt is still listening, which is why the count of "QCV" stays
    // at zero.
    clock.singleShot(1000, nullptr, [&] { link.setEscRequested(1); });
    port.reply("QCV", kCV, 50, 1); // would answer, but no "QCV" goes out after ESC
    EXPECT_EQ(finish(clock, link.CheckCommunication()), false);
    EXPECT_EQ(port.count("QCV"), 0);
}

TEST_F(Link, IdentifyMeterTable) {
    // A reply is looked for every 300 ms. A wrong name of full length is read at the first look,
    // so its attempts are short: 4 × 300 + 1000 + 300 = 2500 ms. The short name makes 12
    // characters with its frame and is not read, so all five attempts run out: 4 × 900 + 1000 +
    // 900 = 5500 ms.
    struct Case {
        const char* name;
        QByteArray first, later; // reply to the first "QMN", and to the others
        int result, tries;
        qint64 elapsedMs; // each attempt polls 3 × 300 ms at most; the last one waits 1000 ms first
    } const cases[] = {
        {"model name", kMN, kMN, 1, 1, 300},
        {"wrong name", telegram("MNFUMETRIXSX"), telegram("MNFUMETRIXSX"), 0, 5, 4 * 300 + 1000 + 300},
        {"short name", telegram("MNFUMETRIX"), telegram("MNFUMETRIX"), 0, 5, 5500},
        // 13 characters are not read; the next attempt throws them away before asking again.
        {"13 characters", telegram("MNFUMETRIXS"), kMN, 1, 2, 900 + 300},
        {"silent, then answers", {}, kMN, 1, 2, 900 + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort p{clock};
        ASSERT_TRUE(OpenMeterPort(p, cfg, prompter));
        // The last argument limits this rule to the first "QMN"; the next rule takes over from the
        // second. An empty first reply sets no rule, which makes the meter silent.
        if (!c.first.isEmpty()) p.reply("QMN", c.first, 50, 1, 1);
        p.reply("QMN", c.later, 50, 2);
        const qint64 start = clock.tickMs();
        EXPECT_EQ(finish(clock, IdentifyMeter(p, clock)), c.result == 1);
        EXPECT_EQ(p.count("QMN"), c.tries);
        // The threshold is 2 whether or not the name matched, so the caller has to go by the
        // result and not by the port's state.
        EXPECT_EQ(p.rThreshold(), 2);
        EXPECT_EQ(clock.tickMs() - start, c.elapsedMs);
    }
}

// The task is taken by value and so lives in this coroutine's frame: destroying the outer task
// destroys the inner one with it. The count rises only if the awaited task ran to its end and
// resumed this one.
Task<> thenCount(Task<bool> t, int* steps) {
    co_await t;
    ++*steps;
}
Task<> thenCount(Task<> t, int* steps) {
    co_await t;
    ++*steps;
}

TEST(LinkProceduresGone, NoStepRunsAfterTheirOwnerWentInsideAWait) {
    // A screen closed (ESC) inside a wait takes its port and its tasks with it: no later step runs, and
    // the waits' timers go with the tasks.
    VirtualClock clock;
    TrialValues tv;
    test::ScriptedPrompter prompter;
    const PortConfig cfg{3, false, {}};
    struct Owner {
        explicit Owner(Clock& c) : port(c) {}
        FakePort port;
        TaskScope tasks; // destroyed before the port
    };
    int steps = 0;
    // The owner is on the heap so that a timer can delete it at 150 ms, inside the first 300 ms
    // wait of IdentifyMeter. The clock then runs 30 s, longer than the 24 s of a full unanswered
    // handshake, so a step that survived its owner would show up in the count.
    auto gone = [&](const std::function<void(Owner&)>& start) {
        auto* owner = new Owner(clock);
        ASSERT_TRUE(OpenMeterPort(owner->port, cfg, prompter));
        start(*owner);
        // Makes sure the task is suspended in a wait. A task that had already finished would prove
        // nothing.
        ASSERT_TRUE(owner->tasks.busy());
        clock.singleShot(150, nullptr, [owner] { delete owner; });
        clock.advance(30000);
        EXPECT_EQ(clock.activeTimerCount(), 0);
    };
    gone([&](Owner& o) { o.tasks.start(thenCount(IdentifyMeter(o.port, clock), &steps)); });
    gone([&](Owner& o) { o.tasks.start(thenCount(CheckCommunication(o.port, clock, {}, {}), &steps)); });
    gone([&](Owner& o) {
        o.port.reply("VT", "#VT", 100); // the rest of the reply is waited for: the owner goes inside
        o.tasks.start(thenCount(QueryVehicleClass(o.port, clock, tv), &steps));
    });
    EXPECT_EQ(steps, 0);
    // A lone "#VT" normally ends in a tolerance of 500, as VehicleClassTable shows. The 0 here
    // means the query was cut off before it stored a result.
    EXPECT_EQ(tv.RpmTolerance, 0);
}

TEST_F(Link, IdentifyMeterEndsWhenThePortFails) {
    ASSERT_TRUE(OpenMeterPort(port, cfg, prompter));
    // With a silent meter the attempts start at 0 and 900 ms, so closing at 1000 ms falls into the
    // second one: two "QMN" and no more.
    clock.singleShot(1000, nullptr, [&] { port.close(); });
    EXPECT_EQ(finish(clock, IdentifyMeter(port, clock)), false);
    EXPECT_EQ(port.rThreshold(), 0);
    EXPECT_EQ(port.count("QMN"), 2);
}

TEST_F(Link, VehicleClassTable) {
    // Class 4 gives 300. Classes 2 and 3 give 500, and so does a reply that stops after "#VT".
    // With no reply at all the query gives up after three tries and stores 0.
    struct Case {
        QByteArray reply;
        int fromTry, tolerance, tries;
    } const cases[] = {
        {telegram("VT4"), 1, 300, 1}, {telegram("VT2"), 1, 500, 1}, {telegram("VT3"), 1, 500, 1},
        {"#VT", 1, 500, 1},           {telegram("VT4"), 3, 300, 3}, {{}, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        FakePort p{clock};
        ASSERT_TRUE(OpenMeterPort(p, cfg, prompter));
        if (!c.reply.isEmpty()) p.reply("VT", c.reply, 30, c.fromTry);
        // A value that no case expects, so that the 0 of the silent case must have been written by
        // the query.
        tv.RpmTolerance = 123;
        // The query returns true even when the meter never answered; the tolerance of 0 is the
        // sole sign of it.
        EXPECT_TRUE(finish(clock, QueryVehicleClass(p, clock, tv)));
        EXPECT_EQ(tv.RpmTolerance, c.tolerance);
        EXPECT_EQ(p.count("VT"), c.tries);
        // The query leaves the receive events off. Whoever wants another block afterwards has to
        // set the threshold again.
        EXPECT_EQ(p.rThreshold(), 0);
    }
}

// ---- communication screen

class CommScreen : public Link {
protected:
    // The base reset comes first, then the port is opened, then begin() starts the polling. The
    // spies are members and were attached before this runs, so they miss no signal.
    void SetUp() override {
        Link::SetUp();
        ASSERT_TRUE(link.OpenMeterPort());
        link.begin();
    }
    CommunicationLink link{port, clock, prompter, tv, cfg};
    QSignalSpy accepted{&link, &CommunicationLink::blockAccepted};
    QSignalSpy exceeded{&link, &CommunicationLink::formatErrorsExceeded};
};

TEST_F(CommScreen, PollsUntilTheMeterAnswersThenIdentifiesAndTakesTheBlock) {
    port.reply("QCV", kCV, 30, 3).reply("QMN", kMN).reply("VT", telegram("VT4"));
    ASSERT_TRUE(clock.advanceUntil([&] { return link.message() == CommunicationLink::kEstablished; }, 5000));
    EXPECT_FALSE(link.polling());
    EXPECT_EQ(port.count("QCV"), 3);
    // Time for the identification that follows the handshake. It asks once and leaves the
    // threshold at 2, so a block now raises a receive event.
    clock.advance(3000);
    EXPECT_EQ(port.count("QMN"), 1);
    EXPECT_EQ(port.rThreshold(), 2);
    EXPECT_EQ(port.count("QCV"), 3);

    port.deliver(exampleBlock());
    ASSERT_TRUE(clock.advanceUntil([&] { return accepted.size() == 1; }, 5000));
    EXPECT_EQ(link.message(), u"PASS  OPA : 0.6    K-Val : 0.01"_s);
    // RecCount is ten less the number of trials: 6 for the four trials of the example block.
    EXPECT_EQ(tv.RecCount, 6);
    EXPECT_EQ(tv.RpmTolerance, 300);
    EXPECT_EQ(port.count("VT"), 1);
    EXPECT_TRUE(exceeded.isEmpty());
}

TEST_F(CommScreen, ReplyWithABlockIsTakenAsTheReply) {
    port.reply("QMN", kMN);
    // Reply and block arrive as one buffer while the screen is still polling. The buffer counts as
    // the handshake's answer, identification goes on, and the block in it is dropped: the trial
    // values keep their reset state.
    port.deliver(kCV + exampleBlock());
    clock.advance(3000);
    EXPECT_EQ(link.message(), CommunicationLink::kEstablished);
    EXPECT_EQ(port.count("QMN"), 1);
    EXPECT_EQ(tv.Result, u"-1"_s);
    EXPECT_EQ(tv.RecCount, -1);
    EXPECT_TRUE(accepted.isEmpty());
}

TEST_F(CommScreen, SixRejectedBuffersCloseThePort) {
    // Polling would take incoming bytes as an answer to "QCV"; stopped, the buffers are judged as
    // results.
    link.stopPolling();
    // An "x" stands where the "#PT" telegram should close. The good block behind it does not save
    // the buffer.
    const QByteArray bad = "#PT02705415481x" + exampleBlock();
    prompter.expectMessage(u"Data Format Error\n\n"_s + QString::fromLatin1(bad));
    for (int n = 0; n < 6; ++n) {
        port.deliver(bad);
        clock.advance(500);
    }
    // Rejections one to five each ask for the block again with "QRD". The sixth shows the message,
    // closes the port and emits the signal instead.
    EXPECT_EQ(port.count("QRD"), 5);
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(exceeded.size(), 1);
    EXPECT_TRUE(accepted.isEmpty());
}

TEST_F(CommScreen, BlockInPiecesIsJudgedWhole) {
    link.stopPolling();
    port.reply("VT", telegram("VT2"));
    const QByteArray b = exampleBlock();
    // The cut falls right after "#TR", inside the telegram's head, so neither piece can be decoded
    // by itself.
    const qsizetype cut = b.indexOf("#TR02") + 3;
    port.deliver(b.left(cut));
    port.deliver(b.mid(cut), 1500); // longer than the handler's wait
    clock.advance(1000);
    EXPECT_EQ(tv.RecCount, -1); // the first piece alone is not judged
    ASSERT_TRUE(clock.advanceUntil([&] { return accepted.size() == 1; }, 5000));
    EXPECT_EQ(tv.RecCount, 6);
    EXPECT_EQ(tv.MaxRpm[1], 5474);
    EXPECT_DOUBLE_EQ(tv.FlushTime[0], 4.5);
    EXPECT_EQ(port.count("QRD"), 0);
    EXPECT_EQ(tv.RpmTolerance, 500);

    // A block whose trial line never closes is malformed once the line has been quiet, however complete
    // its averages and earlier trials are: asked again, nothing taken.
    tv.reset();
    port.setRThreshold(2); // the vehicle-class query switched the events off
    port.deliver(b.left(cut));
    // Just short of the quiet gap nothing has been decided yet; the request has to come within the
    // next two seconds.
    clock.advance(BlockPieces::kQuietGapMs - 500);
    EXPECT_EQ(port.count("QRD"), 0);
    ASSERT_TRUE(clock.advanceUntil([&] { return port.count("QRD") == 1; }, 2000));
    clock.advance(5000);
    // The one acceptance is that of the first half of the test.
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_EQ(tv.RecCount, -1);
}

TEST_F(CommScreen, ABlockThatNeverEndsIsAMalformedBuffer) {
    // "#PT" and then digits without the closing trial: too long for any block, or still open a few seconds
    // after it began while the line never goes quiet. Either way it is rejected like any bad buffer.
    struct Case {
        const char* what;
        QByteArray piece;
        int everyMs;
        int withinMs; // the rejection comes this soon
    } const cases[] = {
        {"a fast line: too long", QByteArray(400, '7'), 100, BlockPieces::kMaxBlockMs / 2},
        {"a slow line: too late", "0123", 1000, 2 * BlockPieces::kMaxBlockMs},
    };
    link.stopPolling();
    // Counts on across the cases because they share one link: the second rejection makes it 2.
    int16_t errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        port.clearWrites();
        port.deliver("#PT02705415481" + telegram("TS0"));
        // Pieces are queued well past the expected rejection. The line thus never falls quiet, and
        // the length or the deadline has to end the block.
        for (int t = c.everyMs; t <= 4 * BlockPieces::kMaxBlockMs; t += c.everyMs)
            port.deliver(c.piece, t);
        ASSERT_TRUE(clock.advanceUntil([&] { return port.count("QRD") == 1; }, c.withinMs));
        EXPECT_EQ(link.state().FormatErrorCount, ++errors);
        // Also runs past the last queued piece, so nothing of this case reaches the next.
        clock.advance(4 * BlockPieces::kMaxBlockMs); // what still comes begins no block
        EXPECT_EQ(port.count("QRD"), 1);
        EXPECT_TRUE(accepted.isEmpty());
    }
}

// ---- entry screen

class EntryScreen : public Link {
protected:
    // The order a real entry screen needs: open, handshake, identify. The answer to "QCC" is
    // scripted after the open, since the first keep-alive is not sent until a second later. The
    // "VT" reply is prepared here but not asked for until a block has been judged.
    void SetUp() override {
        Link::SetUp();
        prompter.expectMessage(u"Start the test in Fumetrix"_s);
        ASSERT_EQ(finish(clock, link.check_commport()), true);
        port.reply("QCC", telegram("CC"));
        ASSERT_EQ(finish(clock, link.CheckCommunication()), true);
        port.reply("QMN", kMN).reply("VT", telegram("VT4"));
        ASSERT_EQ(finish(clock, link.armForResult()), true);
        // Records how many "VT" had gone out when the block was decoded; the final count alone
        // would not show the order.
        QObject::connect(&link, &EntryLink::blockDecoded, [this] { vtAtJudgement = port.count("VT"); });
    }
    EntryLink link{port, clock, prompter, tv, cfg};
    QSignalSpy decoded{&link, &EntryLink::blockDecoded};
    QSignalSpy accepted{&link, &EntryLink::blockAccepted};
    int vtAtJudgement = -1;
};

TEST_F(EntryScreen, ArmedScreenJudgesThenAsksTheClassThenStores) {
    EXPECT_EQ(port.rThreshold(), 10);
    port.deliver(exampleBlock());
    ASSERT_TRUE(clock.advanceUntil([&] { return accepted.size() == 1; }, 5000));
    EXPECT_EQ(decoded.size(), 1);
    // Zero, not the initial -1: the signal came, and the class had not yet been asked for.
    EXPECT_EQ(vtAtJudgement, 0);
    EXPECT_EQ(tv.RpmTolerance, 300);
    EXPECT_EQ(tv.RecCount, 6);
}

TEST_F(Link, AMeterThatIsNotOursGetsNoReceiveThresholdAndNoBlockIsTaken) {
    EntryLink link(port, clock, prompter, tv, cfg);
    QSignalSpy decoded(&link, &EntryLink::blockDecoded);
    prompter.expectMessage(u"Start the test in Fumetrix"_s);
    ASSERT_EQ(finish(clock, link.check_commport()), true);
    // The foreign name is as long as the right one, so it is read and then refused for its
    // content.
    port.reply("QCC", telegram("CC")).reply("QMN", telegram("MNOTHERMETER")).reply("VT", telegram("VT4"));
    ASSERT_EQ(finish(clock, link.CheckCommunication()), true);
    EXPECT_EQ(finish(clock, link.armForResult()), false);
    EXPECT_EQ(port.rThreshold(), 0);
    // With the threshold at 0 the block raises no receive event and stays unread.
    port.deliver(exampleBlock());
    clock.advance(5000);
    EXPECT_TRUE(decoded.isEmpty());
    EXPECT_EQ(tv.RecCount, -1);
    EXPECT_EQ(port.count("VT"), 0);
}

TEST_F(EntryScreen, ATrialLineThatTricklesAndNeverClosesIsAskedAgainAndNothingIsTaken) {
    // The averages are whole, then the first trial's line starts and one digit follows every 0.4 s for
    // 20 s: the receive events come only every ten characters, so the line seems quiet in between.
    const qint64 start = clock.tickMs();
    port.deliver(telegram("PT02705415481"));
    port.deliver(telegram("TS0"), 100);
    port.deliver(telegram("TA150042"), 200);
    port.deliver("#TR04", 300);
    for (int t = 700; t <= 20300; t += 400)
        port.deliver(QByteArray(1, char('0' + t % 10)), t);
    // Rejected within the deadline that runs from "#PT", whatever trickles in meanwhile.
    ASSERT_TRUE(clock.advanceUntil([&] { return port.count("QRD") == 1; }, 20000));
    // The deadline counts from "#PT" and is not extended by later digits. The extra second leaves
    // room for the check that notices it.
    EXPECT_LE(clock.tickMs() - start, BlockPieces::kMaxBlockMs + 1000);
    // Goes past the last digit, due 20.3 s after the start, so the whole tail has been seen.
    clock.advance(25000);
    EXPECT_EQ(port.count("QRD"), 1) << "the trickle begins no block of its own";
    EXPECT_EQ(link.state().FormatErrorCount, 1);
    EXPECT_TRUE(decoded.isEmpty());
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_EQ(port.count("VT"), 0);
    EXPECT_EQ(tv.RecCount, -1);
}

TEST_F(EntryScreen, ReplyWithABlockAndRepliesAreIgnored) {
    port.deliver(kCV + exampleBlock());
    clock.advance(2000);
    // The nine digits take the buffer over the threshold of ten, so the handler does run and has
    // to recognise the reply itself.
    port.deliver(telegram("CC") + "123456789"); // no "CV" but a reply, not a block
    clock.advance(2000);
    EXPECT_TRUE(decoded.isEmpty());
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_EQ(tv.RecCount, -1);
    EXPECT_EQ(port.count("VT"), 0);
}

TEST_F(EntryScreen, AfterSixRejectedBuffersNoBlockIsAccepted) {
    const QByteArray bad = "#PT02705415481x" + exampleBlock();
    // Lets messages through without scripting them one by one; this test is about what is
    // accepted.
    prompter.allowMessages(true);
    for (int n = 0; n < 6; ++n) {
        port.deliver(bad);
        clock.advance(1500);
    }
    EXPECT_EQ(port.count("QRD"), 5);
    port.deliver(exampleBlock());
    clock.advance(3000);
    EXPECT_EQ(decoded.size(), 1); // decoded and judged, but not taken
    EXPECT_TRUE(accepted.isEmpty());
    // Unlike the communication screen, this one keeps its port open after the sixth rejection.
    EXPECT_TRUE(port.portOpen());
}

} // namespace
