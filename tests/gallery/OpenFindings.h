// What the screen checks still find and the screen's owner has not mended yet: one line per screen, check and
// widget. Whoever mends a screen removes its lines; a finding not listed here fails the gallery test, and so
// does a line whose finding is gone.
#pragma once

namespace fx::gallery {

struct OpenFinding {
    const char* owner; // who mends it
    const char* screen;
    const char* check;
    const char* widget;
};

inline constexpr OpenFinding kOpenFindings[] = {
    // Masters screens (masters).
    {"masters", "FrmMaster", "overlap", "CmbCat"},    // over List1 (893x22 px)
    {"masters", "FrmMaster", "overlap", "CmdCnl"},    // over List1 (893x22 px)
    {"masters", "FrmMaster", "overlap", "TxtVmodel"}, // over List1 (893x22 px)
    // Entry screen, viewer items, fitness tab order, meter message (testview).
    {"testview", "FrmEntry", "overlap", "CmdSave"}, // over QLabel "Owner Mobile" (100x16 px)
    // Shell, testing and certificate screens (gallery).
    {"gallery", "FrmReportshow", "contrast", "Label28"},                  // #ffffff on its background: 2.50:1
    {"gallery", "FrmReportshow", "contrast", "Label29"},                  // #ffffff on its background: 2.50:1
    {"gallery", "FrmReportshow", "contrast", "LbCancel"},                 // #ffffff on its background: 2.50:1
    {"gallery", "FrmReportshow", "contrast", "LbS1"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS10"},                    // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS2"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS3"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS4"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS5"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS6"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS7"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS8"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "LbS9"},                     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Average\""},       // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Chassis No.\""},   // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Engine No.\""},    // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Fees  :   Rs\""},  // #ffffff on its background: 2.50:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Idle Rpm\""},      // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"K-Val  (1/m)\""},  // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Kms Run\""},       // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Make\""},          // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Max. Rpm\""},      // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Model\""},         // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Oil Temp\""},      // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Opa (%)\""},       // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Result\""},        // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"S.No.\""},         // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Test Date\""},     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Test Time\""},     // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Time in secs\""},  // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Type\""},          // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Valid Till\""},    // #ffffff on its background: 2.50:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Vehicle No.\""},   // #ffffff on its background: 2.56:1
    {"gallery", "FrmReportshow", "contrast", "QLabel \"Year of Regn.\""}, // #ffffff on its background: 2.56:1
    {"gallery", "ReportViewer", "focus", "PageArea"}, // a focus stop that is no control shows nothing
};

} // namespace fx::gallery
