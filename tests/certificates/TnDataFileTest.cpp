// Tamil Nadu's data file of a date range: its name, its 40 fields a line, and the viewer's "Create File".
#include "ViewerStation.h"

#include "FileModes.h"
#include "certificates/DocumentExport.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Splits on CR LF only, so a file with bare line feeds comes back as one long line and fails the
// counts. The line end closing the file leaves an empty last piece, which is dropped; an empty
// line further up would still count. A file that cannot be opened gives an empty list.
QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromUtf8(f.readAll());
    QStringList lines = all.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TEST(TnDataFileTest, NameAndFortyFieldsOfEachTestInTheRange) {
    ViewerStation s(QStringLiteral("TN"));
    s.ctx.profile.CentreCode = QStringLiteral("TN-045");
    EXPECT_EQ(cert::tnDataFileName(QStringLiteral("TN-045"), QDate(2024, 3, 1), QDate(2024, 3, 31)),
              u"TN-045-D-01032024-31032024.txt"_s);
    // The slash becomes a hyphen, so "TN/045" and "TN-045" lead to the same file name.
    EXPECT_EQ(cert::tnDataFileName(QStringLiteral("TN/045"), QDate(2024, 3, 1), QDate(2024, 3, 31)),
              u"TN-045-D-01032024-31032024.txt"_s)
        << "a centre code never leads out of the folder";

    // Several values are stored in another form than the file needs: "Mar,2019" must split into
    // month 3 and year 2019, 45210.0 must lose its decimals, and the semicolon in the customer's
    // name is also the field separator.
    QHash<QString, QVariant> v{{u"Serialno"_s, u"T2"_s},
                               {u"VehicleNo"_s, u"TN09AB1111"_s},
                               {u"YrReg"_s, u"Mar,2019"_s},
                               {u"kmscovered"_s, 45210.0},
                               {u"vehicletype"_s, u"LMV"_s},
                               {u"EngType"_s, u"4 STROKE"_s},
                               {u"make"_s, u"ASHOK"_s},
                               {u"model"_s, u"DOST"_s},
                               {u"Testdate"_s, QDate(2024, 3, 15)},
                               {u"Testtime"_s, QTime(9, 5, 7)},
                               {u"Validtill"_s, QDate(2024, 9, 14)},
                               {u"SpecOT"_s, u"60"_s},
                               {u"SpecMr"_s, u"2300"_s},
                               {u"RPMLIMITS"_s, u"300"_s},
                               {u"RecCount"_s, 6},
                               {u"Oavg"_s, u"31.5"_s},
                               {u"Kavg"_s, u"1.2"_s},
                               {u"Customername"_s, u"MURUGAN; SONS"_s}};
    // All ten trials get values although RecCount 6 records only four, so the file must leave out
    // trials 5 to 10 by the count and not because they are empty.
    for (int k = 1; k <= 10; ++k) {
        v.insert(QStringLiteral("K%1").arg(k), 1 + k / 10.0);
        v.insert(QStringLiteral("mr%1").arg(k), 2300 + k);
    }
    s.insertReading(v);
    // T1 is stored after T2 yet expected before it, so the order of the lines cannot come from the
    // order of storing. T1 and T3 lie on the first and last day of the range.
    s.insertReading({{u"Serialno"_s, u"T1"_s}, {u"Testdate"_s, QDate(2024, 3, 1)}, {u"RecCount"_s, 0}});
    s.insertReading({{u"Serialno"_s, u"T3"_s}, {u"Testdate"_s, QDate(2024, 3, 31)}, {u"RecCount"_s, 10}});
    // T0 and T4 miss the range by a single day each, 29 February and 1 April, and must not appear.
    s.insertReading({{u"Serialno"_s, u"T0"_s}, {u"Testdate"_s, QDate(2024, 2, 29)}});
    s.insertReading({{u"Serialno"_s, u"T4"_s}, {u"Testdate"_s, QDate(2024, 4, 1)}});

    QTemporaryDir folder;
    const cert::FileResult r =
        cert::CreateTnDataFile(s.main(), s.ctx.profile, folder.path(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.path, QDir(folder.path()).filePath(u"TN-045-D-01032024-31032024.txt"_s));
    // The file carries customers' names, so other users of the machine must have no access to it.
    EXPECT_FALSE(OthersCanAccess(r.path));
    const QStringList lines = linesOf(r.path);
    ASSERT_EQ(lines.size(), 3) << "both ends of the range, in serial order";
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TN-045;T1;")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("TN-045;T3;")));

    const QString line = lines[1];
    ASSERT_TRUE(line.endsWith(QLatin1Char(';')));
    // Each line ends with a separator. Without cutting it off, the split would give an empty 41st
    // field.
    const QStringList f = line.left(line.size() - 1).split(QLatin1Char(';'));
    ASSERT_EQ(f.size(), 40) << line.toStdString();
    const QStringList head{u"TN-045"_s, u"T2"_s,         u"TN09AB1111"_s, u"3"_s,          u"2019"_s,
                           u"45210"_s,  u"LMV"_s,        u"4 STROKE"_s,   u"ASHOK"_s,      u"DOST"_s,
                           u"DIESEL"_s, u"15/03/2024"_s, u"09:05:07"_s,   u"14/09/2024"_s, u"60"_s,
                           u"2300"_s,   u"300"_s};
    for (int i = 0; i < head.size(); ++i)
        EXPECT_EQ(f[i], head[i]) << "field " << i + 1;
    // RecCount 6: four trials recorded.
    for (int k = 1; k <= 10; ++k) {
        // The 17 leading fields take indexes 0 to 16, then each trial has a pair, K before speed.
        // Trial 4 sits at 23 and 24, trial 10 at 35 and 36, which leaves 37 to 39 for the averages
        // and the name.
        const QString kv = f[17 + 2 * (k - 1)], rpm = f[18 + 2 * (k - 1)];
        if (k <= 4) {
            EXPECT_EQ(kv, QString::number(1 + k / 10.0, 'f', 2)) << "trial " << k;
            EXPECT_EQ(rpm, QString::number(2300 + k)) << "trial " << k;
        } else {
            // A trial that was not recorded keeps its two places, each holding one space, so the
            // line stays at 40 fields.
            EXPECT_EQ(kv, u" "_s) << "trial " << k;
            EXPECT_EQ(rpm, u" "_s) << "trial " << k;
        }
    }
    EXPECT_EQ(f[37], u"31.5"_s);
    // The K average is brought to two decimals, "1.2" becoming "1.20", while the opacity average
    // above keeps its one.
    EXPECT_EQ(f[38], u"1.20"_s);
    EXPECT_EQ(f[39], u"MURUGAN, SONS"_s) << "a separator in a value would shift the fields";
}

TEST(TnDataFileTest, CreateFileOnTheViewerWritesIntoTheStationFolderOrSaysNoData) {
    ViewerStation s(QStringLiteral("TN"));
    s.ctx.profile.CentreCode = QStringLiteral("TN-1");
    s.request.from = QDate(2024, 3, 1);
    s.request.to = QDate(2024, 3, 31);
    // V1 lies outside the requested month, so one line in the file proves that the button uses the
    // request's dates.
    s.insertReading({{u"Serialno"_s, u"V1"_s}, {u"Testdate"_s, QDate(2024, 1, 10)}});
    s.insertReading({{u"Serialno"_s, u"V2"_s}, {u"Testdate"_s, QDate(2024, 3, 10)}});
    auto v = s.open(1);
    auto* create = v->findChild<QPushButton*>(QStringLiteral("CmdTN"));
    ASSERT_TRUE(create && create->isVisible());
    // The message is announced before the click because it comes up while the click is being
    // handled. Its text is matched with both spaces before the folder.
    s.prompter.expectMessage(QStringLiteral("File Created in  ") +
                             QDir::toNativeSeparators(s.ctx.folder.root()));
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_TRUE(s.prompter.allConsumed());
    const QString path = QDir(s.ctx.folder.root()).filePath(QStringLiteral("TN-1-D-01032024-31032024.txt"));
    EXPECT_EQ(linesOf(path).size(), 1);

    s.request.from = QDate(2024, 5, 1);
    s.request.to = QDate(2024, 5, 31);
    // Opens a second viewer after the range has changed, so that it starts with the new dates. May
    // has no readings, and the click must end in the message without leaving an empty file behind.
    auto empty = s.open(1);
    s.prompter.expectMessage(QStringLiteral("No Data"));
    QTest::mouseClick(empty->findChild<QPushButton*>(QStringLiteral("CmdTN")), Qt::LeftButton);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_FALSE(
        QFile::exists(QDir(s.ctx.folder.root()).filePath(QStringLiteral("TN-1-D-01052024-31052024.txt"))));
}

} // namespace
} // namespace fx::test
