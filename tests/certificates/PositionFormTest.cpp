// The position editors' rules without their screen: a stored row in the boxes, the boxes back to a row,
// and the rules that tie boxes together.
#include "certificates/PositionForm.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

using cert::PositionForm;

db::Row rowOf(const QStringList& names, const QVector<QVariant>& values) {
    return db::Row(std::make_shared<const QStringList>(names), values);
}

TEST(PositionForm, AStoredRowInTheBoxes) {
    PositionRow held;
    held.pucBackground = QStringLiteral("255");
    const db::Row row = rowOf({u"Jobnox"_s, u"JobnoY"_s, u"ChkJobno"_s, u"GAPY"_s, u"ChkSerialNo"_s,
                               u"PUCFOREGROUND"_s, u"Headings"_s},
                              {QStringLiteral("1234.6"), QVariant(), 1, QStringLiteral("300 twips"), 0,
                               QStringLiteral(" 65280 "), QStringLiteral("2")});
    const PositionForm f = PositionForm::fromRow(row, false, held);
    EXPECT_EQ(f.text(u"JOBNOX"_s), u"1235"_s); // rounded, the column found whatever its case
    EXPECT_EQ(f.text(u"JobnoY"_s), u"0"_s);    // empty
    EXPECT_EQ(f.text(u"SerialnoX"_s), u"0"_s); // a column the row lacks
    EXPECT_EQ(f.text(u"GAPY"_s), u"300"_s);    // its leading number
    EXPECT_TRUE(f.ticked(u"ChkJobno"_s));
    EXPECT_FALSE(f.ticked(u"ChkSerialNo"_s));
    EXPECT_FALSE(f.ticked(u"ChkVehicleNo"_s));
    EXPECT_TRUE(f.ticked(u"Headings"_s));
    EXPECT_EQ(f.pucForeground, u"65280"_s); // the row's colour
    EXPECT_EQ(f.pucBackground, u"255"_s);   // none stored: the one held

    // A table without its row shows the design text everywhere and ticks nothing.
    const PositionForm empty = PositionForm::fromRow(db::Row(), true, held);
    for (const cert::PositionItem& it : cert::kPositionItems) {
        EXPECT_EQ(empty.text(QLatin1String(it.x)), u"1000"_s) << it.x;
        EXPECT_FALSE(empty.ticked(QLatin1String(it.check))) << it.check;
    }
    EXPECT_EQ(empty.text(u"PHOTOHEIGHT"_s), u"1000"_s);
}

TEST(PositionForm, TheBoxesBackToARow) {
    for (const bool rejection : {false, true}) {
        SCOPED_TRACE(rejection ? "rejection" : "pass");
        PositionForm f(rejection);
        f.setText(u"Jobnox"_s, QStringLiteral("-40"));
        f.setText(u"JobnoY"_s, QStringLiteral("2500"));
        f.setTicked(u"ChkJobno"_s, true);
        f.setText(u"PHOTOWIDTH"_s, QStringLiteral("1800"));
        f.setTicked(u"ChkSno"_s, true);
        f.landscape = rejection;
        f.fitnessBackground = QStringLiteral("16711680");
        const QHash<QString, QVariant> row = f.row();
        EXPECT_EQ(row.value(u"Jobnox"_s).toInt(),
                  rejection ? -40 : 0); // a pass certificate stores no negatives
        EXPECT_EQ(row.value(u"JobnoY"_s).toInt(), 2500);
        EXPECT_EQ(row.value(u"ChkJobno"_s).toInt(), 1);
        EXPECT_EQ(row.value(u"ChkVehicleNo"_s).toInt(), 0);
        EXPECT_EQ(row.value(u"SerialnoX"_s).toInt(), 0); // a box left empty
        EXPECT_EQ(row.value(u"PHOTOWIDTH"_s).toInt(), 1800);
        EXPECT_EQ(row.value(u"ChkSno"_s).toInt(), 1);
        EXPECT_EQ(row.value(u"Orientation"_s).toInt(), rejection ? 0 : 1);
        EXPECT_EQ(row.contains(u"FITNESSBACKGROUND"_s), !rejection); // the colours belong to the pass row
        EXPECT_EQ(row.size(), 3 * int(cert::kPositionItems.size()) + 6 + 1 + (rejection ? 0 : 4));
    }
}

TEST(PositionForm, TheRulesBetweenBoxes) {
    EXPECT_FALSE(PositionForm::overLimit(QStringLiteral("11000")));
    EXPECT_TRUE(PositionForm::overLimit(QStringLiteral("11001")));
    EXPECT_FALSE(PositionForm::overLimit(QString()));

    struct Average {
        const char* column;
        bool rejection;
        std::optional<QString> average;
    } const averages[] = {
        {"1000", false, QStringLiteral("3220")},
        {"1", true, QStringLiteral("2221")},
        {"0", false, std::nullopt},
        {"0", true, QStringLiteral("2220")},
        {"", false, std::nullopt},
        {"-5", true, QStringLiteral("2220")},
    };
    for (const Average& a : averages)
        EXPECT_EQ(PositionForm::averageY(QLatin1String(a.column), a.rejection), a.average) << a.column;

    EXPECT_EQ(PositionForm::insidePhoto(QStringLiteral("900"), QStringLiteral("1000")), u"1000"_s);
    EXPECT_EQ(PositionForm::insidePhoto(QStringLiteral("1000"), QStringLiteral("1000")), u"1000"_s);
    EXPECT_EQ(PositionForm::insidePhoto(QStringLiteral("1500"), QStringLiteral("1000")), u"1500"_s);
}

} // namespace
} // namespace fx::test
