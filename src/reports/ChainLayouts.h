// The chain's statements over all its centres: the total page after the centres' own monthly summaries
// (one row per centre: its tests, passed, failed and aborted, and the chain's total).
#pragma once

#include "platform/report/ReportData.h"
#include "platform/report/ReportLayout.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <memory>

namespace fx::reports {

struct CentreCounts {
    QString code, name;
    int tested = 0, passed = 0, failed = 0, aborted = 0;
};

// The rows RptChainTotal prints, one per centre in the order given.
report::ReportData chainTotalRows(const QVector<CentreCounts>& centres);

std::unique_ptr<report::Layout> RptChainTotal();
// `title` heads the page ("Monthly Summary - All Centres"); `period` says which ("For the month of
// December 2026"); the rows are bound by the caller (chainTotalRows in a report::StaticData).
void FillChainTotal(report::Layout& l, const QString& title, const QString& period, int centres,
                    const QDate& today);

} // namespace fx::reports
