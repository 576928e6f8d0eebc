// Which serial numbers the viewer lists for each mode, and in which order.
#include "ViewerStation.h"

#include "certificates/ViewerList.h"

#include <gtest/gtest.h>

namespace fx::test {
namespace {

using cert::ViewerQuery;

class ViewerListTest : public ::testing::Test {
protected:
    ViewerStation s;
    void SetUp() override {
        // Inserted out of order: the list sorts serial numbers as text, whatever the query returns.
        add("KL9", {2024, 3, 9}, "PASS", "0", "KA01A1");
        add("KL10", {2024, 3, 10}, "FAIL", "0", "KA01A1");
        add("KL11", {2024, 3, 10}, "ABORTED", "0", "KA01B2");
        add("KL12", {2024, 3, 11}, "PASS", "1", "KA01B2");
        add("KL08", {2024, 3, 8}, "FAIL", "1", "KA01A1");
    }
    void add(const char* serial, QDate date, const char* result, const char* cancel, const char* vno) {
        s.insertReading({{"Serialno", serial},
                         {"Testdate", date},
                         {"Result", result},
                         {"cancel", cancel},
                         {"VehicleNo", vno}});
    }
    QStringList list(ViewerQuery q, const char* state = "KA") {
        return cert::ViewerSerials(s.main(), q, StateRules(QLatin1String(state))).toList();
    }
};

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
         {"KL10", "KL11", "KL12", "KL9"}},
        {"one day", {ViewerMode::DateRange, to, to, {}, {}, false}, "KA", {"KL12"}},
        {"rejected list: FAIL and ABORTED",
         {ViewerMode::RejectedList, from, to, {}, {}, false},
         "KA",
         {"KL10", "KL11"}},
        {"Delhi cancellation list",
         {ViewerMode::RejectedList, QDate(2024, 3, 1), to, {}, {}, true},
         "DL",
         {"KL08", "KL12"}},
        {"cancellation choice only counts in Delhi",
         {ViewerMode::RejectedList, from, to, {}, {}, true},
         "GJ",
         {"KL10", "KL11"}},
        {"vehicle number",
         {ViewerMode::VehicleNumber, {}, {}, "KA01A1", {}, false},
         "KA",
         {"KL08", "KL10", "KL9"}},
        {"the test just completed", {ViewerMode::JustCompleted, {}, {}, {}, "KL11", false}, "KA", {"KL11"}},
        {"an unknown serial number", {ViewerMode::JustCompleted, {}, {}, {}, "KL99", false}, "KA", {}},
        {"typed text stays a value",
         {ViewerMode::VehicleNumber, {}, {}, "x' OR '1'='1", {}, false},
         "KA",
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list(c.q, c.state), c.expected) << c.what;
}

} // namespace
} // namespace fx::test
