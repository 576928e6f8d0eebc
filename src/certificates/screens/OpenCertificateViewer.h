// Opening the certificate viewer as a screen of the main frame, and its registration under the shell's name.
#pragma once

class QWidget;

namespace fx {
struct AppContext;
struct ViewerRequest;
class MDIForm1;
} // namespace fx

namespace fx::cert {

class FrmReportshow;

// Shows the viewer with the list the request asks for. The opener is disabled while the viewer is up and
// gets the focus back when it closes.
FrmReportshow* openCertificateViewer(AppContext& ctx, const ViewerRequest& request, QWidget* opener);

// Registers the viewer, the position editors, the format choice and the fitness checklist with the frame,
// so the shell, the setting screens and the test run open them by name.
void RegisterCertificateScreens(AppContext& ctx, MDIForm1& frame);

} // namespace fx::cert
