// Converting the old engine's values: dates and times from their day numbers, Singles, decimals, photos
// out of their OLE wrapper, and what is kept when a value cannot be converted.
#include "legacy/LegacyValues.h"
#include "OldLayoutStation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx;
using legacy::convert;

TEST(LegacyValues, JetDatesAsTheNewSchemaStoresThem) {
    struct Case {
        double days;
        const char* text;
    } cases[] = {
        {45322.0, "2024-01-31"},          // a whole day
        {0.4274305555555556, "10:15:30"}, // a time alone sits on day 0
        {0.0, "00:00:00"},                // midnight alone
        {45322.5, "2024-01-31 12:00:00"}, // both
        {45322.99999999, "2024-02-01"},   // rounds up into the next day
        {1.0, "1899-12-31"},
        {-1.25, "1899-12-29 06:00:00"}, // before day 0 the fraction is still the time of day
        {-0.5, "12:00:00"},
        {2958465.0, "9999-12-31"},
        {-657434.0, "0100-01-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legacy::jetDateText(c.days).value_or(QStringLiteral("<none>")), QLatin1String(c.text))
            << c.days;
    for (double bad : {2958466.0, -657435.0, std::nan(""), 1e300})
        EXPECT_FALSE(legacy::jetDateText(bad).has_value()) << bad;
    // Round trip with the day numbers the test station writes.
    EXPECT_EQ(legacy::jetDateText(test::jetDays(2024, 2, 29, 23, 59, 59)),
              QStringLiteral("2024-02-29 23:59:59"));
}

TEST(LegacyValues, ValuesByColumnType) {
    using T = jet::Type;
    struct Case {
        jet::Column column;
        QVariant stored;
        QVariant want;
    } cases[] = {
        {{u"a"_s, T::Text}, QStringLiteral("x"), QStringLiteral("x")},
        {{u"a"_s, T::Text}, QString(QLatin1String("")), QString(QLatin1String(""))},
        {{u"a"_s, T::Text}, QVariant(), QVariant()},
        {{u"a"_s, T::Boolean}, true, qint64(1)},
        {{u"a"_s, T::Boolean}, false, qint64(0)},
        {{u"a"_s, T::Integer}, qint64(-7), qint64(-7)},
        {{u"a"_s, T::Single}, double(35.2f), 35.2},
        {{u"a"_s, T::Double}, 444.555, 444.555},
        {{u"a"_s, T::Currency}, 3.5, 3.5},
        {{u"a"_s, T::DateTime}, 45322.0, QStringLiteral("2024-01-31")},
        {{u"a"_s, T::Decimal, 0}, QStringLiteral("-123456789012345678"), qint64(-123456789012345678)},
        {{u"a"_s, T::Decimal, 2}, QStringLiteral("12.50"), 12.5},
    };
    for (const Case& c : cases) {
        const legacy::Converted v = convert(c.column, {c.stored, {}});
        EXPECT_EQ(v.value, c.want) << jet::typeName(c.column.type).toStdString() << " "
                                   << c.stored.toString().toStdString();
        EXPECT_EQ(v.value.isNull(), c.want.isNull());
        EXPECT_TRUE(v.problem.isEmpty());
    }
}

TEST(LegacyValues, UnconvertibleValuesAreKeptAndSaid) {
    using T = jet::Type;
    const legacy::Converted date = convert({u"Testdate"_s, T::DateTime}, {1e300, {}});
    EXPECT_EQ(date.value, QVariant(1e300));
    EXPECT_TRUE(date.problem.contains(QStringLiteral("not a date"))) << date.problem.toStdString();

    const legacy::Converted partial =
        convert({u"Photo"_s, T::OleObject},
                {QByteArray("\xFF\xD8\xFF", 3), QStringLiteral("read 3 of its 900 bytes")});
    EXPECT_EQ(partial.value, QVariant(QByteArray("\xFF\xD8\xFF", 3)));
    EXPECT_TRUE(partial.problem.contains(QStringLiteral("900"))) << partial.problem.toStdString();

    const legacy::Converted unread =
        convert({u"a"_s, T::Other}, {QVariant(), QStringLiteral("column type 18 is not read")});
    EXPECT_TRUE(unread.value.isNull());
    EXPECT_FALSE(unread.problem.isEmpty());

    const legacy::Converted notJpeg = convert({u"Photo"_s, T::OleObject}, {QByteArray("BM1234"), {}});
    EXPECT_EQ(notJpeg.value, QVariant(QByteArray("BM1234")));
    EXPECT_FALSE(notJpeg.problem.isEmpty());
}

TEST(LegacyValues, PhotoOutOfItsOleWrapper) {
    const QByteArray jpeg = test::oldPhoto(7);
    bool isJpeg = false;
    EXPECT_EQ(legacy::photoBytes(jpeg, &isJpeg), jpeg);
    EXPECT_TRUE(isJpeg);
    // The wrapper's trailer holds FF D9 and FF D8 bytes: the picture ends where its own data ends.
    EXPECT_EQ(legacy::photoBytes(test::oleWrapped(jpeg), &isJpeg), jpeg);
    EXPECT_TRUE(isJpeg);
    // An OLE object holding another kind of picture stays as stored.
    const QByteArray broken = test::oleWrapped(QByteArray("BM") + QByteArray(40, '\x11'));
    EXPECT_EQ(legacy::photoBytes(broken, &isJpeg), broken);
    EXPECT_FALSE(isJpeg);
}
