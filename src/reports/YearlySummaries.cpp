/*
 * Counts tests and sums fees per month straight from the reading table, and rebuilds feesummary
 * with one row per test date. ReportYear gives the first and last day that bound the two yearly
 * queries. SQL groups the tests by the year-and-month head of the date, and monthIndex turns each
 * group into an array slot. The yearly functions only read, while FEE_REPORT replaces the whole
 * content of its table inside one transaction.
 */
#include "reports/YearlySummaries.h"

namespace fx::reports {

QDate ReportYear::first() const {
    return financial ? QDate(year, 4, 1) : QDate(year, 1, 1);
}

QDate ReportYear::last() const {
    return financial ? QDate(year + 1, 3, 31) : QDate(year, 12, 31);
}

int monthIndex(const QDate& d, bool financial) {
    if (!financial) return d.month();
    // April to December move down by 3, January to March up by 9: April gives 1, December 9,
    // January 10 and March 12.
    return d.month() >= 4 ? d.month() - 3 : d.month() + 9;
}

namespace {

// The month of an ISO date text ("2008-04-17" → index of April).
int indexOfIsoMonth(const QString& yearMonth, bool financial) {
    // The group key holds year and month only, so a first day is added to make a full date. Text
    // that still gives no date yields 0, which both callers skip.
    const QDate d = QDate::fromString(yearMonth + QStringLiteral("-01"), Qt::ISODate);
    return d.isValid() ? monthIndex(d, financial) : 0;
}

} // namespace

YearCounts yearlyCounts(db::Connection& main, const ReportYear& y) {
    YearCounts out;
    // One pass over the date index: it holds the date and the result of every test.
    db::Statement st = main.prepare(
        QStringLiteral(
            "SELECT substr(Testdate, 1, 7), count(*), sum(Result = 'PASS'%1), sum(Result = 'FAIL'%1) "
            "FROM reading WHERE Testdate BETWEEN ? AND ? GROUP BY substr(Testdate, 1, 7)")
            .arg(db::kNoCase));
    st.bindAll({y.first(), y.last()});
    while (st.step()) {
        const int m = indexOfIsoMonth(st.value(0).toString(), y.financial);
        if (m < 1 || m > 12) continue;
        const int tested = st.value(1).toInt(), passed = st.value(2).toInt(), failed = st.value(3).toInt();
        out.tested[m - 1] += tested;
        out.passed[m - 1] += passed;
        out.failed[m - 1] += failed;
        // Aborted is the remainder, so it needs no condition of its own in the query: 10 tests
        // with 7 passed and 2 failed add 1.
        out.aborted[m - 1] += tested - passed - failed;
    }
    for (int m = 0; m < 12; ++m) {
        out.totalTested += out.tested[m];
        out.totalPassed += out.passed[m];
        out.totalFailed += out.failed[m];
        out.totalAborted += out.aborted[m];
    }
    return out;
}

YearFees yearlyFees(db::Connection& main, const ReportYear& y) {
    YearFees out;
    db::Statement st = main.prepare(QStringLiteral(
        "SELECT substr(Testdate, 1, 7), total(Fee) FROM reading WHERE Testdate BETWEEN ? AND ? "
        "GROUP BY substr(Testdate, 1, 7)"));
    st.bindAll({y.first(), y.last()});
    while (st.step()) {
        const int m = indexOfIsoMonth(st.value(0).toString(), y.financial);
        if (m < 1 || m > 12) continue;
        out.month[m - 1] += st.value(1).toDouble();
    }
    for (double v : out.month)
        out.total += v;
    return out;
}

int FEE_REPORT(db::Connection& main, const QDate& from, const QDate& to, const QString& type) {
    const bool all = type == QLatin1String(kAllTypes);
    db::Params params{from, to};
    // The type is bound last because its condition is added behind the two dates; for "ALL" both
    // the condition and the value are left out.
    if (!all) params << type;
    db::Transaction t(main);
    main.exec(QStringLiteral("DELETE FROM feesummary"));
    // One row per day, however the day's tests lie in the table.
    main.exec(QStringLiteral("INSERT INTO feesummary (dte, type, Fee) "
                             "SELECT Testdate, CAST(count(*) AS TEXT), total(Fee) FROM reading "
                             "WHERE Testdate BETWEEN ? AND ?%1 GROUP BY Testdate ORDER BY Testdate")
                  .arg(all ? QString() : QStringLiteral(" AND vehicletype = ?") + db::kNoCase),
              params);
    const int rows = main.changes();
    if (rows == 0) return 0; // rolled back: the table stays as it was
    t.commit();
    return rows;
}

} // namespace fx::reports
