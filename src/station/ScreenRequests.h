// What a screen is asked to show when another screen opens it. The opener fills one in and hands it to the
// main frame with the screen's name (MDIForm1::openScreen); nothing of it stays behind in the context.
#pragma once

#include "station/Modes.h"

#include <QDate>
#include <QString>

namespace fx {

// The certificate viewer's list: which tests, and for the test just done which one.
struct ViewerRequest {
    ViewerMode mode = ViewerMode::JustCompleted;
    QDate from, to;        // DateRange and RejectedList, both days included
    QString vehicleNo;     // VehicleNumber
    QString currentSerial; // JustCompleted: the test just completed or resumed
    bool cancellationList =
        false; // RejectedList on a Delhi station: cancelled tests instead of rejected ones

    static ViewerRequest justCompleted(const QString& serial) {
        ViewerRequest r;
        r.currentSerial = serial;
        return r;
    }
};

// The statement a report menu's option asks the period screens for. The screens choose by it, never by the
// option's caption.
enum class StatementKind {
    DateWiseSummary, // the general menu's date-wise summary
    DailyReport,
    DailySummary,
    MonthlySummary,
    MonthlyReport,
    RejectedReport, // Karnataka's rejected tests of a day
};

// The statements of a month: their period screen picks a month instead of a day.
constexpr bool isMonthly(StatementKind k) {
    return k == StatementKind::MonthlySummary || k == StatementKind::MonthlyReport;
}

struct StatementRequest {
    StatementKind kind = StatementKind::DateWiseSummary;
    QString pickerLabel; // the single-date screen's label when the menu sets one; empty: its own
};

} // namespace fx
