// Key P on the certificate viewer: the certificate of the station's format for the record shown.
#pragma once

#include "certificates/ViewerRecord.h"

#include <QImage>

class QWidget;

namespace fx {
struct AppContext;
}

namespace fx::cert {

// Standard format: the certificate in the report viewer, from which the operator prints it. Formats whose
// certificates this station program does not have yet say so.
void PrintCertificate(AppContext& ctx, const ViewerRecord& record, const QImage& photo, QWidget* viewer);

}  // namespace fx::cert
