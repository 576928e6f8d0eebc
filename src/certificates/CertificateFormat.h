// The station's certificate format: 0 standard, 1 pre-printed, 2 pre-printed with pre-printed text (Kerala).
#pragma once

#include "platform/db/Database.h"

namespace fx::cert {

enum CertificateFormatValue { kStandardFormat = 0, kPrePrintedFormat = 1, kPrePrintedTextFormat = 2 };

// Writes the format into the station profile row: column 11 of customer, addressed by its position because
// older stations name it differently.
void SaveCertificateFormat(db::Connection& main, int format);

} // namespace fx::cert
