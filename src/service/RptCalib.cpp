/*
 * Builds the one-page calibration certificate and fills in its changing texts. RptCalib() places
 * named labels, frames and rules on a single detail section, working downwards with a running top
 * position; FillCalib() then sets captions by those names. The two share nothing but the label
 * names, so a label renamed in one must be renamed in the other. The layout must also get its
 * data, bound or set by the caller, before it prints.
 */
#include "service/RptCalib.h"

#include "platform/report/LayoutBuilder.h"
#include "store/StationProfile.h"

namespace fx::service {

namespace {

using report::Section;
using report::SectionKind;

// The maker of the meter, named in the certificate's heading.
const QString kMakerName = QStringLiteral("FUMETRIX INSTRUMENTS");
const QString kMakerTown = QStringLiteral("PUNE");

// Adds one text line whose box height follows the type size: 11 points give 11 * 30 = 330 twips,
// one and a half times the 220 twips of the type itself.
void label(Section& s, const QString& name, const QString& caption, int left, int top, int width, int pt = 11,
           bool bold = false, Qt::Alignment align = Qt::AlignLeft) {
    s.addLabel(name, caption, left, top, width, pt * 30).sized(pt, bold).aligned(align);
}

} // namespace

std::unique_ptr<report::Layout> RptCalib() {
    auto l = report::newLayout(QStringLiteral("RptCalib"), QStringLiteral("dbyr"), 10);
    l->orientation = report::Orientation::Portrait;
    report::addEmptySections(*l, {SectionKind::PageHeader, SectionKind::PageFooter});
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 12000);
    d.addShape(QStringLiteral("Shape1"), 500, 300, 10900, 11400);
    // The inner frame lies 100 twips inside the outer one on each side: 500 + 100 = 600 from the
    // left, and 10900 - 200 = 10700 wide. It ends at 400 + 11200 = 11600, the limit for what is
    // placed below.
    d.addShape(QStringLiteral("Shape2"), 600, 400, 10700, 11200);
    label(d, QStringLiteral("LbMaker"), kMakerName, 600, 700, 10700, 16, true, Qt::AlignHCenter);
    label(d, QStringLiteral("LbTown"), kMakerTown, 600, 1250, 10700, 12, false, Qt::AlignHCenter);
    label(d, QStringLiteral("LbTitle"), QStringLiteral("CALIBRATION CERTIFICATE"), 600, 2000, 10700, 16, true,
          Qt::AlignHCenter);

    // The equipment table: caption, ":" and the value.
    struct Row {
        const char* caption;
        const char* valueName;
        const char* value;
    };
    const Row rows[] = {
        {"Component", "LbComponent", "DIESEL SMOKE METER"},
        {"PUC equipment model", "LbModel", "FUMETRIX"},
        {"Serial No.", "LbSno", ""},
        {"PUC centre Registration No.", "LbPuccno", ""},
    };
    int top = 3000;
    int i = 0;
    // The rows stand at 3000, 3450, 3900 and 4350, which leaves top at 4800. The captions are
    // numbered "LbCap1" to "LbCap4", while the values have names of their own so that FillCalib()
    // can reach them.
    for (const Row& r : rows) {
        ++i;
        label(d, QStringLiteral("LbCap%1").arg(i), QLatin1String(r.caption), 1200, top, 4000);
        label(d, QStringLiteral("LbColon%1").arg(i), QStringLiteral(":"), 5300, top, 300);
        label(d, QLatin1String(r.valueName), QLatin1String(r.value), 5700, top, 5200);
        top += 450;
    }

    // The values: opacity and K-value, set and measured.
    top += 500;
    // The table starts at 5300 here. Its three columns begin at 1200, 4200 and 7200 and the last
    // ends at 7200 + 3000 = 10200, the box's right edge, so a changed width must be carried into
    // the labels and the rules alike.
    d.addShape(QStringLiteral("ShapeTable"), 1200, top, 9000, 1500);
    label(d, QStringLiteral("LbHeadOpa"), QStringLiteral("OPACITY (%)"), 4200, top + 100, 3000, 11, true,
          Qt::AlignHCenter);
    label(d, QStringLiteral("LbHeadK"), QStringLiteral("K-Value (1/m)"), 7200, top + 100, 3000, 11, true,
          Qt::AlignHCenter);
    label(d, QStringLiteral("LbSet"), QStringLiteral("Set value"), 1400, top + 600, 2800);
    label(d, QStringLiteral("LbMeasured"), QStringLiteral("Measured value"), 1400, top + 1050, 2800);
    // The four value cells stay empty until FillCalib(); suffix 1 is the set row and 2 the
    // measured row.
    label(d, QStringLiteral("LbOpa1"), QString(), 4200, top + 600, 3000, 11, false, Qt::AlignHCenter);
    label(d, QStringLiteral("LbK1"), QString(), 7200, top + 600, 3000, 11, false, Qt::AlignHCenter);
    label(d, QStringLiteral("LbOpa2"), QString(), 4200, top + 1050, 3000, 11, false, Qt::AlignHCenter);
    label(d, QStringLiteral("LbK2"), QString(), 7200, top + 1050, 3000, 11, false, Qt::AlignHCenter);
    d.addLine(QStringLiteral("LineHead"), 1200, top + 500, 9000, 0);
    d.addLine(QStringLiteral("LineCol1"), 4200, top, 0, 1500);
    d.addLine(QStringLiteral("LineCol2"), 7200, top, 0, 1500);

    top += 2000;
    label(d, QStringLiteral("LbResult"), QStringLiteral("Result     :    PASS"), 1200, top, 6000, 12, true);
    top += 600;
    label(d, QStringLiteral("LbDueCap"), QStringLiteral("Next calibration due date :"), 1200, top, 4500);
    label(d, QStringLiteral("LbDueDate"), QString(), 5700, top, 3000);
    // The signature, four lines for remarks and the date: all inside the inner frame.
    top += 1000;
    // With top at 8900 the remark lines fall at 9650, 10000, 10350 and 10700. The date starts at
    // 11000 and ends at 11330, still above the inner frame's lower edge at 11600.
    label(d, QStringLiteral("LbSign"), QStringLiteral("Authorised Signature"), 7600, top, 3300);
    for (int n = 1; n <= 4; ++n)
        d.addLine(QStringLiteral("Line%1").arg(n), 1200, top + 400 + n * 350, 9700, 0);
    label(d, QStringLiteral("LbDate"), QStringLiteral("Date :"), 1200, top + 2100, 5000);
    return l;
}

// Replaces captions by label name, and so needs a layout made by RptCalib(). An invalid due date
// prints as an empty text, since QDate::toString() gives one.
void FillCalib(report::Layout& layout, const CalibrationValues& values, const StationProfile& profile,
               const QDate& today, const QDate& due) {
    layout.setCaption(QStringLiteral("LbSno"), profile.MeterSerialNo);
    layout.setCaption(QStringLiteral("LbPuccno"), profile.CentreCode);
    layout.setCaption(QStringLiteral("LbDueDate"), due.toString(QStringLiteral("dd/MM/yyyy")));
    layout.setCaption(QStringLiteral("LbOpa1"), values.setOpacity);
    layout.setCaption(QStringLiteral("LbOpa2"), values.measuredOpacity);
    layout.setCaption(QStringLiteral("LbK1"), values.setK);
    layout.setCaption(QStringLiteral("LbK2"), values.measuredK);
    // The caption is replaced as a whole, so the words "Date : " are written again before the day.
    layout.setCaption(QStringLiteral("LbDate"),
                      QStringLiteral("Date : ") + today.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace fx::service
