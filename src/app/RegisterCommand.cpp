/*
 * Carries out the two register commands an administrator runs, both through openAdmin, which
 * checks the connection string and password file before it connects. The report takes one centre
 * at a time: its profile and tests of the period are copied from the register into a temporary
 * station database, the station's own report code lays out pages from that copy, and appendPages
 * adds them to one document. Along the way the counts are added up for a closing page over all
 * centres. The PDF is written only after every page has been composed, so a register or database
 * error caught on the way leaves the output file untouched.
 */
#include "app/RegisterCommand.h"

#include "data/DataEnvironment.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "reports/ChainLayouts.h"
#include "reports/SummaryLayouts.h"
#include "reports/YearLayouts.h"
#include "reports/YearlySummaries.h"
#include "store/Schema.h"
#include "store/StationProfile.h"
#include "sync/RegisterServer.h"
#include "sync/RegisterSync.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

namespace fx {

namespace {

// The administrator's connection: no password in the string, the password file owner-only.
std::unique_ptr<pg::Connection> openAdmin(const CommandLine& cl, std::FILE* err, int* code) {
    // Every path that returns null sets *code first, and callers return it as the exit code: 2 for
    // refused input, 1 for a server that cannot be reached. A string that cannot be parsed counts
    // as holding a password.
    if (pg::Connection::holdsPassword(cl.url)) {
        std::fprintf(err, "fumetrix: the connection string holds a password (or cannot be read): refused; "
                          "the password belongs in the file --passfile names\n");
        *code = 2;
        return nullptr;
    }
    const QString why = sync::CheckPassfile(cl.passfile);
    if (!why.isEmpty()) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(why));
        *code = 2;
        return nullptr;
    }
    try {
        return pg::Connection::open(cl.url, cl.passfile);
    } catch (const pg::PgError& e) {
        std::fprintf(err, "fumetrix: the register does not answer: %s\n", qPrintable(e.message()));
        *code = 1;
        return nullptr;
    }
}

} // namespace

int RunRegisterInit(const CommandLine& cl, std::FILE* out, std::FILE* err) {
    int code = 0;
    auto admin = openAdmin(cl, err, &code);
    if (!admin) return code;
    try {
        const sync::RegisterInit r = sync::InitRegister(*admin, cl.centres, cl.passfile);
        std::fprintf(out, "%-28s version %d", "register schema", r.toVersion);
        // Equal versions are tested first, then 0, which stands for a register without a schema.
        // With toVersion 3, a fromVersion of 3 prints "as it was", 0 prints "made" and 2 prints
        // "upgraded from 2".
        if (r.fromVersion == r.toVersion)
            std::fprintf(out, " (as it was)\n");
        else if (r.fromVersion == 0)
            std::fprintf(out, " (made)\n");
        else
            std::fprintf(out, " (upgraded from %d)\n", r.fromVersion);
        for (const sync::CentreSetup& c : r.centres) {
            std::fprintf(out, "centre %-21s role %s %s, %s\n", qPrintable(c.code), qPrintable(c.role),
                         c.roleCreated ? "made" : "there already",
                         c.passwordSet ? "password set from the password file"
                                       : "no password set (the password file has no line for the role)");
        }
        return 0;
    } catch (const std::invalid_argument& e) {
        std::fprintf(err, "fumetrix: %s\n", e.what());
        return 2;
    } catch (const pg::PgError& e) {
        std::fprintf(err, "fumetrix: the register was not changed: %s\n", qPrintable(e.message()));
        return 1;
    }
}

namespace {

// One centre's tests of the period, in a station database of its own made for the statement: the same
// tables, so the station's own report code reads them as it reads a station's.
class CentreCopy {
public:
    // The file number is n + 1: centre 0 of the loop gets centre1.db. The closing yearly page
    // passes -1 and gets centre0.db, a name no centre in the loop can take.
    CentreCopy(const QString& dir, int n) {
        // Encrypted like every station database, with a key that lives as long as the statement.
        m_db = db::Connection::create(dir + QStringLiteral("/centre%1.db").arg(n + 1),
                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
        for (const char* t : {"reading", "customer"})
            m_db->exec(schema::createSql(schema::table(QLatin1String(t))));
    }
    db::Connection& db() { return *m_db; }

    // The register's row of a test: its columns by name, as the station sent them.
    void addTest(const QString& json) { insert(QStringLiteral("reading"), json); }
    // Call this once on a new copy: it adds a customer row and then sets the code on every row of
    // the table. The code given here replaces one found in the JSON. An empty profile still makes
    // a row, of default values, so the report code finds one to read.
    void setProfile(const QString& code, const QString& json) {
        insert(QStringLiteral("customer"), json.isEmpty() ? QStringLiteral("{}") : json);
        m_db->exec(QStringLiteral("UPDATE customer SET CentreCode = ?"), {code});
    }

private:
    // Column names in the statement come from the schema and not from the JSON keys, while values
    // are bound as parameters. Text that is not a JSON object reads as an object without keys and
    // so ends in the DEFAULT VALUES row below.
    void insert(const QString& table, const QString& json) {
        const schema::Table& t = schema::table(table);
        const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        QStringList cols, marks;
        db::Params values;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            const int i = t.indexOf(it.key());
            if (i < 0) continue; // a column this program does not know
            cols << db::quoteIdent(t.columns[i].name);
            marks << QStringLiteral("?");
            // For a JSON null, toVariant would give a QVariant holding a nullptr, so an empty
            // QVariant is passed instead.
            values << (it->isNull() ? QVariant() : it->toVariant());
        }
        if (cols.isEmpty()) {
            m_db->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::quoteIdent(table)));
            return;
        }
        m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(db::quoteIdent(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
    }
    std::unique_ptr<db::Connection> m_db;
};

// A centre's pages with their page numbers counted within the centre ("Page 2 of 3").
void appendPages(report::Document& all, const report::Document& part) {
    // Page text is expanded here, while i still counts within the part. Clearing the expand flag
    // keeps it from being expanded a second time with the numbers of the whole document.
    for (int i = 0; i < part.pageCount(); ++i) {
        report::Page page = part.page(i);
        for (report::PageItem& item : page.items)
            if (item.expand) {
                item.text = part.expand(item.text, i);
                item.expand = false;
            }
        all.pages << page;
    }
    // The whole document takes the paper size of the part added last, so the parts are expected to
    // share one.
    all.sizeTwips = part.sizeTwips;
    all.pageSize = part.pageSize;
}

} // namespace

int RunRegisterReport(const CommandLine& cl, std::FILE* out, std::FILE* err) {
    const bool monthly = cl.reportKind == QLatin1String("monthly");
    static const QRegularExpression monthPattern(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    static const QRegularExpression yearPattern(QStringLiteral("^(\\d{4})$"));
    const auto m = (monthly ? monthPattern : yearPattern).match(cl.period);
    // A period that does not match gives year 0, which the check below refuses. A yearly period
    // keeps month at 1 so that it passes the month check. The pattern alone would let 2024-13
    // through; the range test on month stops it.
    const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int month = monthly && m.hasMatch() ? m.captured(2).toInt() : 1;
    // This comes before the connection is opened, so a wrong period is reported without the server
    // being asked.
    if (year < 2000 || month < 1 || month > 12 || (monthly && cl.financial)) {
        std::fprintf(err, "fumetrix: %s\n",
                     monthly ? "the monthly statement needs its month as YYYY-MM"
                             : "the yearly statement needs its year as YYYY");
        return 2;
    }
    const reports::ReportYear ry{year, cl.financial};
    const QDate from = monthly ? QDate(year, month, 1) : ry.first();
    // The last day is found by going a month on and a day back, which handles month lengths and
    // leap years: 2024-02-01 becomes 2024-03-01 and then 2024-02-29.
    const QDate to = monthly ? from.addMonths(1).addDays(-1) : ry.last();

    int code = 0;
    auto server = openAdmin(cl, err, &code);
    if (!server) return code;
    // The folder and the copies in it are removed when this object goes out of scope, on every
    // return path. The copies are declared in inner scopes, so their connections are closed before
    // that.
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(err, "fumetrix: no room for the statement's work files\n");
        return 1;
    }
    // Taken once, so that all pages carry the same time of printing even if the run is long.
    const QDateTime now = QDateTime::currentDateTime();
    report::Document all;
    all.name = monthly ? QStringLiteral("ChainMonthly") : QStringLiteral("ChainYearly");
    all.printedAt = now;
    QVector<reports::CentreCounts> totals;
    // Filled by the yearly statement alone; the monthly one takes its closing page from totals.
    reports::YearCounts chainYear;
    try {
        // Every centre the register knows, and any that sent tests before it had centres.
        const pg::Result centres = server->exec(QStringLiteral(
            "SELECT k.centre_code, c.profile::text AS profile FROM (SELECT centre_code FROM register_centre "
            "UNION SELECT DISTINCT centre_code FROM register_test) k LEFT JOIN register_centre c "
            "ON c.centre_code = k.centre_code ORDER BY k.centre_code"));
        for (int i = 0; i < centres.rows(); ++i) {
            const QString centre = centres.text(i, QStringLiteral("centre_code"));
            CentreCopy copy(work.path(), i);
            copy.setProfile(centre, centres.text(i, QStringLiteral("profile")));
            // BETWEEN includes both ends, so tests of the first and the last day are counted.
            const pg::Result tests = server->exec(
                QStringLiteral("SELECT test::text AS test FROM register_test WHERE centre_code = $1 AND "
                               "register_date(test->>'Testdate') BETWEEN $2 AND $3 ORDER BY serialno"),
                {centre, from, to});
            {
                // One transaction covers all tests of the centre, which spares a commit for each
                // row. The inner block ends it before the report code reads the copy.
                db::Transaction t(copy.db());
                for (int r = 0; r < tests.rows(); ++r)
                    copy.addTest(tests.text(r, QStringLiteral("test")));
                t.commit();
            }
            // The profile is read back from the copy, so setProfile has to come before this.
            StationProfile profile;
            LoadStationProfile(copy.db(), profile);
            data::DataEnvironment env(copy.db());
            // The month as the yearly statement counts it: the same rules for passed, failed, aborted.
            const reports::YearCounts counts =
                reports::yearlyCounts(copy.db(), monthly ? reports::ReportYear{year, false} : ry);
            std::unique_ptr<report::Layout> l;
            if (monthly) {
                l = reports::RptDailySummary();
                reports::FillDailySummary(*l, env, reports::periodOf(from, to, true), profile, now);
                // The slots count from 0, so March, month 3, is read from slot 2.
                const int k = month - 1;
                totals << reports::CentreCounts{centre,           profile.StationName.trimmed(),
                                                counts.tested[k], counts.passed[k],
                                                counts.failed[k], counts.aborted[k]};
            } else {
                l = reports::RptYear();
                reports::FillYear(*l, env, ry, counts, profile, now.date());
                // Slots can be added across centres because every centre is counted with the same
                // ry, so slot k means the same month in each.
                for (int k = 0; k < 12; ++k) {
                    chainYear.tested[k] += counts.tested[k];
                    chainYear.passed[k] += counts.passed[k];
                    chainYear.failed[k] += counts.failed[k];
                    chainYear.aborted[k] += counts.aborted[k];
                }
                chainYear.totalTested += counts.totalTested;
                chainYear.totalPassed += counts.totalPassed;
                chainYear.totalFailed += counts.totalFailed;
                chainYear.totalAborted += counts.totalAborted;
                totals << reports::CentreCounts{centre,
                                                profile.StationName.trimmed(),
                                                counts.totalTested,
                                                counts.totalPassed,
                                                counts.totalFailed,
                                                counts.totalAborted};
            }
            // The layout was filled from env, so its pages are composed before closeAll ends what
            // env has open.
            appendPages(all, report::compose(*l, now));
            env.closeAll();
        }
        // The chain's total page.
        if (monthly) {
            auto l = reports::RptChainTotal();
            // The rows of this page are built in memory from totals, one entry for each centre of
            // the loop, so no database copy is needed.
            l->bind(std::make_unique<report::StaticData>(reports::chainTotalRows(totals)));
            reports::FillChainTotal(*l, QStringLiteral("Monthly Summary - All Centres"),
                                    QStringLiteral("For the month of ") +
                                        QLocale::c().toString(from, QStringLiteral("MMMM yyyy")),
                                    int(totals.size()), now.date());
            appendPages(all, report::compose(*l, now));
        } else {
            // The yearly layout is used again for the whole chain. Its figures come from chainYear
            // and its heading from a profile made here, while the copy holds no tests at all.
            CentreCopy copy(work.path(), -1);
            copy.setProfile(QString(), {}); // the one row the yearly layout prints its grid for
            data::DataEnvironment env(copy.db());
            StationProfile chain;
            chain.StationName = QStringLiteral("All Centres");
            chain.AddressLine1 = QStringLiteral("Centres : %1").arg(totals.size());
            auto l = reports::RptYear();
            reports::FillYear(*l, env, ry, chainYear, chain, now.date());
            appendPages(all, report::compose(*l, now));
        }
    } catch (const pg::PgError& e) {
        std::fprintf(err, "fumetrix: the register: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const db::DbError& e) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(e.message()));
        return 1;
    }
    QString why;
    // Both kinds of statement end here with a complete document; a failed write gives the reason
    // in why and exit code 1.
    if (!report::writePdf(all, cl.out, &why)) {
        std::fprintf(err, "fumetrix: %s: %s\n", qPrintable(cl.out), qPrintable(why));
        return 1;
    }
    std::fprintf(out, "%-28s %d\n", "centres", int(totals.size()));
    std::fprintf(out, "%-28s %d\n", "pages", all.pageCount());
    std::fprintf(out, "%-28s %s\n", "written to", qPrintable(cl.out));
    return 0;
}

} // namespace fx
