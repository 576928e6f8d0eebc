// Which serial numbers the viewer lists for each mode, and in which order.
#include "ViewerStation.h"

#include "certificates/ViewerList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

using cert::ViewerQuery;

// Runs the viewer's list query against a station database and checks which serial numbers come
// back for each mode. Before each test the fixture stores five readings whose dates, results,
// cancel marks and vehicle numbers differ enough to tell the filters apart. A table of queries
// then goes through one helper, which builds the state rules anew for each case. The second test
// needs no database: it drives the number list directly through append, sort, squeeze and a
// further append.
class ViewerListTest : public ::testing::Test {
protected:
    ViewerStation s;
    void SetUp() override {
        // Inserted out of order: the list sorts serial numbers as text, whatever the query returns.
        add("KL9", {2024, 3, 9}, "PASS", "0", "KA01A1");
        add("KL10", {2024, 3, 10}, "FAIL", "0", "KA01A1");
        add("KL11", {2024, 3, 10}, "ABORTED", "0", "KA01B2");
        // A pass with the cancel mark set: the Delhi cancellation list must pick it by that mark,
        // while the FAIL and ABORTED list must leave it out.
        add("KL12", {2024, 3, 11}, "PASS", "1", "KA01B2");
        // One day before the ranges that start on the 9th, so they drop it; the Delhi case starts
        // on the 1st and does reach it.
        add("KL08", {2024, 3, 8}, "FAIL", "1", "KA01A1");
    }
    void add(const char* serial, QDate date, const char* result, const char* cancel, const char* vno) {
        s.insertReading({{u"Serialno"_s, QLatin1String(serial)},
                         {u"Testdate"_s, date},
                         {u"Result"_s, QLatin1String(result)},
                         {u"cancel"_s, QLatin1String(cancel)},
                         {u"VehicleNo"_s, QLatin1String(vno)}});
    }
    QStringList list(ViewerQuery q, const char* state = "KA") {
        return cert::ViewerSerials(s.main(), q, StateRules(QLatin1String(state))).toList();
    }
};

// Text order compares character by character, so KL10 comes before KL9 because 1 sorts below 9.
TEST_F(ViewerListTest, EachModeListsItsRecordsSortedAsText) {
    const QDate from(2024, 3, 9), to(2024, 3, 11);
    struct Case {
        const char* what;
        ViewerQuery q;
        const char* state;
        QStringList expected;
    } cases[] = {
        {"date range, both days included",
         {ViewerMode::DateRange, from, to, {}, {}, false},
         "KA",
         {u"KL10"_s, u"KL11"_s, u"KL12"_s, u"KL9"_s}},
        {"one day", {ViewerMode::DateRange, to, to, {}, {}, false}, "KA", {u"KL12"_s}},
        {"rejected list: FAIL and ABORTED",
         {ViewerMode::RejectedList, from, to, {}, {}, false},
         "KA",
         {u"KL10"_s, u"KL11"_s}},
        {"Delhi cancellation list",
         {ViewerMode::RejectedList, QDate(2024, 3, 1), to, {}, {}, true},
         "DL",
         {u"KL08"_s, u"KL12"_s}},
        {"cancellation choice only counts in Delhi",
         {ViewerMode::RejectedList, from, to, {}, {}, true},
         "GJ",
         {u"KL10"_s, u"KL11"_s}},
        {"vehicle number",
         {ViewerMode::VehicleNumber, {}, {}, u"KA01A1"_s, {}, false},
         "KA",
         {u"KL08"_s, u"KL10"_s, u"KL9"_s}},
        {"the test just completed",
         {ViewerMode::JustCompleted, {}, {}, {}, u"KL11"_s, false},
         "KA",
         {u"KL11"_s}},
        {"an unknown serial number", {ViewerMode::JustCompleted, {}, {}, {}, u"KL99"_s, false}, "KA", {}},
        {"typed text stays a value",
         {ViewerMode::VehicleNumber, {}, {}, u"x' OR '1'='1"_s, {}, false},
         "KA",
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list(c.q, c.state), c.expected) << c.what;
}

// The list keeps its numbers in one block: sorted without regard to case (numbers that differ only in case
// by their bytes), numbers of one length kept without their ends once squeezed, and appended to after.
TEST(SerialList, SortsAsTextAndKeepsNumbersOfOneLengthWithoutEnds) {
    // KA0000002 must precede ka0000002 although it is stored later, since K (0x4B) is below k
    // (0x6B); K€1 follows kl9 because € is above l.
    struct Case {
        QStringList stored, listed;
    } cases[] = {
        {{u"KA0000003"_s, u"ka0000002"_s, u"KA0000002"_s, u"KA0000001"_s},
         {u"KA0000001"_s, u"KA0000002"_s, u"ka0000002"_s, u"KA0000003"_s}},
        {{u"KL10"_s, u"kl9"_s, u"K€1"_s, u"KL08"_s}, {u"KL08"_s, u"KL10"_s, u"kl9"_s, u"K€1"_s}},
        {{u"A2"_s, u"A1"_s}, {u"A1"_s, u"A2"_s}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        cert::SerialList list;
        for (const QString& n : c.stored)
            list.append(n);
        list.sortAsText();
        list.squeeze();
        EXPECT_EQ(list.toList(), c.listed) << c.stored.join(u' ').toStdString();
        // An append after the squeeze must cope with either length: Z1 differs from the
        // nine-character numbers, matches A1 and A2, and is the first entry of the empty list.
        list.append(u"Z1"_s);
        EXPECT_EQ(list.toList(), c.listed + QStringList{u"Z1"_s});
    }
}

} // namespace
} // namespace fx::test
