// Every certificate and sheet layout, filled with the longest values the station accepts, passes the
// report engine's page check: nothing cut, nothing printed over something else, nothing off the paper.
// FX_LAYOUT_PAGES=<folder> keeps each page as a PDF there, to look at.
#include "PrePrintedSupport.h"

#include "certificates/Fitness.h"
#include "certificates/Frm_Bihar.h"
#include "certificates/RptCertificate.h"
#include "certificates/RptKerala_Preprinted.h"
#include "certificates/RptWB.h"
#include "certificates/UniformCertificate.h"
#include "certificates/screens/PositionEditor.h"
#include "platform/report/PageCheck.h"
#include "platform/report/ReportPdf.h"
#include "store/CalibrationLog.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// The longest values: the entry screen's limits (name, engine and chassis numbers, colour and operator
// 20, vehicle number 15, make and model 26), a 40-character category, six-digit counts and fees, the
// station's 30-character lines, and a name in the state's own script.
struct LongTest {
    QString serial, name;
};

// A state code without a branch of its own falls through to Devanagari, which is what MH, DL and
// BH get here. store() uses the result as the customer name of a passing test.
QString script(const QString& state) {
    if (state == QLatin1String("TN")) return QStringLiteral("சுப்பிரமணியன் வேலு"); // Tamil
    if (state == QLatin1String("KL")) return QStringLiteral("ഉണ്ണികൃഷ്ണൻ നായർ");    // Malayalam
    if (state == QLatin1String("KA")) return QStringLiteral("ಶ್ರೀನಿವಾಸ ಮೂರ್ತಿ");     // Kannada
    if (state == QLatin1String("WB")) return QStringLiteral("সুব্রত মুখোপাধ্যায়");   // Bengali
    if (state == QLatin1String("AP")) return QStringLiteral("వెంకటేశ్వర రావు");      // Telugu
    if (state == QLatin1String("GJ")) return QStringLiteral("ભાવેશ પટેલ");         // Gujarati
    return QStringLiteral("रामप्रसाद श्रीवास्तव");                                  // Devanagari
}

// Each case keeps to one order: station(), preset() for pre-printed stationery, store(), sheet(),
// then a recorder, the layout, its fill call and compose(). station() comes first because the
// other helpers work through s. The recorder is not passed to the layout or to compose(), so it
// has to be alive before the page is composed; an empty findings() list is the pass condition.
class LayoutCheck : public ::testing::Test {
protected:
    // Null until station() is called and replaced by each call, so the profile and positions set
    // for one case do not reach the next.
    std::unique_ptr<ViewerStation> s;
    QTemporaryDir out;
    QString keep = qEnvironmentVariable("FX_LAYOUT_PAGES");

    // The format goes into the profile as CertificateFormat: 0 for the standard, uniform and Bihar
    // tests, 1 for pre-printed sheets and West Bengal's certificate, 2 for Kerala's own. The
    // profile is filled on each call because each call starts from a new station.
    void station(const QString& state, int format = 0) {
        s = std::make_unique<ViewerStation>(state);
        StationProfile& p = s->ctx.profile;
        // Exactly 30 characters, the most a station line takes.
        p.StationName = QStringLiteral("SHREE MAHALAXMI WHEELS PUC CEN");
        p.AddressLine1 = QStringLiteral("PLOT 1234, WAGHOLI MIDC ROAD,");
        p.AddressLine2 = QStringLiteral("NEAR WADGAON SHERI BYPASS WWW");
        p.StateName = QStringLiteral("ANDAMAN AND NICOBAR ISLANDS");
        p.CentreCode = QStringLiteral("WW-0042-123456");
        p.AuthorisationNo = QStringLiteral("AUTH/2024/9999");
        p.LicenceNumber = QStringLiteral("LIC/999999");
        p.CertificateFormat = format;
        s->ctx.settings.printFolder = out.path();
        // preset() saves through the editor, which reports "Data saved". Messages have to be
        // allowed in advance, as the tests here do not list the ones they expect.
        s->prompter.allowMessages(true);
    }

    // A stored test with every field at its longest; its photo in the image database.
    QString store(const QString& state, bool pass, bool commercial = false) {
        // The last digit tells the results apart: for MH a pass is MH2024123456 and a failure
        // MH2024123457. The serial is the key by which the photo, the bound certificate and
        // sheet() find this test.
        const QString serial = state + (pass ? QStringLiteral("2024123456") : QStringLiteral("2024123457"));
        CalibrationRecord calibration;
        calibration.date = QDate(2024, 12, 28);
        calibration.due = QDate(2025, 12, 28);
        // The calibration is written first because the reading below carries its id in CalibId.
        const qint64 calibrationId = AddCalibration(s->main(), calibration);
        // The averages sit on either side of the limits: a pass has opacity 49.9 against 50 and K
        // 1.55 against 1.62, a failure 99.9 and 9.99. A failed test has a null Validtill, so its
        // row has no expiry date. RecCount 0 stands for ten recorded trials, which the loop below
        // fills.
        QHash<QString, QVariant> v{
            {u"Serialno"_s, serial},
            {u"Jobno"_s, 123456},
            {u"Customername"_s,
             pass ? script(state) : QStringLiteral("MOHAMMED WASIM AKRAM")}, // the script, or 20 letters
            {u"VehicleNo"_s, u"MH-12-WW-8888.W"_s},
            {u"EngNo"_s, u"WWMEN4D12345678WWWWW"_s},
            {u"Chassisno"_s, u"MA3WWDE1S00W123456WW"_s},
            {u"kmscovered"_s, 999999},
            {u"make"_s, u"MAHINDRA AND MAHINDRA LTD."_s},
            {u"model"_s, u"BOLERO MAXI TRUCK PLUS WWW"_s},
            {u"vehicletype"_s, u"LIGHT MOTOR VEHICLE GOODS CARRIER DIESEL"_s},
            {u"YrReg"_s, u"Mar,2004"_s},
            {u"vehiclecolor"_s, u"PEARL WHITE METALLIC"_s},
            {u"TestedBy"_s, u"WASIM AKRAM MOHAMMED"_s},
            {u"Testdate"_s, QDate(2024, 12, 28)},
            {u"Testtime"_s, u"10:42:07"_s},
            {u"Validtill"_s, pass ? QVariant(QDate(2025, 12, 27)) : QVariant()},
            {u"Fee"_s, 100000},
            {u"Result"_s, pass ? u"PASS"_s : u"FAIL"_s},
            {u"RecCount"_s, 0},
            {u"Oavg"_s, pass ? 49.9 : 99.9},
            {u"Kavg"_s, pass ? 1.55 : 9.99},
            {u"KLIMIT"_s, u"1.62"_s},
            {u"OLIMIT"_s, u"50"_s},
            {u"SpecOT"_s, u"120"_s},
            {u"SpecIr"_s, u"9999"_s},
            {u"SpecMr"_s, u"9999"_s},
            {u"RPMLIMITS"_s, u"9999-9999"_s},
            {u"EngType"_s, u"FOUR STROKE TURBO WWW"_s},
            {u"PrePrintedNo"_s, u"WW123456"_s},
            {u"Remarks"_s, u"ENGINE OVERHAUL NEEDED, SMOKE DARK WWW"_s},
            {u"BHAddress1"_s, u"HOUSE 1234, WARD 12, NEW PATLIPUTRA"_s},
            {u"BHAddress2"_s, u"NEAR WHEELER SENATE HALL, BORING RD"_s},
            {u"BHAddress3"_s, u"PATNA, BIHAR 800001"_s},
            {u"OwnerMobile"_s, u"9999999999"_s},
            {u"VHMODE"_s, commercial ? 1 : 0},
            {u"MeterModel"_s, u"WWWWWWWWWW"_s}, // the meter names itself in ten letters
            {u"CalibId"_s, calibrationId},
        };
        // The trial columns are numbered from 1, so they run from O1 to O10, K1 to K10 and so on.
        // All ten are filled to agree with RecCount 0.
        for (int k = 1; k <= 10; ++k) {
            v.insert(QStringLiteral("O%1").arg(k), 100.0);
            v.insert(QStringLiteral("K%1").arg(k), 9.99);
            v.insert(QStringLiteral("ir%1").arg(k), 9999);
            v.insert(QStringLiteral("mr%1").arg(k), 9999);
            v.insert(QStringLiteral("tm%1").arg(k), 99.9);
            v.insert(QStringLiteral("OT%1").arg(k), 120);
        }
        s->insertReading(v);
        s->insertPhoto(serial, jpegOf(QColor(90, 110, 140), {320, 240}));
        return serial;
    }

    // Starts from what sheetOf gives for the serial, so store() has to run first, and then
    // overwrites the photo, the printed dates and time, and Kerala's five trials. The valid-till
    // text is set for a failed test too, although its stored row has none, so the full text is
    // tried with both results.
    cert::SheetInputs sheet(const QString& serial) {
        cert::SheetInputs in = sheetOf(*s, serial);
        in.photo = QImage::fromData(jpegOf(QColor(90, 110, 140), {320, 240}));
        in.testDateText = QStringLiteral("28/12/2024");
        in.validTillText = QStringLiteral("27/12/2025");
        in.testTimeText = QStringLiteral("10:42:07 AM");
        for (int k = 0; k < 5; ++k) {
            in.kerala.opacity[k] = QStringLiteral("100.0");
            in.kerala.k[k] = QStringLiteral("9.99");
        }
        return in;
    }

    // The state's preset through the position editor, as a station sets its stationery up.
    void preset(bool rejection) {
        // Both arms are cast to the base class because the conditional operator needs one common
        // pointer type. The QPointer turns null if saving destroys the editor, and the delete at
        // the end then does nothing.
        QPointer<cert::PositionEditor> editor =
            rejection ? static_cast<cert::PositionEditor*>(new cert::RejPrintersetting(s->ctx))
                      : static_cast<cert::PositionEditor*>(new cert::Printersetting(s->ctx));
        // applyDefault() only fills the editor's controls; save() writes them to the table and
        // reloads the positions in ctx, from which the tests fill their sheets.
        editor->applyDefault();
        editor->save();
        delete editor;
    }

    // Composes the layout (the recorder sees it) and keeps its pages when asked to.
    void compose(report::Layout& layout, const QString& name) {
        const report::Document doc = report::compose(layout, s->clock.now());
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            report::writePdf(doc, QDir(keep).filePath(name + QStringLiteral(".pdf")));
        }
    }
};

// Three states, two results and two designs make twelve cases. Both designs are bound in the same
// way and take the same record, photo and profile; only the layout and its fill function differ.
TEST_F(LayoutCheck, StandardAndUniformCertificates) {
    for (const char* state : {"MH", "KL", "TN"})
        for (bool pass : {true, false})
            for (bool uniform : {false, true}) {
                const QString st = QLatin1String(state);
                const QString name =
                    QStringLiteral("%1_%2_%3")
                        .arg(uniform ? u"Uniform"_s : u"Standard"_s, st, pass ? u"pass"_s : u"fail"_s);
                SCOPED_TRACE(name.toStdString());
                station(st);
                const QString serial = store(st, pass);
                const cert::SheetInputs in = sheet(serial);
                // A new recorder for each case keeps the findings apart, so they are reported
                // under the trace name of the page that caused them.
                report::PageCheckRecorder rec;
                auto layout = uniform ? cert::RptUniformCertificate() : cert::RptCertificate();
                cert::BindCertificate(*layout, *s->ctx.dataEnvironment, serial);
                if (uniform)
                    cert::UniformCertificate(*layout, in.record, in.photo, s->ctx.profile);
                else
                    cert::StdCertificate(*layout, in.record, in.photo, s->ctx.profile);
                compose(*layout, name);
                EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
            }
}

TEST_F(LayoutCheck, PrePrintedSheetsOnEveryStatesPreset) {
    for (const char* state : {"TN", "KA", "KL", "DL", "AP", "WB"})
        for (bool pass : {true, false}) {
            const QString st = QLatin1String(state);
            if (!pass && st == QLatin1String("WB")) continue; // West Bengal has no rejection preset
            const QString name = QStringLiteral("PrePrinted_%1_%2").arg(st, pass ? u"pass"_s : u"fail"_s);
            SCOPED_TRACE(name.toStdString());
            station(st, 1);
            // The pass preset is stored for a rejection as well, because the orientation set
            // further down is read from the pass positions for both results.
            preset(false);
            if (!pass) preset(true);
            const QString serial = store(st, pass);
            const cert::SheetInputs in = sheet(serial);
            report::PageCheckRecorder rec;
            // Delhi's rejection goes on a slip with its own layout and fill function, which takes
            // no positions. The other rejections use the pre-printed layout with the rejection
            // positions and true as the last argument.
            const bool slip = !pass && st == QLatin1String("DL");
            auto layout = slip ? cert::RptRejectionslip() : cert::RptPrePrinted();
            cert::BindCertificate(*layout, *s->ctx.dataEnvironment, serial);
            if (slip)
                cert::FillRejectionSlip(*layout, in, s->ctx.profile);
            else
                cert::FillPrePrinted(*layout,
                                     pass ? s->ctx.certificatePositions : s->ctx.rejCertificatePositions, in,
                                     s->ctx.profile, !pass);
            layout->orientation = cert::orientationOf(s->ctx.certificatePositions);
            compose(*layout, name);
            EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
        }
}

TEST_F(LayoutCheck, KeralaAndWestBengalCertificates) {
    for (bool pass : {true, false}) {
        for (const char* state : {"KL", "WB"}) {
            const QString st = QLatin1String(state);
            const QString name = QStringLiteral("%1_%2").arg(
                st == QLatin1String("KL") ? u"Kerala"_s : u"WB"_s, pass ? u"pass"_s : u"fail"_s);
            SCOPED_TRACE(name.toStdString());
            station(st, st == QLatin1String("KL") ? 2 : 1);
            preset(false);
            // A station may set the photo larger than the room beside Kerala's table.
            if (st == QLatin1String("KL")) {
                // This has to follow preset(), whose save reloads the positions and would replace
                // these sizes. Kerala's preset stores 4000 by 2800, so 5500 by 3500 is larger both
                // ways.
                s->ctx.certificatePositions.set(QStringLiteral("PHOTOWIDTH"), 5500);
                s->ctx.certificatePositions.set(QStringLiteral("PHOTOHEIGHT"), 3500);
            }
            const QString serial = store(st, pass);
            const cert::SheetInputs in = sheet(serial);
            report::PageCheckRecorder rec;
            auto layout = st == QLatin1String("KL") ? cert::RptKerala_Preprinted() : cert::RptWB();
            cert::BindCertificate(*layout, *s->ctx.dataEnvironment, serial);
            if (st == QLatin1String("KL"))
                cert::FillKeralaPreprinted(*layout, in, s->ctx.profile, s->ctx.certificatePositions);
            else
                cert::FillWB(*layout, in, s->ctx.profile);
            compose(*layout, name);
            EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
        }
    }
}

TEST_F(LayoutCheck, BiharSheetsAndTheirPrint) {
    station(QStringLiteral("BH"));
    const QString serial = store(QStringLiteral("BH"), true, true);
    cert::FitnessEntry e;
    // The entry is tied to the test by its serial, BH2024123456, not by the Jobno of 123456.
    e.jobNo = serial;
    // The thirteen values are matched by position, so their order has to stay that of the fields.
    e.fields = {u"MH-12-WW-8888.W"_s,
                u"27/12/2025"_s,
                u"28/12/2024"_s,
                u"28/12/2024"_s,
                script(QStringLiteral("BH")),
                u"HOUSE 1234, WARD 12, NEW PATLIPUTRA COLONY, NEAR WHEELER SENATE HALL, PATNA 800001"_s,
                u"WWMEN4D12345678WWWWW"_s,
                u"MA3WWDE1S00W123456WW"_s,
                u"MAHINDRA AND MAHINDRA LTD."_s,
                u"BOLERO MAXI TRUCK PLUS WWW"_s,
                u"PEARL WHITE METALLIC"_s,
                u"31/03/2025"_s,
                u"TT/2024/123456"_s};
    for (int i = 0; i < cert::kFitnessItems; ++i)
        e.remarks[i] = cert::biharDefaultRemark(i + 1);
    e.checks.fill(true);
    e.letterNo = QStringLiteral("LA/2024/123456");
    e.letterValid = QStringLiteral("31/12/2025");
    // The entry is not handed on directly: loadBiharSources gets just the database, the serial and
    // the photo, so the entry has to be saved before the sources are loaded.
    cert::SaveFitness(s->main(), e);
    const cert::BiharSources src =
        cert::loadBiharSources(s->main(), serial, QImage::fromData(jpegOf(QColor(90, 110, 140), {320, 240})));

    // One recorder covers all three layouts, so the check at the end speaks for the certificate,
    // the fitness sheet and the print together.
    report::PageCheckRecorder rec;
    auto certificate = cert::BiharCertificateSheet();
    cert::FillBiharCertificate(*certificate, src, s->ctx.profile, s->ctx.certificatePositions);
    compose(*certificate, QStringLiteral("Bihar_certificate"));
    auto fitness = cert::BiharFitnessSheet();
    cert::FillBiharFitness(*fitness, src, s->ctx.profile, s->ctx.certificatePositions);
    compose(*fitness, QStringLiteral("Bihar_fitness"));
    // These sheets are built from src again, not taken from the two layouts above. FillRptBihar is
    // given the same 3 as Frm_Bihar.
    const cert::BiharSheets sheets =
        cert::Frm_Bihar(src, 3, s->ctx.profile, s->ctx.certificatePositions, s->clock.now());
    auto print = cert::Rpt_Bihar();
    print->setData(report::ReportData::flat({db::Row()}));
    cert::FillRptBihar(*print, 3, sheets);
    compose(*print, QStringLiteral("Rpt_Bihar"));
    EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
}

} // namespace
} // namespace fx::test
