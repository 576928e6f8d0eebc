// The position editors' rules without their screen: a stored row in the boxes, the boxes back to a row,
// and the rules that tie boxes together.
#include "certificates/PositionForm.h"

#include <gtest/gtest.h>

#include <memory>

namespace fx::test {
namespace {

using cert::PositionForm;

db::Row rowOf(const QStringList& names, const QVector<QVariant>& values) {
    return db::Row(std::make_shared<const QStringList>(names), values);
}

TEST(PositionForm, AStoredRowInTheBoxes) {
    PositionRow held;
    held.pucBackground = QStringLiteral("255");
    const db::Row row =
        rowOf({"Jobnox", "JobnoY", "ChkJobno", "GAPY", "ChkSerialNo", "PUCFOREGROUND", "Headings"},
              {QStringLiteral("1234.6"), QVariant(), 1, QStringLiteral("300 twips"), 0,
               QStringLiteral(" 65280 "), QStringLiteral("2")});
    const PositionForm f = PositionForm::fromRow(row, false, held);
    EXPECT_EQ(f.text("JOBNOX"), "1235"); // rounded, the column found whatever its case
    EXPECT_EQ(f.text("JobnoY"), "0");    // empty
    EXPECT_EQ(f.text("SerialnoX"), "0"); // a column the row lacks
    EXPECT_EQ(f.text("GAPY"), "300");    // its leading number
    EXPECT_TRUE(f.ticked("ChkJobno"));
    EXPECT_FALSE(f.ticked("ChkSerialNo"));
    EXPECT_FALSE(f.ticked("ChkVehicleNo"));
    EXPECT_TRUE(f.ticked("Headings"));
    EXPECT_EQ(f.pucForeground, "65280"); // the row's colour
    EXPECT_EQ(f.pucBackground, "255");   // none stored: the one held

    // A table without its row shows the design text everywhere and ticks nothing.
    const PositionForm empty = PositionForm::fromRow(db::Row(), true, held);
    for (const cert::PositionItem& it : cert::kPositionItems) {
        EXPECT_EQ(empty.text(QLatin1String(it.x)), "1000") << it.x;
        EXPECT_FALSE(empty.ticked(QLatin1String(it.check))) << it.check;
    }
    EXPECT_EQ(empty.text("PHOTOHEIGHT"), "1000");
}

TEST(PositionForm, TheBoxesBackToARow) {
    for (const bool rejection : {false, true}) {
        SCOPED_TRACE(rejection ? "rejection" : "pass");
        PositionForm f(rejection);
        f.setText("Jobnox", QStringLiteral("-40"));
        f.setText("JobnoY", QStringLiteral("2500"));
        f.setTicked("ChkJobno", true);
        f.setText("PHOTOWIDTH", QStringLiteral("1800"));
        f.setTicked("ChkSno", true);
        f.landscape = rejection;
        f.fitnessBackground = QStringLiteral("16711680");
        const QHash<QString, QVariant> row = f.row();
        EXPECT_EQ(row.value("Jobnox").toInt(), rejection ? -40 : 0); // a pass certificate stores no negatives
        EXPECT_EQ(row.value("JobnoY").toInt(), 2500);
        EXPECT_EQ(row.value("ChkJobno").toInt(), 1);
        EXPECT_EQ(row.value("ChkVehicleNo").toInt(), 0);
        EXPECT_EQ(row.value("SerialnoX").toInt(), 0); // a box left empty
        EXPECT_EQ(row.value("PHOTOWIDTH").toInt(), 1800);
        EXPECT_EQ(row.value("ChkSno").toInt(), 1);
        EXPECT_EQ(row.value("Orientation").toInt(), rejection ? 0 : 1);
        EXPECT_EQ(row.contains("FITNESSBACKGROUND"), !rejection); // the colours belong to the pass row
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

    EXPECT_EQ(PositionForm::insidePhoto(QStringLiteral("900"), QStringLiteral("1000")), "1000");
    EXPECT_EQ(PositionForm::insidePhoto(QStringLiteral("1000"), QStringLiteral("1000")), "1000");
    EXPECT_EQ(PositionForm::insidePhoto(QStringLiteral("1500"), QStringLiteral("1000")), "1500");
}

} // namespace
} // namespace fx::test
