// The simulator's meter: its blocks decode as the station expects, commands are found in a raw stream,
// and the calibration exchange answers the station's "QCC" with the four values.
#include "MeterModel.h"
#include "meter/TelegramCodec.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace fx;
using namespace fx::sim;

TEST(MeterModel, GeneratedBlocksDecodeConsistently) {
    // The smallest and largest block and one between; RecCount comes out as 9, 6 and 0. The fixed
    // seeds make a failure repeatable.
    for (int trials : {1, 4, 10}) {
        MeterOptions o;
        o.trials = trials;
        o.seed = 42u + trials;
        MeterModel meter(o);
        meter::ReceiveState rs;
        rs.receiveText = meter.newBlock();
        TrialValues tv;
        tv.reset();
        ASSERT_TRUE(meter::SEPERATE_DATA(rs, tv).decoded);
        SCOPED_TRACE(trials);
        EXPECT_EQ(tv.RecCount, 10 - trials);
        EXPECT_EQ(tv.TargetIdleRpm, u"0750"_s);
        double sumK = 0;
        for (int i = 0; i < trials; ++i) {
            // Opacity must follow from K: 1.25 gives 100 × (1 − e^−0.5375), about 41.6. The margin
            // allows for values sent with one decimal.
            EXPECT_NEAR(tv.Opacity[i], 100 * (1 - std::exp(-tv.KValue[i] * 0.43)), 0.051) << i;
            EXPECT_NEAR(tv.IdleRpm[i], 750, 40);
            EXPECT_GT(tv.OilTemp[i], 0);
            sumK += tv.KValue[i];
        }
        EXPECT_NEAR(tv.AvgK, sumK / trials, 0.006);
        // An average of exactly 2.45 still passes.
        EXPECT_EQ(tv.Result, tv.AvgK <= 2.45 ? u"PASS"_s : u"FAIL"_s);
    }
}

TEST(MeterModel, MisbehaviourOptions) {
    MeterOptions o;
    // The first two commands go unanswered, the third gets its reply.
    o.answerFrom = 3;
    o.shortVt = true;
    o.foreignBlocks = 1;
    o.aborted = true;
    MeterModel meter(o);
    EXPECT_TRUE(meter.command("QCV").reply.isEmpty());
    EXPECT_TRUE(meter.command("QCV").reply.isEmpty());
    EXPECT_EQ(meter.command("QCV").reply, "#CV0\x1A");
    EXPECT_EQ(meter.command("VT").reply, "#VT");

    meter::ReceiveState rs;
    TrialValues tv;
    tv.reset();
    // One block is garbled, so the first is refused and the repeat sent for "QRD" decodes. An
    // aborted test still counts as decoded; only its summary tells.
    rs.receiveText = meter.newBlock();
    EXPECT_FALSE(meter::SEPERATE_DATA(rs, tv).decoded); // the garbled block
    rs.receiveText = meter.command("QRD").reply;        // sent again, clean
    const meter::DecodeOutcome out = meter::SEPERATE_DATA(rs, tv);
    EXPECT_TRUE(out.decoded);
    EXPECT_EQ(*out.summary, u"TEST ABORTED"_s);
}

TEST(MeterModel, CalibrationAnswersTheStationsQcc) {
    MeterModel meter(MeterOptions{});
    EXPECT_EQ(meter.command("QCC").reply, "#CC0\x1A"); // a plain communication check
    EXPECT_EQ(meter.startCalibration(), "#CC\x1A");
    // Starting a calibration changes the answer to the next "QCC" alone: four values of three
    // digits, 500, 120, 498 and 119. The one after is a plain check again.
    EXPECT_EQ(meter.command("QCC").reply, "#CR500120498119\x1A");
    EXPECT_EQ(meter.command("QCC").reply, "#CC0\x1A");
}

TEST(MeterModel, CommandsAreFoundInARawStream) {
    CommandSplitter s;
    // The unfinished "QM" is kept and completed by the "N" of the next call. Stray characters are
    // skipped, and in "QQRD" the first Q does not hide the command behind it.
    EXPECT_EQ(s.feed("QCVQM"), (QList<QByteArray>{"QCV"}));
    EXPECT_EQ(s.feed("NVTxxQQRD\r\n"), (QList<QByteArray>{"QMN", "VT", "QRD"}));
    EXPECT_EQ(s.feed("Q"), QList<QByteArray>{});
    EXPECT_EQ(s.feed("CC"), (QList<QByteArray>{"QCC"}));
}
