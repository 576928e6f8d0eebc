// The vehicle list layouts: make and model (RptMaster), with the category (RptMaster1) or, on Delhi
// stations, with the category kept in DelCat (RptDelMaster1). All read the MasterList command.
#pragma once

#include "platform/report/ReportLayout.h"

#include <memory>

namespace fx::data {
class DataEnvironment;
}

namespace fx::masters {

std::unique_ptr<report::Layout> RptMaster();
std::unique_ptr<report::Layout> RptMaster1();
std::unique_ptr<report::Layout> RptDelMaster1();
// The printed list with categories for the station: RptDelMaster1 on Delhi stations, else RptMaster1.
std::unique_ptr<report::Layout> CategoryListFor(const QString& stateCode);

// Binds the layout to MasterList with a fresh recordset, so the list shows the rows as they are now.
void BindMasterList(report::Layout& layout, data::DataEnvironment& env);

} // namespace fx::masters
