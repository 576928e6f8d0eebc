// The certificate viewer's list: the serial numbers of the records the caller asked for, sorted as text.
#pragma once

#include "platform/db/Database.h"
#include "station/Modes.h"
#include "station/ScreenRequests.h"
#include "station/StateRules.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <vector>

namespace fx::cert {

inline constexpr ViewerMode kDateRange = ViewerMode::DateRange;
inline constexpr ViewerMode kVehicleNumber = ViewerMode::VehicleNumber;
inline constexpr ViewerMode kRejectedList = ViewerMode::RejectedList;
inline constexpr ViewerMode kJustCompleted = ViewerMode::JustCompleted;

// The viewer lists what its request asks for.
using ViewerQuery = ViewerRequest;

// Serial numbers kept as one block of text and where each ends: ten years of a station are 700 000 of them,
// about 13 bytes each here instead of some 70 as a list of strings, and 9 once squeezed when they are all of
// one length, as a station's are.
class SerialList {
public:
    int size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    QString at(int i) const;
    void append(const QString& serial);
    // As text, case-insensitively (the list box's order), two numbers that differ only in case by their
    // bytes; a list already in that order is left as it is.
    void sortAsText();
    // Gives back the room kept for more numbers; numbers all of one length keep no ends at all.
    void squeeze();
    QStringList toList() const;

private:
    QUtf8StringView view(int i) const;
    quint32 end(int i) const { return m_width ? quint32(i + 1) * m_width : m_ends[size_t(i)]; }
    void keepEnds(); // one end for each number again
    QByteArray m_text;
    std::vector<quint32> m_ends; // the end of each serial number in m_text, unless all are m_width long
    quint32 m_width = 0;
    int m_count = 0;
};

// Reads the serial numbers for the query, sorted as text; every input is a bound parameter. An unknown mode
// lists nothing.
SerialList ViewerSerials(db::Connection& main, const ViewerQuery& q, const StateRules& rules);

// The viewer's list box over a SerialList: a row is a serial number, made into text only when it is shown.
class SerialListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setSerials(SerialList serials);
    QString serial(int row) const {
        return row >= 0 && row < m_serials.size() ? m_serials.at(row) : QString();
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    SerialList m_serials;
};

} // namespace fx::cert
