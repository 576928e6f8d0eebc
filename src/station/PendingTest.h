// The entry screen's values of the current test, captured at Save and read by the storing step.
#pragma once

#include <QDateTime>
#include <QString>

namespace fx {

struct PendingTest {
    QString jobNo;    // the "Job Number" label
    QString serialNo; // the "Serial No." label; a Delhi rejection is renumbered when stored
    QString customerName;
    QString vehicleNo;
    QString engineNo;
    QString chassisNo;
    double kms = 0;
    QString make;
    QString model;
    QString colour;
    QString operatorName;
    QString ownerMobile; // ten digits; empty where the station does not ask for it
    QString vehicleType;
    QString yearOfRegistration; // the date picker's value in its display format ("yyyy", "MMM,yyyy",
                                // "dd/MM/yyyy")
    double fee = 0;             // fee of the vehicle category named like the vehicle type
    QString engineType = QStringLiteral("-");
    int vehicleMode = 1;
    QString address1;
    QString address2;
    QString address3;
    double kLimit = 0; // 1/m, from the Bharat stage
    double oLimit = 0; // %, from the Bharat stage
    QDateTime started; // when ENTER on the main screen started this test; cleared once it is stored
};

} // namespace fx
