/*
 * Builds a named date field whose bounds are set before its value, so that the value is held
 * within them.
 */
#include "service/screens/DateRange.h"

#include <QDateEdit>

namespace fx::service {

QDateEdit* MakeDatePicker(QWidget* parent, const QString& name, const QDate& today, const QDate& value) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setDateRange(kEarliestTestDate, today);
    d->setDate(value);
    return d;
}

} // namespace fx::service
