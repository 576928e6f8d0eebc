/*
 * Computes the figures of the state statements from the reading table and stores them in tables
 * for the layouts. Each writing function empties its table and refills it in one transaction, so
 * the table holds only the last period asked for. countDelhi just reads, and writeDelhiSummary
 * saves its result as a single row. The other two tables get one row per test and one row per day
 * number. What the rows do not carry, such as the month's first and last IDs, goes back to the
 * caller.
 */
#include "reports/StateStatements.h"

#include "store/Schema.h"

#include <QStringList>

#include <algorithm>

namespace fx::reports {

namespace {

// An unknown type gives kDelhiTypes, one past the named types, which is the slot for Others. The
// count arrays therefore need kDelhiTypes + 1 entries.
int delhiTypeOf(const QString& vehicleType) {
    for (int i = 0; i < kDelhiTypes; ++i)
        if (db::sameText(vehicleType, QString::fromLatin1(kDelhiTypeNames[i]))) return i;
    return kDelhiTypes;
}

QStringList quoted(const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << db::quoteIdent(n);
    return out;
}

} // namespace

DelhiCounts countDelhi(db::Connection& main, const QDate& from, const QDate& to, bool monthly) {
    DelhiCounts s;
    // One pass over the period: the counts by type, the passed range and the cancelled serial numbers.
    // Types and results compare without case ("Bus" is a bus).
    db::Statement st =
        main.prepare(QStringLiteral("SELECT vehicletype, count(*), sum(%1 = 'PASS' AND cancel = '0'), "
                                    "sum(%1 = 'FAIL' OR %1 = 'ABORTED'), sum(%1 <> 'PASS'), "
                                    "min(CASE WHEN %1 = 'PASS' AND cancel = '0' THEN Serialno END), "
                                    "max(CASE WHEN %1 = 'PASS' AND cancel = '0' THEN Serialno END), "
                                    "group_concat(CASE WHEN cancel = '1' THEN Serialno END, char(31)) "
                                    "FROM reading WHERE Testdate BETWEEN ? AND ? GROUP BY vehicletype%2")
                         .arg(QStringLiteral("Result") + db::kNoCase, db::kNoCase));
    st.bindAll({from, to});
    QString first, last;
    QStringList cancelled;
    while (st.step()) {
        const int t = delhiTypeOf(st.value(0).toString());
        // Adding matters because several groups can share a slot: two unknown types with 3 and 2
        // tests make 5 under Others. A cancelled pass counts here but not as passed, so the total
        // can exceed passed plus failed.
        s.total[t] += st.value(1).toInt();
        s.passed[t] += st.value(2).toInt();
        // A daily summary counts every result but a pass as failed among Others.
        s.failed[t] += (t == kDelhiTypes && !monthly ? st.value(4) : st.value(3)).toInt();
        if (!st.value(5).isNull()) {
            const QString a = st.value(5).toString(), b = st.value(6).toString();
            if (first.isNull() || a < first) first = a;
            if (last.isNull() || b > last) last = b;
        }
        // The database joins the numbers with character 31, a control character, so a comma inside
        // a serial number does not split it.
        if (!st.value(7).isNull()) cancelled << st.value(7).toString().split(QChar(31));
    }
    for (int t = 0; t <= kDelhiTypes; ++t) {
        s.tot += s.total[t];
        s.totrej += s.failed[t];
        s.totpass += s.passed[t];
    }
    s.passList = first.isNull() ? QStringLiteral("-") : first + QStringLiteral("  to  ") + last;
    // By serial number, as the database orders text.
    std::sort(cancelled.begin(), cancelled.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    // Counted before the list is turned into text, where an empty one becomes "-".
    s.cancelled = int(cancelled.size());
    s.cancelList = cancelled.isEmpty() ? QStringLiteral("-") : cancelled.join(u',');
    return s;
}

DelhiCounts writeDelhiSummary(db::Connection& main, const QDate& from, const QDate& to, bool monthly) {
    const DelhiCounts s = countDelhi(main, from, to, monthly);
    const QStringList kinds = {QStringLiteral("TOT"), QStringLiteral("PASS"), QStringLiteral("FAIL")};
    // Index t also selects the counts, so this order has to match kDelhiTypeNames.
    const char* prefixes[] = {"BUS", "TRUCK", "TEMPO", "CARS", "VAN"};
    QStringList columns;
    db::Params values;
    for (int k = 0; k < 3; ++k)
        for (int t = 0; t < kDelhiTypes; ++t) {
            columns << QLatin1String(prefixes[t]) + kinds[k];
            values << (k == 0 ? s.total[t] : k == 1 ? s.passed[t] : s.failed[t]);
        }
    columns << QStringLiteral("PASSLIST") << QStringLiteral("FAILLIST") << QStringLiteral("tot")
            << QStringLiteral("totrej") << QStringLiteral("totpass") << QStringLiteral("OthersTOT")
            << QStringLiteral("OthersPass") << QStringLiteral("OthersFail");
    values << s.passList << s.cancelList << s.tot << s.totrej << s.totpass << s.total[kDelhiTypes]
           << s.passed[kDelhiTypes] << s.failed[kDelhiTypes];
    db::Transaction t(main);
    main.exec(QStringLiteral("DELETE FROM DelhiSummary"));
    main.exec(db::insertSql(QStringLiteral("DelhiSummary"), columns), values);
    t.commit();
    return s;
}

int fillTempreading(db::Connection& main, const QDate& from, const QDate& to) {
    // The same names serve as target and source, so these 43 columns must exist in reading too.
    const QStringList head = schema::table(QStringLiteral("tempreading")).columnNames().mid(0, 43);
    const QString cols = quoted(head).join(QStringLiteral(", "));
    db::Transaction t(main);
    main.exec(QStringLiteral("DELETE FROM tempreading"));
    // Rows go in by serial number into the emptied table, so their row ids are the running numbers.
    main.exec(
        QStringLiteral("INSERT INTO tempreading (%1) SELECT %1 FROM reading WHERE Testdate BETWEEN ? AND ? "
                       "ORDER BY Serialno")
            .arg(cols),
        {from, to});
    // Has to be read before the UPDATE, which would replace the count with its own.
    const int rows = main.changes();
    // Subtracting the lowest row id starts the numbers at 1 whatever the first id is: 5, 6, 7
    // become 1, 2, 3.
    main.exec(
        QStringLiteral("UPDATE tempreading SET Sno = rowid - (SELECT min(rowid) FROM tempreading) + 1"));
    t.commit();
    return rows;
}

// The first character decides: "3Wheeler" gives 1 and "Bus" 3. An empty type yields a null
// character and ends in 4, with the others.
int maduraiClassOf(const QString& vehicleType) {
    const QChar c = vehicleType.isEmpty() ? QChar() : vehicleType.at(0);
    if (c == u'2') return 0;
    if (c == u'3') return 1;
    if (c == u'4') return 2;
    if (c == u'B') return 3;
    return 4;
}

MaduraiTotals fillRepmad(db::Connection& main, int year, int month) {
    struct Day {
        std::array<int, 5> pass{}, rej{};
        int issued = 0;
        QString passId, rejId;
    };
    std::array<Day, 31> days;
    MaduraiTotals out;
    const QDate first(year, month, 1);
    db::Statement st = main.prepare(QStringLiteral(
        "SELECT Testdate, Serialno, vehicletype, Result FROM reading WHERE Testdate BETWEEN ? AND ? "
        "ORDER BY Testdate, Serialno"));
    st.bindAll({first, first.addDays(first.daysInMonth() - 1)});
    // Rows arrive by date and then serial number, so the last one written to an ID field is the
    // latest, and the first ID of the month belongs to its earliest day with such a result.
    while (st.step()) {
        const QDate d = QDate::fromString(st.value(0).toString(), Qt::ISODate);
        // An invalid date has day 0 and would index days[-1].
        if (!d.isValid()) continue;
        Day& day = days[d.day() - 1];
        const QString serial = st.value(1).toString();
        const int cls = maduraiClassOf(st.value(2).toString());
        if (db::sameText(st.value(3).toString(), u"PASS")) {
            ++day.pass[cls];
            day.passId = serial;
            ++out.passed;
            if (out.passFirst.isEmpty()) out.passFirst = serial;
            out.passLast = serial;
        } else {
            ++day.rej[cls];
            day.rejId = serial;
            ++out.rejected;
            if (out.rejFirst.isEmpty()) out.rejFirst = serial;
            out.rejLast = serial;
        }
        ++day.issued;
    }
    for (QString* s : {&out.passFirst, &out.passLast, &out.rejFirst, &out.rejLast})
        if (s->isEmpty()) *s = QStringLiteral("----");

    const QStringList columns = schema::table(QStringLiteral("repmad")).columnNames();
    db::Transaction t(main);
    main.exec(QStringLiteral("DELETE FROM repmad"));
    db::Statement ins = main.prepare(db::insertSql(QStringLiteral("repmad"), columns));
    // All 31 rows are written even for a shorter month; days without tests get zeros and empty
    // IDs.
    for (int i = 0; i < 31; ++i) {
        const Day& d = days[i];
        // Values are bound by position, so they must follow the schema's column order: day, five
        // pass and rejected pairs, issued, then the two IDs, 14 in all.
        db::Params v{i + 1};
        for (int c = 0; c < 5; ++c)
            v << d.pass[c] << d.rej[c];
        v << d.issued << d.passId << d.rejId;
        ins.reset();
        ins.bindAll(v);
        ins.step();
    }
    t.commit();
    return out;
}

} // namespace fx::reports
