#include "meter/TelegramCodec.h"
#include "MeterTestData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx;
using namespace fx::meter;
using fx::test::block;
using fx::test::exampleBlock;

namespace {

struct Parsed {
    DecodeOutcome out;
    ReceiveState state;
};

Parsed parse(const QByteArray& text, TrialValues& tv, int16_t formatErrors = 0) {
    Parsed p;
    p.state.receiveText = text;
    p.state.FormatErrorCount = formatErrors;
    p.out = SEPERATE_DATA(p.state, tv);
    return p;
}

TrialValues freshValues() {
    TrialValues tv;
    tv.reset();
    return tv;
}

} // namespace

TEST(TelegramCodec, ExampleBlockDecodesToTheMetersValues) {
    TrialValues tv = freshValues();
    const Parsed p = parse(exampleBlock(), tv);

    EXPECT_TRUE(p.out.decoded);
    EXPECT_FALSE(p.out.sendResendRequest);
    EXPECT_FALSE(p.out.errorMessage);
    ASSERT_TRUE(p.out.summary);
    EXPECT_EQ(*p.out.summary, u"PASS  OPA : 0.6    K-Val : 0.01"_s);
    EXPECT_EQ(tv.TargetOilTemp, u"027"_s);
    EXPECT_EQ(tv.TargetIdleRpm, u"0541"_s);
    EXPECT_EQ(tv.TargetMaxRpm, 5481);
    EXPECT_EQ(tv.Result, u"PASS"_s);
    EXPECT_DOUBLE_EQ(tv.AvgOpacity, 0.6);
    EXPECT_DOUBLE_EQ(tv.AvgK, 0.01);
    EXPECT_EQ(tv.RecCount, 6);

    EXPECT_DOUBLE_EQ(tv.Opacity[3], 0.6);
    EXPECT_DOUBLE_EQ(tv.KValue[3], 0.01);
    EXPECT_EQ(tv.IdleRpm[3], 542);
    EXPECT_EQ(tv.MaxRpm[3], 5479);
    EXPECT_DOUBLE_EQ(tv.FlushTime[3], 1.0);
    EXPECT_DOUBLE_EQ(tv.OilTemp[3], 67);
    EXPECT_EQ(tv.MaxRpm[1], 5474);
    EXPECT_DOUBLE_EQ(tv.Opacity[0], 0.9);
    EXPECT_DOUBLE_EQ(tv.KValue[0], 0.02);
    EXPECT_EQ(tv.IdleRpm[0], 541);
    EXPECT_DOUBLE_EQ(tv.FlushTime[0], 4.5);
    // Trial 3 is not in the block; trials 5..10 do not exist.
    for (int i : {2, 4, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(tv.Opacity[i], 0) << i;
        EXPECT_EQ(tv.KValue[i], 0) << i;
        EXPECT_EQ(tv.MaxRpm[i], 0) << i;
        EXPECT_EQ(tv.OilTemp[i], 0) << i;
    }
    EXPECT_LE(p.state.receiveText.size(), 1);
    EXPECT_EQ(p.state.code, "TR");
}

// One TR after a PT with target oil temperature 027, on values that are already filled.
TEST(TelegramCodec, TrialTelegramFieldsTable) {
    struct Case {
        const char* tr;
        double opacity, k;
        int idle, max;
        double time, oil;
    };
    const Case cases[] = {
        {"TR011230450700260015080", 12.3, 0.45, 700, 2600, 1.5, 80}, // complete
        {"TR011230450700260015", 12.3, 0.45, 700, 2600, 1.5, 27},    // 20 characters: the target's oil
        {"TR0112304507002600", 12.3, 0.45, 700, 2600, 9.9, 27},      // time missing: stays
        {"TR01", 55.5, 5.55, 5555, 5555, 9.9, 27},                   // only the trial number
        {"TR01PPP0450700SSSS15080", 55.5, 0.45, 700, 5555, 1.5, 80}, // letters are not numbers
    };
    for (const Case& c : cases) {
        TrialValues tv = freshValues();
        tv.Opacity[0] = 55.5;
        tv.KValue[0] = 5.55;
        tv.IdleRpm[0] = 5555;
        tv.MaxRpm[0] = 5555;
        tv.FlushTime[0] = 9.9;
        tv.OilTemp[0] = 99;
        const Parsed p = parse(block({"PT02705415481", c.tr}), tv);
        SCOPED_TRACE(c.tr);
        EXPECT_TRUE(p.out.decoded);
        EXPECT_DOUBLE_EQ(tv.Opacity[0], c.opacity);
        EXPECT_DOUBLE_EQ(tv.KValue[0], c.k);
        EXPECT_EQ(tv.IdleRpm[0], c.idle);
        EXPECT_EQ(tv.MaxRpm[0], c.max);
        EXPECT_DOUBLE_EQ(tv.FlushTime[0], c.time);
        EXPECT_DOUBLE_EQ(tv.OilTemp[0], c.oil);
        EXPECT_EQ(tv.RecCount, 9);
    }
}

TEST(TelegramCodec, TrialNumbersOutsideTheSlotsSetRecCountOnly) {
    struct Case {
        const char* number;
        int recCount;
    } const cases[] = {{"00", 10}, {"11", -1}, {"10", 0}};
    for (const Case& c : cases) {
        TrialValues tv = freshValues();
        parse(block({"TR" + QByteArray(c.number) + "123045070026001508"}), tv);
        SCOPED_TRACE(c.number);
        EXPECT_EQ(tv.RecCount, c.recCount);
        const bool stored = QByteArray(c.number) == "10";
        for (int i = 0; i < TrialValues::kTrials; ++i)
            EXPECT_EQ(tv.Opacity[i], stored && i == 9 ? 12.3 : 0) << i;
    }
}

TEST(TelegramCodec, OnlyTheFirstTrialOfABlockSetsRecCount) {
    TrialValues tv = freshValues();
    parse(block({"TR030100100700260015", "TR020100100700260015", "TR010100100700260015"}), tv);
    EXPECT_EQ(tv.RecCount, 7);
    EXPECT_TRUE(tv.hasTrial(3));
    EXPECT_FALSE(tv.hasTrial(4));
}

TEST(TelegramCodec, AbortedTestAndVerdictOrder) {
    TrialValues tv = freshValues();
    Parsed p = parse(block({"PT02705415481", "TS2", "TA123456", "TR010100100700260015"}), tv);
    EXPECT_EQ(tv.Result, u"ABORTED"_s);
    EXPECT_EQ(*p.out.summary, u"TEST ABORTED"_s);
    EXPECT_EQ(tv.AvgOpacity, 999);
    EXPECT_EQ(tv.AvgK, 999);

    // The averages are read with the verdict of the TS before them: here the one left by the reset.
    tv = freshValues();
    p = parse(block({"TA123456", "TS1"}), tv);
    EXPECT_EQ(*p.out.summary, u"-1  OPA : 12.3    K-Val : 4.56"_s);
    EXPECT_EQ(tv.Result, u"FAIL"_s);

    // An unknown verdict keeps the previous one.
    tv = freshValues();
    tv.Result = u"FAIL"_s;
    parse(block({"TS7", "TA100200"}), tv);
    EXPECT_EQ(tv.Result, u"FAIL"_s);
}

TEST(TelegramCodec, ShortTelegramsGiveEmptyTargets) {
    TrialValues tv = freshValues();
    tv.TargetOilTemp = u"050"_s;
    tv.TargetMaxRpm = 2000;
    const Parsed p = parse(block({"PT", "TS0", "TA012034", "AR123", "TR01"}), tv);
    EXPECT_TRUE(p.out.decoded);
    EXPECT_EQ(tv.TargetOilTemp, u""_s);
    EXPECT_EQ(tv.TargetIdleRpm, u""_s);
    EXPECT_EQ(tv.TargetMaxRpm, 0);
    // No target oil temperature to stand in for the missing field: the trial's stays as it was.
    EXPECT_EQ(tv.OilTemp[0], 0);
    EXPECT_EQ(tv.RecCount, 9);
}

// The meter failed the vehicle (trials at K 2.7 and 2.6) but the averages did not arrive: judged on an
// average K of 0 it would pass, so the buffer is rejected as a garbled one and counts towards the six.
TEST(TelegramCodec, BlockWithoutBothAveragesIsRejected) {
    struct Case {
        QByteArrayList telegrams;
        bool accepted;
    } const cases[] = {
        {{"PT02705415481", "TS1", "TA", "TR020800270", "TR010780260"}, false},
        {{"PT02705415481", "TS1", "TA080", "TR020800270", "TR010780260"}, false},
        {{"PT02705415481", "TS1", "TA08026", "TR020800270", "TR010780260"}, false},
        {{"PT02705415481", "TS1", "TA080PPP", "TR020800270", "TR010780260"}, false},
        {{"PT02705415481", "TS1", "TAPP0265", "TR020800270", "TR010780260"}, false},
        // the TA is read with the verdict before it: here the FAIL, not the later abort
        {{"PT02705415481", "TS1", "TA", "TS2", "TR010780260"}, false},
        {{"PT02705415481", "TS1", "TA080265", "TR020800270", "TR010780260"}, true},
        {{"PT02705415481", "TS2", "TA", "TR010780260"}, true}, // an aborted test's averages are not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.telegrams.join(' ').toStdString());
        TrialValues tv = freshValues();
        const Parsed p = parse(block(c.telegrams), tv, 2);
        EXPECT_EQ(p.out.decoded, c.accepted);
        EXPECT_EQ(p.out.sendResendRequest, !c.accepted);
        EXPECT_EQ(p.state.FormatErrorCount, c.accepted ? 2 : 3);
        if (!c.accepted) {
            EXPECT_TRUE(p.state.receiveText.isEmpty());
            EXPECT_FALSE(p.out.summary);
            EXPECT_EQ(tv.Result, u"-1"_s);
            EXPECT_EQ(tv.RecCount, -1);
        }
    }
    // The sixth rejected buffer of a screen shows the error box, whatever made it unusable.
    TrialValues tv = freshValues();
    const QByteArray shortTa = block({"PT02705415481", "TS1", "TA", "TR010780260"});
    const Parsed p = parse(shortTa, tv, 5);
    EXPECT_FALSE(p.out.sendResendRequest);
    ASSERT_TRUE(p.out.errorMessage);
    EXPECT_EQ(*p.out.errorMessage, u"Data Format Error\n\n"_s + QString::fromLatin1(shortTa));
}

TEST(TelegramCodec, CharacterCheckTable) {
    const QByteArray good = exampleBlock();
    struct Case {
        QByteArray text;
        bool accepted;
    } const cases[] = {
        {good, true},
        {good + 'x', true}, // the last character is exempt
        {good.left(20) + 'x', true},
        {good.left(20) + 't' + good.mid(20), false},
        {good.left(20) + ' ' + good.mid(20), false},
        {good.left(20) + 'Q' + good.mid(20), false},
        {good.left(20) + '\r' + good.mid(20), false},
        {good.left(20) + '\xE9' + good.mid(20), false},
        {block({"tr010100100700260015"}), false}, // lower-case codes are foreign
    };
    for (const Case& c : cases) {
        TrialValues tv = freshValues();
        const Parsed p = parse(c.text, tv);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(p.out.decoded, c.accepted);
        EXPECT_EQ(p.out.sendResendRequest, !c.accepted);
        EXPECT_EQ(p.state.FormatErrorCount, c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_TRUE(p.state.receiveText.isEmpty());
            EXPECT_EQ(tv.Result, u"-1"_s); // nothing of a rejected buffer is decoded
            EXPECT_EQ(tv.RecCount, -1);
        }
    }
}

TEST(TelegramCodec, FiveResendRequestsThenTheErrorBox) {
    const QByteArray bad = "#PT0270541548a" + fx::test::exampleBlock();
    ReceiveState state;
    TrialValues tv = freshValues();
    for (int n = 1; n <= 7; ++n) {
        state.receiveText = bad;
        const DecodeOutcome out = SEPERATE_DATA(state, tv);
        SCOPED_TRACE(n);
        EXPECT_FALSE(out.decoded);
        EXPECT_EQ(state.FormatErrorCount, n);
        EXPECT_EQ(out.sendResendRequest, n <= 5);
        if (n <= 5) {
            EXPECT_FALSE(out.errorMessage);
        } else {
            ASSERT_TRUE(out.errorMessage);
            EXPECT_EQ(*out.errorMessage, u"Data Format Error\n\n"_s + QString::fromLatin1(bad));
        }
    }
}

TEST(TelegramCodec, BlockCompleteness) {
    const QByteArray b = exampleBlock();
    EXPECT_TRUE(blockComplete(b));
    EXPECT_FALSE(blockIncomplete(b));
    EXPECT_TRUE(blockIncomplete(b.left(b.size() - 1))); // trial 01 without its terminator
    EXPECT_TRUE(blockIncomplete(b.left(30)));
    EXPECT_FALSE(blockIncomplete(QByteArray("#CV\x1A")));
}
