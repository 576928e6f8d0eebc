// A station's history for the benchmarks: n earlier tests written by one statement (a loop of inserts would
// take longer than the measurement), with 60 % distinct owners, a dozen colours, one test in nine failed.
#pragma once

#include "platform/db/Database.h"

namespace fx::bench {

inline void FillReading(db::Connection& db, int n) {
    if (n <= 0) return;
    db.exec(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO reading (Jobno, Serialno, Customername, VehicleNo, EngNo, Chassisno, kmscovered, "
            "make, model, vehicletype, YrReg, vehiclecolor, TestedBy, Testdate, Testtime, Validtill, Fee, "
            "O1, "
            "K1, Oavg, Kavg, Result, RecCount, PrePrintedNo, Remarks, EngType, ir1, mr1, tm1, SpecOT, "
            "SpecIr, "
            "SpecMr, RPMLIMITS, OT1, cancel, VHMODE, OLIMIT, KLIMIT) "
            "SELECT i, printf('KA%06d', i), 'OWNER ' || char(65 + (i * 11 % 420000) / 17576 % 26) || "
            "char(65 + (i * 11 % 420000) / 676 % 26) || char(65 + (i * 11 % 420000) / 26 % 26) || "
            "char(65 + (i * 11 % 420000) % 26), printf('KA05MN%06d', i), 'E' || i, 'C' || i, i * 3, 'TATA', "
            "'ACE', '4Wheeler', '2015', "
            "CASE i % 12 WHEN 0 THEN 'WHITE' WHEN 1 THEN 'RED' WHEN 2 THEN 'BLUE' WHEN 3 THEN 'BLACK' "
            "WHEN 4 THEN 'GREEN' WHEN 5 THEN 'YELLOW' WHEN 6 THEN 'GREY' WHEN 7 THEN 'SILVER' "
            "WHEN 8 THEN 'BROWN' WHEN 9 THEN 'ORANGE' WHEN 10 THEN '*****' ELSE 'MAROON' END, 'SURESH', "
            "date('2016-01-01', '+' || (i / 200) || ' days'), '10:00:00', '2020-01-01', 150, 12.5, 0.5, "
            "'12.5', '0.5', CASE WHEN i % 9 = 0 THEN 'FAIL' ELSE 'PASS' END, 6, '-----', '-----', '-', 540, "
            "5480, 1.0, '027', '0541', '5481', '300', '67', '0', 1, '65', '2.45' FROM n"),
        {n});
    db.exec(QStringLiteral("UPDATE customer SET testcount = ?, jobcount = ?"), {n + 1, n + 1});
}

} // namespace fx::bench
