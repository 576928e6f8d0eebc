/*
 * Makes a station folder with createStation and then writes demo content into the main database it
 * finds there. The order matters: the database is opened with the password held in the same
 * settings object that createStation was given. The three fill steps share one transaction, so if
 * one of them throws, none of their changes stay, though the folder already made is not removed
 * here.
 */
#include "app/DemoStation.h"

#include "platform/db/Database.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"

#include <QDir>
#include <QStringList>

#include <stdexcept>

namespace fx {

namespace {

// The name goes into the first column of vehicletype and the fee into the second.
struct Category {
    const char* name;
    int fee;
};
// Named as the daily per-type fee counts and the engine-speed tolerance recognise them.
constexpr Category kCategories[] = {{"3Wheeler", 75}, {"4Wheeler", 100}, {"Bus", 200}};

// The profile columns without names of their own are written by position.
void fillProfile(db::Connection& main) {
    // Columns are addressed by their place in the table, so the size is tested first: the highest
    // place used below is 27, which needs at least 28 columns.
    const QStringList cols = main.columns(QStringLiteral("customer"));
    if (cols.size() < 28) throw std::runtime_error("the customer table is incomplete");
    const QVector<QPair<int, QVariant>> byPosition{
        {0, QStringLiteral("DEMO PUC CENTRE")},
        {1, QStringLiteral("12 STATION ROAD")},
        {2, QStringLiteral("MH01-0042")},
        {4, QStringLiteral("PUNE 411001")},
        {5, QStringLiteral("MAHARASHTRA")},
        {7, QStringLiteral("MH")},
        {8, QStringLiteral("OPERATOR")},
        {10, QStringLiteral("2024000000")},
        {27, 12},
    };
    // The two lists must grow in step, since the nth question mark takes the nth value: nine pairs
    // by position, then three by name, twelve in all.
    QStringList sets;
    db::Params values;
    for (const auto& [pos, value] : byPosition) {
        sets << db::quoteIdent(cols[pos]) + QStringLiteral(" = ?");
        values << value;
    }
    sets << QStringLiteral("VALIDITYPERIOD = ?") << QStringLiteral("License_Number = ?")
         << QStringLiteral("Licdate = ?");
    values << 6 << QStringLiteral("PUC/DEMO/1") << QStringLiteral("2030-12-31");
    // There is no WHERE, so the update reaches every row and needs one to be there already; on an
    // empty table it would change nothing.
    main.exec(QStringLiteral("UPDATE customer SET ") + sets.join(QStringLiteral(", ")), values);
}

void fillCategories(db::Connection& main) {
    if (!main.hasTable(QStringLiteral("vehicletype"))) {
        VehicleCategories unused;
        LoadVehicleCategories(main, unused); // creates the table of a new station
    }
    const QStringList cols = main.columns(QStringLiteral("vehicletype"));
    if (cols.size() < 2) throw std::runtime_error("the vehicletype table is missing");
    const QString insert = QStringLiteral("INSERT INTO vehicletype (%1, %2) VALUES (?, ?)")
                               .arg(db::quoteIdent(cols[0]), db::quoteIdent(cols[1]));
    for (const Category& c : kCategories)
        main.exec(insert, {QString::fromLatin1(c.name), c.fee});

    // Place 3 is passed over: 50 goes to column 0, 75 to column 1, 100 to column 2 and 200 to
    // column 4. The last three repeat the fees of kCategories and have to change with them. A
    // table of fewer than five columns keeps its fees, without an error.
    const QStringList fee = main.columns(QStringLiteral("fee"));
    if (fee.size() >= 5)
        main.exec(QStringLiteral("UPDATE fee SET %1 = ?, %2 = ?, %3 = ?, %4 = ?")
                      .arg(db::quoteIdent(fee[0]), db::quoteIdent(fee[1]), db::quoteIdent(fee[2]),
                           db::quoteIdent(fee[4])),
                  {50, 75, 100, 200});
}

// Serial numbers of the demo read state code, year and four digits: MH20260001.
void fillSerialFormat(db::Connection& main) {
    main.exec(QStringLiteral("UPDATE serialno SET ScodeFlag = 1, CcodeFlag = 0, YearFlag = 1, Digits = 4"));
}

} // namespace

void CreateDemoStation(const QString& dir) {
    const StationFolder folder(dir);
    StationSettings settings;
    settings.printFolder = QDir(dir).filePath(QStringLiteral("printed"));
    settings.cameraTestPattern = true;
    settings.meterDevice = QDir(dir).filePath(QStringLiteral("meter.pty"));
    createStation(dir, settings);
    QDir().mkpath(settings.printFolder);

    auto main = db::Connection::open(folder.mainDb(), settings.databasePassword);
    db::Transaction t(*main);
    fillProfile(*main);
    fillCategories(*main);
    fillSerialFormat(*main);
    t.commit();
}

} // namespace fx
