#include "certificates/ViewerList.h"

#include <QAnyStringView>

#include <algorithm>
#include <numeric>

namespace fx::cert {

QUtf8StringView SerialList::view(int i) const {
    const quint32 from = i == 0 ? 0 : m_ends[size_t(i) - 1];
    return QUtf8StringView(m_text.constData() + from, qsizetype(m_ends[size_t(i)] - from));
}

QString SerialList::at(int i) const {
    return view(i).toString();
}

void SerialList::append(const QString& serial) {
    m_text += serial.toUtf8();
    m_ends.push_back(quint32(m_text.size()));
}

void SerialList::sortAsText() {
    const auto before = [this](int a, int b) {
        return QAnyStringView::compare(view(a), view(b), Qt::CaseInsensitive) < 0;
    };
    // The database's order already is this order for serial numbers in one case: nothing to move then.
    bool sorted = true;
    for (int i = 1; i < size() && sorted; ++i)
        sorted = !before(i, i - 1);
    if (sorted) return;
    std::vector<int> order(m_ends.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), before);
    SerialList out;
    out.m_text.reserve(m_text.size());
    out.m_ends.reserve(m_ends.size());
    for (int i : order) {
        const QUtf8StringView v = view(i);
        out.m_text.append(v.data(), v.size());
        out.m_ends.push_back(quint32(out.m_text.size()));
    }
    *this = std::move(out);
}

void SerialList::squeeze() {
    m_text.squeeze();
    m_ends.shrink_to_fit();
}

QStringList SerialList::toList() const {
    QStringList out;
    out.reserve(size());
    for (int i = 0; i < size(); ++i)
        out << at(i);
    return out;
}

SerialList ViewerSerials(db::Connection& main, const ViewerQuery& q, const StateRules& rules) {
    QString sql;
    db::Params params;
    switch (q.mode) {
    case kDateRange:
        sql = QStringLiteral("SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ? ORDER BY Serialno");
        params = {q.from, q.to};
        break;
    case kRejectedList:
        if (rules.listsCancellations() && q.cancellationList)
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
        sql = QStringLiteral("SELECT Serialno FROM reading WHERE Serialno = ? LIMIT 1");
        params = {q.currentSerial};
        break;
    default:
        return {};
    }
    // Straight from the statement: years of tests are hundreds of thousands of serial numbers.
    SerialList serials;
    db::Statement st = main.prepare(sql);
    st.bindAll(params);
    while (st.step())
        serials.append(st.value(0).toString());
    serials.sortAsText();
    serials.squeeze();
    return serials;
}

void SerialListModel::setSerials(SerialList serials) {
    beginResetModel();
    m_serials = std::move(serials);
    endResetModel();
}

int SerialListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_serials.size();
}

QVariant SerialListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_serials.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_serials.at(index.row());
}

} // namespace fx::cert
