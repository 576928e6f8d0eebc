/*
 * Counts a period's tests by vehicle class and outcome, and stores the result in GJ_SUM.
 * GujaratCount does the counting: step reads rows from an open statement into per-class counts and
 * serial lists, and summary derives the grand totals and texts from them. countGujarat drives it
 * to the end in one go; GJ_SUMMARY then writes the result through writeGujaratSum, unless no test
 * was found.
 */
#include "reports/GujaratSummary.h"

#include <QStringList>

#include <algorithm>

namespace fx::reports {

namespace {

QString listText(const QStringList& serials) {
    return serials.isEmpty() ? QStringLiteral(" ") : serials.join(u',');
}

} // namespace

// The index selects both the count slot and the suffix in kGujaratClassSuffix, so the two orders
// must agree. Only the first character decides: a type starting with 4 gives 2, suffix 4W, and an
// empty type gives 5.
int gujaratClassOf(const QString& vehicleType) {
    const QChar c = vehicleType.isEmpty() ? QChar() : vehicleType.at(0);
    if (c == u'2') return 0;
    if (c == u'3') return 1;
    if (c == u'4') return 2;
    if (c == u'6') return 3;
    if (c == u'1') return 4;
    return 5;
}

// The ordering by serial is needed: summary takes the issued range from the first and last passed
// serial.
GujaratCount::GujaratCount(db::Connection& main, const QDate& from, const QDate& to)
    : m_st(main.prepare(QStringLiteral(
          "SELECT Serialno, vehicletype, cancel, Result FROM reading WHERE Testdate BETWEEN ? AND ? "
          "ORDER BY Serialno"))) {
    m_st.bindAll({from, to});
}

bool GujaratCount::step(int tests) {
    // At least one row is tried even when tests is zero or negative, so repeated calls make
    // progress. With exactly 1000 rows, step(1000) returns false and the next call finds the end.
    for (int i = 0; !m_done && i < std::max(tests, 1); ++i) {
        if (!m_st.step()) {
            m_done = true;
            break;
        }
        m_any = true;
        const QString serial = m_st.value(0).toString();
        const int cls = gujaratClassOf(m_st.value(1).toString());
        const QString cancel = m_st.value(2).toString().trimmed();
        const bool pass = db::sameText(m_st.value(3).toString(), u"PASS");
        ++m_s.total[cls];
        // Exactly one of passed, cancelled, rejected; a cancelled pass counts as cancelled only.
        if (cancel == QLatin1String("0") && pass)
            ++m_s.passed[cls];
        else if (cancel == QLatin1String("1"))
            ++m_s.cancelled[cls];
        else
            ++m_s.rejected[cls];
        if (cancel == QLatin1String("0") && pass) m_passed << serial;
        if (cancel == QLatin1String("0") && !pass) m_rejected << serial;
        if (cancel == QLatin1String("1")) m_cancelled << serial;
    }
    return m_done;
}

GujaratSummary GujaratCount::summary() const {
    // Works on a copy, so that repeated calls do not add the totals twice.
    GujaratSummary s = m_s;
    for (int c = 0; c < kGujaratClasses; ++c) {
        s.totalChecked += s.total[c];
        s.totalRejected += s.rejected[c];
        s.totalPassed += s.passed[c];
    }
    s.totalCancelled = int(m_cancelled.size());
    s.passList = listText(m_passed);
    s.rejList = listText(m_rejected);
    s.canList = listText(m_cancelled);
    // Only the ends are shown: passes 3, 5 and 9 give "3   TO   9", and a single pass stands on
    // both sides.
    s.issuedList = m_passed.isEmpty() ? QStringLiteral(" ")
                                      : m_passed.first() + QStringLiteral("   TO   ") + m_passed.last();
    return s;
}

GujaratSummary countGujarat(db::Connection& main, const QDate& from, const QDate& to, bool* found) {
    GujaratCount count(main, from, to);
    while (!count.step(1000)) {
    }
    if (found) *found = count.found();
    return count.summary();
}

bool GJ_SUMMARY(db::Connection& main, const QDate& from, const QDate& to, GujaratSummary* out) {
    bool found = false;
    const GujaratSummary s = countGujarat(main, from, to, &found);
    // The caller's copy is filled even when nothing was found, with zero counts and single-space
    // lists.
    if (out) *out = s;
    if (!found) return false;
    writeGujaratSum(main, s);
    return true;
}

void writeGujaratSum(db::Connection& main, const GujaratSummary& s) {
    QStringList columns;
    db::Params values;
    for (int c = 0; c < kGujaratClasses; ++c) {
        // Class 0 yields Tot2W, Rej2W, Pass2W and Can2W. Columns and values pair by position, so
        // both must grow in the same order.
        const QString suffix = QLatin1String(kGujaratClassSuffix[c]);
        columns << QStringLiteral("Tot") + suffix << QStringLiteral("Rej") + suffix
                << QStringLiteral("Pass") + suffix << QStringLiteral("Can") + suffix;
        values << s.total[c] << s.rejected[c] << s.passed[c] << s.cancelled[c];
    }
    columns << QStringLiteral("totcheck") << QStringLiteral("totrej") << QStringLiteral("totpass")
            << QStringLiteral("totcam") << QStringLiteral("issuedlist") << QStringLiteral("rejlist")
            << QStringLiteral("passlist") << QStringLiteral("canlist");
    values << s.totalChecked << s.totalRejected << s.totalPassed << s.totalCancelled << s.issuedList
           << s.rejList << s.passList << s.canList;

    main.begin();
    try {
        const QVector<db::Row> first = main.query(QStringLiteral("SELECT rowid FROM GJ_SUM LIMIT 1"));
        QStringList marks;
        if (first.isEmpty()) {
            main.exec(db::insertSql(QStringLiteral("GJ_SUM"), columns), values);
        } else {
            for (const QString& c : columns)
                marks << c + QStringLiteral(" = ?");
            db::Params params = values;
            // The rowid goes last because its placeholder follows those of the SET list.
            params << first.first().value(0);
            main.exec(
                QStringLiteral("UPDATE GJ_SUM SET %1 WHERE rowid = ?").arg(marks.join(QStringLiteral(", "))),
                params);
        }
        main.commit();
    } catch (...) {
        main.rollback();
        throw;
    }
}

} // namespace fx::reports
