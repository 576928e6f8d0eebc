// The station's camera choice (customer position 12), written by the camera selection screen.
#pragma once

#include "platform/db/Database.h"

namespace fx {

// Writes `index` into the customer row's column at position 12 (addressed by position: older stations
// name it differently). Throws db::DbError when the table or column is missing.
void StoreCameraIndex(db::Connection& main, int index);

} // namespace fx
