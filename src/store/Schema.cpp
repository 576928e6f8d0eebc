#include "store/Schema.h"

#include "platform/db/Database.h"

#include <stdexcept>

namespace fx::schema {

namespace {

const QString kText = QStringLiteral("TEXT");
const QString kReal = QStringLiteral("REAL");
const QString kInt = QStringLiteral("INTEGER");
const QString kBlob = QStringLiteral("BLOB");
const QString kDate = kText; // dates and times are ISO text

void add(QVector<Column>& cols, const QString& name, const QString& type) {
    cols.push_back({name, type});
}

// prefix1 … prefix10 of one type (O1..O10, ir1..ir10, OT1..OT10).
void addTen(QVector<Column>& cols, const QString& prefix, const QString& type) {
    for (int n = 1; n <= 10; ++n)
        add(cols, prefix + QString::number(n), type);
}

void addAll(QVector<Column>& cols, std::initializer_list<const char*> names, const QString& type) {
    for (const char* n : names)
        add(cols, QString::fromLatin1(n), type);
}

// Columns 0–42 of a test row; the Kerala work table copies exactly these.
QVector<Column> readingHead() {
    QVector<Column> c;
    addAll(c, {"Jobno", "Serialno", "Customername", "VehicleNo", "EngNo", "Chassisno"}, kText);
    add(c, QStringLiteral("kmscovered"), kReal);
    addAll(c, {"make", "model", "vehicletype", "YrReg", "vehiclecolor", "TestedBy"}, kText);
    add(c, QStringLiteral("Testdate"), kDate);
    add(c, QStringLiteral("Testtime"), kDate);
    add(c, QStringLiteral("Validtill"), kText);
    add(c, QStringLiteral("Fee"), kReal);
    addTen(c, QStringLiteral("O"), kReal);
    addTen(c, QStringLiteral("K"), kReal);
    addAll(c, {"Oavg", "Kavg", "Result"}, kText);
    add(c, QStringLiteral("RecCount"), kInt);
    addAll(c, {"PrePrintedNo", "Remarks"}, kText);
    return c;
}

Table reading() {
    QVector<Column> c = readingHead();
    add(c, QStringLiteral("EngType"), kText);
    addTen(c, QStringLiteral("ir"), kInt);
    addTen(c, QStringLiteral("mr"), kInt);
    addTen(c, QStringLiteral("tm"), kReal);
    addAll(c, {"SpecOT", "SpecIr", "SpecMr", "RPMLIMITS", "Grade", "Catalyst"}, kText);
    addTen(c, QStringLiteral("OT"), kText);
    add(c, QStringLiteral("cancel"), kText);
    add(c, QStringLiteral("VHMODE"), kReal);
    addAll(c, {"BHAddress1", "BHAddress2", "BHAddress3", "OLIMIT", "KLIMIT", "OwnerMobile"}, kText);
    // The evidence behind the test: the meter as it named itself when the test began, the calibration in
    // force (its row in `calibration`) and when ENTER on the main screen started the test.
    add(c, QStringLiteral("MeterModel"), kText);
    add(c, QStringLiteral("CalibId"), kInt);
    add(c, QStringLiteral("Startdate"), kDate);
    add(c, QStringLiteral("Starttime"), kDate);
    return {QStringLiteral("reading"), Db::Main, c};
}

// Columns 0–16 are read by position; the names of 0–5, 7–12 and 14 are our own.
Table customer() {
    QVector<Column> c;
    addAll(c, {"StationName", "Address1", "CentreCode"}, kText);
    add(c, QStringLiteral("CommPort"), kInt);
    addAll(c, {"Address2", "StateName"}, kText);
    add(c, QStringLiteral("testcount"), kReal);
    addAll(c, {"StateCode", "TesterName", "Password", "PhoneNo"}, kText);
    addAll(c, {"CertFormat", "Camera"}, kInt);
    addAll(c, {"Spare13", "MeterSerialNo", "authorisationno"}, kText);
    add(c, QStringLiteral("PREVIOUSJOB"), kInt);
    add(c, QStringLiteral("VALIDITYPERIOD"), kReal);
    addAll(c, {"DteFormat", "Licdate", "License_Number", "serialno", "Centervalidity"}, kText);
    addAll(c, {"Madurai", "baudrate", "bmtc", "jobcount", "BSIV_VALIDITY"}, kReal);
    // The highest number Delhi's rejection series has given (see the storing step).
    add(c, QStringLiteral("RejCount"), kReal);
    return {QStringLiteral("customer"), Db::Main, c};
}

Table serialno() {
    QVector<Column> c;
    addAll(c, {"ScodeFlag", "CcodeFlag", "YearFlag"}, kInt);
    add(c, QStringLiteral("Digits"), kReal);
    return {QStringLiteral("serialno"), Db::Main, c};
}

// The certificate position tables: X, Y and check of each printed item, then the named columns.
QVector<Column> positionColumns() {
    QVector<Column> c;
    // One line per printed item: X, Y and check, or a single setting.
    // clang-format off
    addAll(c, {
        "Jobnox", "JobnoY", "ChkJobno",
        "SerialnoX", "SerialNoY", "ChkSerialNo",
        "VehiclenoX", "VehicleNoY", "ChkVehicleNo",
        "EngNoX", "EngNoY", "ChkEngNo",
        "VmakeX", "VmakeY", "ChkVmake",
        "VmodelX", "VmodelY", "ChkVmodel",
        "CnameX", "CnameY", "ChkCname",
        "KmsX", "KmsY", "ChkKms",
        "TestDateX", "TestDateY", "ChkTestDate",
        "TestTimeX", "TestTimeY", "ChkTestTime",
        "TestFeeX", "TestFeeY", "ChkTestFee",
        "YrRegX", "YrRegY", "ChkYrreg",
        "VcolorX", "VcolorY", "ChkVcolor",
        "CategX", "CategY", "ChkCateg",
        "FuelX", "FuelY", "ChkFuel",
        "TestPersonX", "TestPersonY", "ChkTestPerson",
        "ValiduptoX", "ValidUptoY", "ChkValidUpto",
        "PhotoX", "PhotoY", "ChkPhoto",
        "ResultX", "ResultY", "ChkResult",
        "Opax", "Opay", "chkOpa",
        "Kval", "KvalY", "ChkKval",
        "PhotoSnox", "PhotoSnoY", "ChkPhotoSno",
        "PhotoCCodeX", "PhotoCCodeY", "ChkPhotoCCode",
        "PhotodteX", "PhotodteY", "ChkPhotodte",
        "PhotoTmeX", "PhotoTmeY", "ChkPhotoTme",
        "Headings",
        "ChassisnoX", "ChassisnoY", "ChkChassis",
        "Orientation",
        "Opaavgx", "Opaavgy", "ChkOpaavg",
        "Kvalavgx", "Kvalavgy", "ChkKvalavg",
        "ChkBorder",
        "ChkSno",
        "PreprintedsnoX", "PreprintedsnoY", "ChkPreprintedsno",
        "CenterNameX", "CenterNameY", "ChkCenterName",
        "EngineTypeX", "EngineTypeY", "ChkEngineType",
        "CenterCodeX", "CenterCodeY", "ChkCenterCode",
        "AuthorisationNoX", "AuthorisationNoY", "ChkAuthorisationNo",
        "GAPY",
        "PHOTOWIDTH",
        "PHOTOHEIGHT",
        "IRpmX", "IRpmY", "ChkIRpm",
        "MRpmx", "MRpmY", "ChkMRpm",
        "AccTmeX", "AccTmeY", "ChkAccTme",
        "SpecIRX", "SpecIRY", "ChkSpecIr",
        "SpecMRX", "SpecMRY", "ChkSpecMr",
        "SpecOTX", "SpecOTY", "ChkSpecOT",
        "Addressx", "Addressy", "ChkAddress",
        "Statex", "Statey", "ChkState",
        "OTX", "OTY", "ChkOT",
    }, kInt);
    // clang-format on
    addAll(c, {"RPMLIMITX", "RPMLIMITY", "ChkRPMLIMIT"}, kInt);
    return c;
}

Table printersetting() {
    QVector<Column> c = positionColumns();
    addAll(c, {"PUCBACKGROUND", "PUCFOREGROUND", "FITNESSBACKGROUND", "FITNESSFOREGROUND"}, kText);
    return {QStringLiteral("printersetting"), Db::Main, c};
}

Table rejprintersetting() {
    return {QStringLiteral("rejprintersetting"), Db::Main, positionColumns()};
}

Table fitness() {
    QVector<Column> c;
    addAll(c,
           {"jobno", "Vno", "expire", "Dte", "Issued", "Cname", "Caddress", "Engno", "chassisno", "make",
            "model", "colr", "tax", "Token"},
           kText);
    for (int n = 1; n <= 15; ++n) {
        const QString s = QString::number(n);
        for (const char* mark : {"a", "b", "c", "d", "e"})
            add(c, QStringLiteral("chk") + s + QLatin1String(mark), kText);
        add(c, QStringLiteral("Rem") + s, kText);
    }
    addAll(c, {"LetterNo", "LetterValid"}, kText);
    return {QStringLiteral("Fitness"), Db::Main, c};
}

Table delhiSummary() {
    QVector<Column> c;
    addAll(c,
           {"BUSTOT", "TRUCKTOT", "TEMPOTOT", "CARSTOT", "VANTOT", "BUSPASS", "TRUCKPASS", "TEMPOPASS",
            "CARSPASS", "VANPASS", "BUSFAIL", "TRUCKFAIL", "TEMPOFAIL", "CARSFAIL", "VANFAIL"},
           kReal);
    addAll(c, {"PASSLIST", "FAILLIST"}, kText);
    addAll(c, {"tot", "totrej", "totpass"}, kReal);
    addAll(c, {"OthersTOT", "OthersPass", "OthersFail"}, kInt);
    return {QStringLiteral("DelhiSummary"), Db::Main, c};
}

Table gjSum() {
    QVector<Column> c;
    addAll(c,
           {"Tot2W", "Tot3W", "Tot4W", "Tot6W", "Tottrailor", "Rej2W", "Rej3W", "Rej4W", "Rej6W",
            "Rejtrailor", "Pass2W", "Pass3W", "Pass4W", "Pass6W", "Passtrailor", "totcheck", "totrej",
            "totpass", "totcam"},
           kReal);
    addAll(c, {"issuedlist", "rejlist", "passlist", "canlist"}, kText);
    addAll(c, {"Tot10W", "Rej10W", "Pass10W", "Can2W", "Can3W", "Can4W", "Can6W", "Can10W", "Cantrailor"},
           kReal);
    return {QStringLiteral("GJ_SUM"), Db::Main, c};
}

Table repmad() {
    QVector<Column> c;
    addAll(c,
           {"nos", "2wpass", "2wrej", "3wpass", "3wrej", "4wpass", "4wrej", "Buspass", "Busrej", "otherpass",
            "otherrej", "Issued"},
           kReal);
    addAll(c, {"PassID", "RejID"}, kText);
    return {QStringLiteral("repmad"), Db::Main, c};
}

Table tempreading() {
    QVector<Column> c = readingHead();
    add(c, QStringLiteral("Sno"), kInt);
    return {QStringLiteral("tempreading"), Db::Main, c};
}

QVector<Table> build() {
    QVector<Table> t;
    t << reading() << customer() << serialno();
    t << Table{QStringLiteral("master"),
               Db::Main,
               {{QStringLiteral("Make"), kText},
                {QStringLiteral("Model"), kText},
                {QStringLiteral("Category"), kText},
                {QStringLiteral("DelCat"), kText}}};
    t << Table{QStringLiteral("statecode"), Db::Main, {{QStringLiteral("code"), kText}}};
    t << Table{QStringLiteral("vehicletype"),
               Db::Main,
               {{QStringLiteral("VType"), kText}, {QStringLiteral("Fee"), kReal}}};
    t << Table{QStringLiteral("fee"),
               Db::Main,
               {{QStringLiteral("Fee2W"), kReal},
                {QStringLiteral("Fee3W"), kReal},
                {QStringLiteral("Fee4W"), kReal},
                {QStringLiteral("FeeOther"), kReal},
                {QStringLiteral("FeeBus"), kReal}}};
    t << Table{
        QStringLiteral("feesummary"),
        Db::Main,
        {{QStringLiteral("dte"), kText}, {QStringLiteral("type"), kText}, {QStringLiteral("Fee"), kReal}}};
    t << Table{QStringLiteral("dailyfee"),
               Db::Main,
               {{QStringLiteral("dte"), kDate},
                {QStringLiteral("FeeTotal"), kReal},
                {QStringLiteral("Count2W"), kReal},
                {QStringLiteral("Count3W"), kReal},
                {QStringLiteral("Count4W"), kReal},
                {QStringLiteral("CountBus"), kReal}}};
    t << fitness() << delhiSummary() << gjSum() << repmad() << tempreading();
    t << Table{QStringLiteral("version"), Db::Main, {{QStringLiteral("ver"), kText}}};
    // The seal of every stored test (its tag and its link in the chain of tests) and where the start-up's
    // check of the chain has got to.
    t << Table{QStringLiteral("testseal"),
               Db::Main,
               {{QStringLiteral("Seq"), kInt},
                {QStringLiteral("Serialno"), kText},
                {QStringLiteral("Ver"), kInt},
                {QStringLiteral("Link"), kText},
                {QStringLiteral("Tag"), kText},
                {QStringLiteral("Archived"), kInt}}};
    t << Table{QStringLiteral("sealstate"),
               Db::Main,
               {{QStringLiteral("CheckedSeq"), kInt}, {QStringLiteral("CheckedLink"), kText}}};
    // The chain's newest seal, itself signed, so that tests cut off the chain's end are found too.
    t << Table{
        QStringLiteral("sealhead"),
        Db::Main,
        {{QStringLiteral("Seq"), kInt}, {QStringLiteral("Link"), kText}, {QStringLiteral("Tag"), kText}}};
    // What the chain's register has confirmed of each test: the seal it holds and where the test was (0 the
    // working database, 1 the archive, 2 deleted from it); a test whose seal or place changed since goes
    // again.
    t << Table{QStringLiteral("registersync"),
               Db::Main,
               {{QStringLiteral("Serialno"), kText},
                {QStringLiteral("Tag"), kText},
                {QStringLiteral("Place"), kInt}}};
    // Which run of the station's history the register keeps its tests under: none (the first) until the job
    // numbers are reset and serial numbers start again, then a new name for each such start.
    t << Table{QStringLiteral("registerrun"), Db::Main, {{QStringLiteral("Run"), kText}}};
    // Every calibration of the smoke meter: the check's values, the meter as it answered, the engineer who
    // signed it off and the date the next one falls due.
    t << Table{QStringLiteral("calibration"),
               Db::Main,
               {{QStringLiteral("Calibdate"), kDate},
                {QStringLiteral("SetOpacity"), kText},
                {QStringLiteral("SetK"), kText},
                {QStringLiteral("MeasuredOpacity"), kText},
                {QStringLiteral("MeasuredK"), kText},
                {QStringLiteral("MeterModel"), kText},
                {QStringLiteral("MeterSerial"), kText},
                {QStringLiteral("Engineer"), kText},
                {QStringLiteral("Duedate"), kDate},
                // Its seal: an HMAC of the row under the installation's key (see RecordSeal).
                {QStringLiteral("Tag"), kText}}};
    // The signs of a staged test found when each test was stored (none: Kinds empty), the keys the later
    // look-ups search by (the vehicle number as compared, the photo's hash, whose bands are indexed, the
    // trials' mean opacity), and the seal over them and the test's link in the chain. Band1..Band4 hold the
    // hash's 16-bit bands in the rows of stations that sought them; newer rows leave them empty.
    t << Table{QStringLiteral("testflags"),
               Db::Main,
               {{QStringLiteral("Serialno"), kText},
                {QStringLiteral("Testdate"), kDate},
                {QStringLiteral("Vehicle"), kText},
                {QStringLiteral("PhotoHash"), kInt},
                {QStringLiteral("Band1"), kInt},
                {QStringLiteral("Band2"), kInt},
                {QStringLiteral("Band3"), kInt},
                {QStringLiteral("Band4"), kInt},
                {QStringLiteral("Smoke"), kReal},
                {QStringLiteral("Kinds"), kText},
                {QStringLiteral("Reasons"), kText},
                {QStringLiteral("Seq"), kInt},
                {QStringLiteral("Tag"), kText}}};
    t << printersetting() << rejprintersetting();
    t << Table{QStringLiteral("image1"),
               Db::Image,
               {{QStringLiteral("Jobno"), kText},
                {QStringLiteral("Path"), kText},
                {QStringLiteral("Photo"), kBlob}}};
    return t;
}

} // namespace

int Table::indexOf(const QString& columnName) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(columnName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Column& Table::column(const QString& columnName) const {
    const int i = indexOf(columnName);
    if (i < 0)
        throw std::out_of_range(
            (QStringLiteral("no column ") + columnName + QStringLiteral(" in ") + name).toStdString());
    return columns.at(i);
}

QStringList Table::columnNames() const {
    QStringList out;
    out.reserve(columns.size());
    for (const Column& c : columns)
        out << c.name;
    return out;
}

const QVector<Table>& tables() {
    static const QVector<Table> all = build();
    return all;
}

const Table& table(const QString& name) {
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return t;
    throw std::out_of_range((QStringLiteral("no table ") + name).toStdString());
}

QString createSql(const Table& t) {
    QStringList cols;
    cols.reserve(t.columns.size());
    for (const Column& c : t.columns)
        cols << db::quoteIdent(c.name) + QLatin1Char(' ') + c.type;
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(db::quoteIdent(t.name), cols.join(QStringLiteral(", ")));
}

QString addColumnSql(const QString& tableName, const QString& column) {
    const Table& t = table(tableName);
    const Column& c = t.column(column);
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
        .arg(db::quoteIdent(t.name), db::quoteIdent(c.name), c.type);
}

} // namespace fx::schema
