// The station profile, the counters, the categories, the fee row and the date formats.
#include "TempStation.h"

#include "store/StationProfile.h"

#include <gtest/gtest.h>

using namespace fx;

TEST(StationProfile, NullColumnsGiveTheDefaultsAndUnreadableOnesKeepTheField) {
    test::TempStation st;
    st.setCustomer({{QStringLiteral("StationName"), QVariant()},
                    {QStringLiteral("CommPort"), QVariant()},
                    {QStringLiteral("StateCode"), QVariant()},
                    {QStringLiteral("CertFormat"), QVariant()},
                    {QStringLiteral("PhoneNo"), QVariant()},
                    {QStringLiteral("Camera"), QStringLiteral("not a number")},
                    {QStringLiteral("Password"), QString()}});
    StationProfile p;
    p.StationName = QStringLiteral("before");
    p.CommPort = 4;
    p.CertificateFormat = 2;
    p.CameraIndex = 3;
    p.SpecialPassword = QStringLiteral("before");
    LoadStationProfile(st.main(), p);
    EXPECT_EQ(p.StationName, QStringLiteral(" "));
    EXPECT_EQ(p.CommPort, 1);
    EXPECT_EQ(p.StateCode, QStringLiteral("  "));
    EXPECT_EQ(p.CertificateFormat, 0);
    EXPECT_EQ(p.PhoneNo, QStringLiteral("0"));
    EXPECT_EQ(p.CameraIndex, 3);
    // An empty password column: the installation's default special password applies.
    EXPECT_TRUE(p.SpecialPassword.isEmpty());
}

TEST(StationProfile, FieldsComeFromTheirColumns) {
    test::TempStation st;
    st.setCustomer({{QStringLiteral("StationName"), QStringLiteral("GREEN PUC")},
                    {QStringLiteral("CentreCode"), QStringLiteral("C042")},
                    {QStringLiteral("CommPort"), 3},
                    {QStringLiteral("StateName"), QStringLiteral("KARNATAKA")},
                    {QStringLiteral("StateCode"), QStringLiteral("KA")},
                    {QStringLiteral("Password"), QStringLiteral("stored-form")},
                    {QStringLiteral("CertFormat"), 1},
                    {QStringLiteral("authorisationno"), QStringLiteral("AUTH9")},
                    {QStringLiteral("PREVIOUSJOB"), 1},
                    {QStringLiteral("VALIDITYPERIOD"), 6},
                    {QStringLiteral("BSIV_VALIDITY"), 12},
                    {QStringLiteral("DteFormat"), QStringLiteral("dd-MM-YYYY")},
                    {QStringLiteral("Licdate"), QStringLiteral("31/12/2026")},
                    {QStringLiteral("License_Number"), QStringLiteral("LIC-7")},
                    {QStringLiteral("serialno"), QStringLiteral("KA/")}});
    StationProfile p;
    LoadStationProfile(st.main(), p);
    EXPECT_EQ(p.StationName, QStringLiteral("GREEN PUC"));
    EXPECT_EQ(p.CentreCode, QStringLiteral("C042"));
    EXPECT_EQ(p.CommPort, 3);
    EXPECT_EQ(p.StateName, QStringLiteral("KARNATAKA"));
    EXPECT_EQ(p.StateCode, QStringLiteral("KA"));
    EXPECT_EQ(p.SpecialPassword, QStringLiteral("stored-form"));
    EXPECT_EQ(p.CertificateFormat, 1);
    EXPECT_EQ(p.AuthorisationNo, QStringLiteral("AUTH9"));
    EXPECT_EQ(p.PreviousJob, 1);
    EXPECT_EQ(p.ValidityMonthsBS3, 6);
    EXPECT_EQ(p.ValidityMonthsBS4, 12);
    EXPECT_EQ(p.DateFormat, QStringLiteral("dd-MM-YYYY"));
    EXPECT_EQ(p.LicenceValidity, QStringLiteral("31/12/2026"));
    EXPECT_EQ(p.LicenceNumber, QStringLiteral("LIC-7"));
    EXPECT_EQ(p.SerialPrefix, QStringLiteral("KA/"));

    // Delhi and Tamil Nadu build their prefix elsewhere: the profile load leaves it.
    st.setCustomer(QStringLiteral("StateCode"), QStringLiteral("DL"));
    p.SerialPrefix = QStringLiteral("kept");
    LoadStationProfile(st.main(), p);
    EXPECT_EQ(p.SerialPrefix, QStringLiteral("kept"));
}

TEST(StationProfile, CountersGiveTheNextNumbers) {
    test::TempStation st;
    EXPECT_EQ(NextJobNumber(st.main()), 1); // jobcount 0
    EXPECT_EQ(NextTestCount(st.main()), 1.0);
    st.setCustomer({{QStringLiteral("testcount"), 41}, {QStringLiteral("jobcount"), 9}});
    EXPECT_EQ(NextTestCount(st.main()), 42.0);
    EXPECT_EQ(NextTestCount(st.main()), 42.0); // reading does not advance it
    EXPECT_EQ(NextJobNumber(st.main()), 10);
    st.setCustomer(QStringLiteral("jobcount"), QVariant());
    EXPECT_EQ(NextJobNumber(st.main()), 1);
}

TEST(StationProfile, FewerCategoriesLeaveTheLaterEntries) {
    test::TempStation st;
    db::Connection& m = st.main();
    m.exec(
        QStringLiteral("INSERT INTO vehicletype VALUES ('2W', 50), ('3W', 60), ('CAR', 80.6), ('BUS', 120), "
                       "('TRUCK', 150)"));
    VehicleCategories cats;
    LoadVehicleCategories(m, cats);
    EXPECT_EQ(cats.loaded, 5);
    EXPECT_EQ(cats.entries[2].name, QStringLiteral("CAR"));
    EXPECT_EQ(cats.entries[2].fee, 81);
    m.exec(QStringLiteral("DELETE FROM vehicletype"));
    m.exec(QStringLiteral("INSERT INTO vehicletype VALUES ('A', 1), ('B', 2), ('C', 3)"));
    LoadVehicleCategories(m, cats);
    EXPECT_EQ(cats.loaded, 3);
    EXPECT_EQ(cats.entries[0].name, QStringLiteral("A"));
    EXPECT_EQ(cats.entries[2].fee, 3);
    EXPECT_EQ(cats.entries[3].name, QStringLiteral("BUS"));
    EXPECT_EQ(cats.entries[4].name, QStringLiteral("TRUCK"));
    EXPECT_EQ(cats.entries[4].fee, 150);

    // More rows than entries: the list holds the first 51.
    for (int i = 0; i < 60; ++i)
        m.exec(QStringLiteral("INSERT INTO vehicletype VALUES (?, ?)"), {QStringLiteral("V%1").arg(i), i});
    LoadVehicleCategories(m, cats);
    EXPECT_EQ(cats.loaded, VehicleCategories::kMax);
}

TEST(StationProfile, MissingWorkTablesAreCreatedOnLoad) {
    test::TempStation st;
    db::Connection& m = st.main();
    m.exec(QStringLiteral("DROP TABLE vehicletype"));
    m.exec(QStringLiteral("DROP TABLE feesummary"));
    m.exec(QStringLiteral("UPDATE fee SET Fee2W = 50, Fee3W = 60, Fee4W = 70, FeeOther = 99, FeeBus = 90"));
    VehicleCategories cats;
    cats.entries[0].name = QStringLiteral("kept");
    LoadVehicleCategories(m, cats);
    EXPECT_EQ(cats.entries[0].name, QStringLiteral("kept"));
    EXPECT_TRUE(m.hasTable(QStringLiteral("vehicletype")));
    FeeRow fees;
    LoadFeeTotals(m, fees);
    EXPECT_TRUE(m.hasTable(QStringLiteral("feesummary")));
    EXPECT_EQ(fees.fee2W, 50);
    EXPECT_EQ(fees.fee3W, 60);
    EXPECT_EQ(fees.fee4W, 70);
    EXPECT_EQ(fees.feeBus, 90);
}

TEST(StationProfile, DateFormats) {
    const std::pair<int, const char*> cases[] = {
        {0, "dd/MM/YY"}, {3, "dd/MM/YYYY"}, {11, "dd.MMMM.YYYY"}, {18, "MMM dd,YY"}, {21, "MMMM dd,YYYY"},
        {22, ""},        {-1, ""},
    };
    for (const auto& [index, pattern] : cases)
        EXPECT_EQ(DateFormatOf(index), QLatin1String(pattern)) << index;
}
