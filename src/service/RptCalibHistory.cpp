#include "service/RptCalibHistory.h"

#include "store/StationProfile.h"

namespace fx::service {

namespace {

using report::Section;
using report::SectionKind;

const QString kDay = QStringLiteral("dd/MM/yyyy");

struct Column {
    const char* field;
    const char* heading;
    int width;
    Qt::Alignment align;
};

// Widths in twips; the page's printable width is a little over 16 000.
const Column kColumns[] = {
    {"Calibdate", "Date", 1300, Qt::AlignHCenter},
    {"SetOpacity", "Set opacity (%)", 1500, Qt::AlignHCenter},
    {"SetK", "Set K (1/m)", 1300, Qt::AlignHCenter},
    {"MeasuredOpacity", "Measured opacity (%)", 1500, Qt::AlignHCenter},
    {"MeasuredK", "Measured K (1/m)", 1300, Qt::AlignHCenter},
    {"MeterModel", "Meter model", 2100, Qt::AlignLeft},
    {"MeterSerial", "Meter serial No.", 2600, Qt::AlignLeft},
    {"Engineer", "Service engineer", 2900, Qt::AlignLeft},
    {"Duedate", "Next due", 1300, Qt::AlignHCenter},
};
constexpr int kLeft = 500;
constexpr int kRowHeight = 300;

int tableWidth() {
    int w = 0;
    for (const Column& c : kColumns)
        w += c.width;
    return w;
}

QFont sized(QFont f, int pt, bool bold = false) {
    f.setPointSize(pt);
    f.setBold(bold);
    return f;
}

} // namespace

std::unique_ptr<report::Layout> RptCalibHistory() {
    auto l = std::make_unique<report::Layout>(QStringLiteral("RptCalibHistory"));
    l->orientation = report::Orientation::Landscape;
    l->defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), 9);
    l->topMargin = 400;
    l->bottomMargin = 400;
    const int width = tableWidth();

    Section& h = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1900);
    const auto line = [&](const char* name, int top, int pt, bool bold) {
        report::Control& c = h.addLabel(QLatin1String(name), QString(), kLeft, top, width, pt * 30);
        c.font = sized(c.font, pt, bold);
        c.alignment = Qt::AlignHCenter;
    };
    line("LbCname", 0, 12, true);
    line("LbTitle", 420, 12, true);
    line("LbPeriod", 820, 10, false);
    // Headings over two lines where they are long: the box is two lines high.
    int x = kLeft;
    for (const Column& c : kColumns) {
        report::Control& head = h.addLabel(QStringLiteral("LbHead%1").arg(QLatin1String(c.field)),
                                           QLatin1String(c.heading), x + 40, 1250, c.width - 80, 520);
        head.font = sized(head.font, 9, true);
        head.alignment = c.align | Qt::AlignVCenter;
        x += c.width;
    }
    h.addLine(QStringLiteral("LineHead"), kLeft, 1820, width, 0);

    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), kRowHeight);
    x = kLeft;
    for (const Column& c : kColumns) {
        report::Control& t = d.addTextBox(QStringLiteral("Txt%1").arg(QLatin1String(c.field)),
                                          QLatin1String(c.field), x + 40, 30, c.width - 80, 240);
        t.alignment = c.align;
        t.wordWrap = false;
        x += c.width;
    }

    Section& f = l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 400);
    report::Control& page =
        f.addLabel(QStringLiteral("LbPage"), QStringLiteral("Page %p of %P"), kLeft, 60, width, 270);
    page.alignment = Qt::AlignRight;
    return l;
}

void FillCalibHistory(report::Layout& layout, const QVector<CalibrationRecord>& rows,
                      const StationProfile& profile, const QDate& from, const QDate& to) {
    layout.setCaption(QStringLiteral("LbCname"), profile.StationName);
    layout.setCaption(QStringLiteral("LbTitle"), QStringLiteral("CALIBRATION HISTORY OF THE SMOKE METER"));
    QString period = QStringLiteral("From %1 to %2").arg(from.toString(kDay), to.toString(kDay));
    if (rows.isEmpty()) period += QStringLiteral(": no calibration recorded");
    layout.setCaption(QStringLiteral("LbPeriod"), period);
    QStringList names;
    for (const Column& c : kColumns)
        names << QLatin1String(c.field);
    QVector<db::Row> out;
    for (const CalibrationRecord& r : rows)
        out.push_back(report::makeRow(names, {r.date.toString(kDay), r.setOpacity, r.setK, r.measuredOpacity,
                                              r.measuredK, r.meterModel, r.meterSerial, r.engineer,
                                              r.due.toString(kDay)}));
    layout.setData(report::ReportData::flat(out));
}

} // namespace fx::service
