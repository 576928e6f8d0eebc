/*
 * Builds the total statement over the chain's centres from pieces tied together by name.
 * chainTotalRows turns the counts into flat rows, RptChainTotal lays out sections whose boxes read
 * those rows by field name, and FillChainTotal puts the run's texts into the labels the layout
 * leaves empty. The caller builds the layout, fills the captions and binds the rows itself.
 */
#include "reports/ChainLayouts.h"

#include "reports/LayoutParts.h"

namespace fx::reports {

using namespace parts;
using report::Section;
using report::SectionKind;

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight;
// The two numbers are left edge and width: the last column ends at 10000 + 1250 = 11250, inside
// the rules, which run to 550 + 10800 = 11350. Field names must match those in chainTotalRows, and
// kRight also marks a column to be summed in the footer.
const report::Column kColumns[] = {
    {"Centre", "txtCentre", "centre", 600, 1500},
    {"Centre Name", "txtName", "name", 2150, 3900},
    {"Tested", "txtTested", "tested", 6100, 1250, "", kRight},
    {"Passed", "txtPassed", "passed", 7400, 1250, "", kRight},
    {"Failed", "txtFailed", "failed", 8700, 1250, "", kRight},
    {"Aborted", "txtAborted", "aborted", 10000, 1250, "", kRight},
};

} // namespace

report::ReportData chainTotalRows(const QVector<CentreCounts>& centres) {
    // Names pair with the values given to makeRow by position, so both lists must change together.
    const QStringList names{QStringLiteral("centre"), QStringLiteral("name"),   QStringLiteral("tested"),
                            QStringLiteral("passed"), QStringLiteral("failed"), QStringLiteral("aborted")};
    QVector<db::Row> rows;
    for (const CentreCounts& c : centres)
        rows << report::makeRow(names, {c.code, c.name, c.tested, c.passed, c.failed, c.aborted});
    return report::ReportData::flat(rows);
}

std::unique_ptr<report::Layout> RptChainTotal() {
    auto l = statementLayout("RptChainTotal", "ChainTotal", 10, 600);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1300);
    report::addTitle(h, QStringLiteral("Label1"), QString(), 600, 100, 10700, 380);
    h.addLabel(QStringLiteral("LbPeriod"), QString(), 600, 600, 10700, 300).bold().centred();
    h.addLabel(QStringLiteral("LbCentres"), QString(), 600, 920, 10700, 280).centred();

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1000);
    ph.addLabel(QStringLiteral("LbDte"), QString(), 600, 60, 5000, 280);
    ph.addLine(QStringLiteral("LineHeadTop"), 550, 450, 10800, 0);
    ph.addLine(QStringLiteral("LineHeadBottom"), 550, 950, 10800, 0);
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 320);
    report::ColumnStyle style = portraitTable();
    // portraitTable trims the cells by 50; here they keep the full column width, which the
    // footer's sums also use, so that counts and totals line up.
    style.cellTrim = 0;
    report::addColumns(&ph, d, kColumns, style);

    Section& f = l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 600);
    f.addLine(QStringLiteral("LineTotal"), 550, 40, 10800, 0);
    f.addLabel(QStringLiteral("LbTotal"), QStringLiteral("Total"), 2150, 150, 3900, 300).bold();
    for (const report::Column& c : kColumns) {
        if (c.align != kRight) continue;
        // The box txtTested gives FnTested, which sums the field tested under its own column.
        f.addFunction(QStringLiteral("Fn") + QLatin1String(c.box).mid(3), QLatin1String(c.field),
                      report::FunctionKind::Sum, c.left, 150, c.width, 300)
            .bold()
            .aligned(kRight);
    }
    return l;
}

void FillChainTotal(report::Layout& l, const QString& title, const QString& period, int centres,
                    const QDate& today) {
    l.setCaption(QStringLiteral("Label1"), title);
    l.setCaption(QStringLiteral("LbPeriod"), period);
    l.setCaption(QStringLiteral("LbCentres"), QStringLiteral("Centres : %1").arg(centres));
    l.setCaption(QStringLiteral("LbDte"), QStringLiteral("Report Date : ") + dateText(today, "dd/MM/yyyy"));
}

} // namespace fx::reports
