#include "certificates/ViewerList.h"

#include <QAnyStringView>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace fx::cert {

namespace {

// As text without regard to case, as the list box orders it (plain ASCII compared here, the rest by Qt),
// and two numbers that differ only in case by their bytes, so the order is the same whatever order the
// rows came in.
bool beforeAsText(QUtf8StringView a, QUtf8StringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    int c = 0;
    for (qsizetype i = 0; i < n && c == 0; ++i) {
        const uchar x = uchar(a.data()[i]), y = uchar(b.data()[i]);
        if ((x | y) & 0x80) {
            c = QAnyStringView::compare(a, b, Qt::CaseInsensitive);
            break;
        }
        const auto fold = [](uchar ch) { return ch >= 'A' && ch <= 'Z' ? uchar(ch + ('a' - 'A')) : ch; };
        c = int(fold(x)) - int(fold(y));
    }
    if (c == 0) c = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    if (c != 0) return c < 0;
    return QByteArrayView(a.data(), a.size()) < QByteArrayView(b.data(), b.size());
}

} // namespace

QUtf8StringView SerialList::view(int i) const {
    const quint32 from = i == 0 ? 0 : end(i - 1);
    return QUtf8StringView(m_text.constData() + from, qsizetype(end(i) - from));
}

void SerialList::keepEnds() {
    if (m_width == 0) return;
    m_ends.resize(size_t(m_count));
    for (int i = 0; i < m_count; ++i)
        m_ends[size_t(i)] = end(i);
    m_width = 0;
}

QString SerialList::at(int i) const {
    return view(i).toString();
}

void SerialList::append(const QString& serial) {
    keepEnds();
    m_text += serial.toUtf8();
    m_ends.push_back(quint32(m_text.size()));
    ++m_count;
}

void SerialList::sortAsText() {
    const auto before = [this](quint32 a, quint32 b) { return beforeAsText(view(int(a)), view(int(b))); };
    // The database's order already is this order for serial numbers in one case: nothing to move then.
    bool sorted = true;
    for (int i = 1; i < size() && sorted; ++i)
        sorted = !before(quint32(i), quint32(i - 1));
    if (sorted) return;
    keepEnds();
    // Sorted as positions, then written out in that order; each position, once its number is written,
    // becomes that number's end: a whole history sorts in twice its own room, not in a copy per number.
    std::vector<quint32> order(m_ends.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), before);
    QByteArray text(m_text.size(), Qt::Uninitialized);
    char* out = text.data();
    for (quint32& i : order) {
        const QUtf8StringView v = view(int(i));
        std::memcpy(out, v.data(), size_t(v.size()));
        out += v.size();
        i = quint32(out - text.constData());
    }
    m_text = std::move(text);
    m_ends = std::move(order);
}

void SerialList::squeeze() {
    m_text.squeeze();
    const quint32 width = m_count > 0 ? end(0) : 0;
    bool uniform = width > 0 && m_width == 0;
    for (int i = 1; i < m_count && uniform; ++i)
        uniform = end(i) - end(i - 1) == width;
    if (uniform) {
        m_width = width;
        std::vector<quint32>().swap(m_ends);
    } else {
        m_ends.shrink_to_fit();
    }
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
        sql = QStringLiteral("SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ?");
        params = {q.from, q.to};
        break;
    case kRejectedList:
        if (rules.listsCancellations() && q.cancellationList)
            sql = QStringLiteral(
                "SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ? AND cancel = '1'");
        else
            sql = QStringLiteral("SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ? "
                                 "AND (Result = 'FAIL' OR Result = 'ABORTED')");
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
    // Straight from the statement, in the order the date index gives them, and sorted here: SQLite would sort
    // them in memory, a block for each number (34 MB for 700 000 numbers, left resident once freed).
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
