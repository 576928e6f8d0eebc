#include "certificates/ViewerList.h"

#include <algorithm>

namespace fx::cert {

QStringList ViewerSerials(db::Connection& main, const ViewerQuery& q, const QString& stateCode) {
    QString sql;
    db::Params params;
    switch (q.mode) {
    case kDateRange:
        sql = QStringLiteral("SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ? ORDER BY Serialno");
        params = {q.from, q.to};
        break;
    case kRejectedList:
        if (stateCode == QLatin1String("DL") && q.cancellationList)
            sql =
                QStringLiteral("SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ? AND cancel = '1' "
                               "ORDER BY Serialno");
        else
            sql = QStringLiteral("SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ? "
                                 "AND (Result = 'FAIL' OR Result = 'ABORTED') ORDER BY Serialno");
        params = {q.from, q.to};
        break;
    case kVehicleNumber:
        sql = QStringLiteral("SELECT Serialno FROM reading WHERE VehicleNo = ?");
        params = {q.vehicleNo};
        break;
    case kJustCompleted:
        sql = QStringLiteral("SELECT Serialno FROM reading WHERE Serialno = ?");
        params = {q.currentSerial};
        break;
    default:
        return {};
    }
    // Straight from the statement: years of tests are hundreds of thousands of serial numbers.
    QStringList serials;
    db::Statement st = main.prepare(sql);
    st.bindAll(params);
    while (st.step())
        serials << st.value(0).toString();
    if (q.mode == kJustCompleted && serials.size() > 1) serials = serials.mid(0, 1);
    sortAsText(serials);
    return serials;
}

void sortAsText(QStringList& serials) {
    const auto before = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    // The database's order already is this order for serial numbers in one case: nothing to move then.
    if (std::is_sorted(serials.begin(), serials.end(), before)) return;
    std::stable_sort(serials.begin(), serials.end(), before);
}

} // namespace fx::cert
