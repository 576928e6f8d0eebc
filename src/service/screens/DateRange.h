// The date pickers of the archive screens: "dd/MM/yyyy", from 1 January 2003 up to today.
#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

namespace fx::service {

inline const QDate kEarliestTestDate{2003, 1, 1};

QDateEdit* MakeDatePicker(QWidget* parent, const QString& name, const QDate& today, const QDate& value);

} // namespace fx::service
