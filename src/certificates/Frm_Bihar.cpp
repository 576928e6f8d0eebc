/*
 * Draws Bihar's certificates as images and lays those images out for printing. Each sheet goes
 * through the same path: a design function builds the layout with named controls, a Fill function
 * finds the controls by name and puts in the station's and the test's values, and composeSheet
 * turns the layout into a page that becomes an image. The control names and the dark red design
 * colour tie design and filling together, so a name changed in one place must change in the other.
 * The report at the end places the finished images and shows those the choice asks for.
 */
#include "certificates/Frm_Bihar.h"

#include "certificates/Fitness.h"
#include "certificates/LeadingNumber.h"
#include "certificates/TrialRows.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/LayoutBuilder.h"
#include "store/StationProfile.h"

#include <QPageSize>
#include <QPainter>

namespace fx::cert {

namespace {

using report::Control;
using report::named;
using report::Section;
using report::SectionKind;

// Values are designed in dark red; the sheets print them in red.
const QColor kDesignRed(64, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kOverlay(255, 255, 0);

// Marks a control as a value by giving it the design red, which redValues later looks for. It
// returns the control so that calls such as bold() can follow. It also sets one line, so a control
// that has to wrap either turns wrapping on afterwards or takes the colour without this function.
Control& value(Control& c) {
    c.foreColor = kDesignRed;
    return c.oneLine();
}

// The trial row of a certificate table cell ("BhK7" → 7); 0 for any other control.
int trialRowOf(const QString& name) {
    // The prefixes must match the names BiharCertificateSheet builds in its trial loop. Because 0
    // means "no trial row", the result can be used directly as a condition.
    return report::numberedRow(name, {"BhS", "BhO", "BhK", "BhMr"}, kTrialRows);
}

// A column the row doesn't have gives a null QVariant, whose toString() is empty, so callers need
// no check of their own before they build text from it.
QVariant field(const db::Row& row, const QString& column) {
    return row.has(column) ? row.value(column) : QVariant();
}

QString datePatternOf(const StationProfile& profile) {
    return profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy")
                                                  : profile.DateFormat.trimmed();
}

// Cutting the text to ten characters drops a time part: "2024-03-05 10:20:00" is read as
// 2024-03-05. Text in any other form gives an invalid date, which the caller has to test before it
// counts months.
QDate isoDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

// The fitness sheet's rows: the owner and vehicle block, then the fifteen items.
constexpr int kFitnessHeadTop = 1200;
constexpr int kFitnessRow = 170;
constexpr int kFitnessAddressRows = 4;
// The first column needs four single rows and the four address rows: 1200 + 8 * 170 + 360 = 2920.
// The 360 leaves room for the table headings, which start 340 above the grid and are 330 high.
constexpr int kFitnessGridTop = kFitnessHeadTop + (4 + kFitnessAddressRows) * kFitnessRow + 360;
constexpr int kFitnessItemRow = 230;

// A sheet is one band as large as the sheet, on a page of the same size.
report::Layout& sheetPage(report::Layout& l, QSize twips) {
    l.defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), 7);
    // The paper is given in inches, so the twips are divided as doubles; integer division would
    // lose the fraction. ExactMatch keeps Qt from replacing the size with a standard one that is
    // merely close.
    l.paper = QPageSize(
        QSizeF(twips.width() / double(report::kTwipsPerInch), twips.height() / double(report::kTwipsPerInch)),
        QPageSize::Inch, QString(), QPageSize::ExactMatch);
    // The sheet is drawn into a picture that Rpt_Bihar prints inside the paper's margins: only what runs
    // off the sheet itself is wrong.
    l.printableMargin = 0;
    return l;
}

// The sheet's colour to its very edge, and a frame just inside it.
void addBackground(Section& s, QSize twips) {
    // Both Fill functions look for the name Shape1 to set the sheet's colour, so the background
    // must keep it on both sheets.
    Control& back = s.addShape(QStringLiteral("Shape1"), 0, 0, twips.width(), twips.height());
    back.borderVisible = false;
    // Starting 60 twips in and being 120 smaller than the sheet leaves the same gap on all four
    // sides.
    Control& frame = s.addShape(QStringLiteral("Shape2"), 60, 60, twips.width() - 120, twips.height() - 120);
    frame.borderWidth = 20;
}

// The photo box with its overlay: the serial number and validity at the top, date and time lower down.
void addPhoto(Section& s, const char* picture, const char* overlay, int left, int top, int width,
              int height) {
    Control& photo = s.addImage(QLatin1String(picture), left, top, width, height);
    photo.borderVisible = true;
    // Printed over the photo, and no wider than it.
    Control& text =
        s.addLabel(QLatin1String(overlay), QString(), left + 80, top + 40, width - 160, height - 80);
    // The text relies on its own line breaks to place the date and time, so wrapping is off: a
    // wrapped line would push the later ones down.
    text.printsOver = true;
    text.wordWrap = false;
    text.foreColor = kOverlay;
    text.sized(6, true);
}

// Builds the text printed over the photo, the same for both sheets. It reads the test's row even
// for the fitness sheet, and a missing column leaves the space after its caption empty.
QString overlayText(const BiharSources& in, const QString& datePattern) {
    const QString validity = report::formatValue(field(in.reading, QStringLiteral("Validtill")), datePattern);
    const QString date = report::formatValue(field(in.reading, QStringLiteral("Testdate")), datePattern);
    const QString time = field(in.reading, QStringLiteral("Testtime")).toString();
    // The lines start at the overlay's left edge, just inside the photo.
    const QString tab;
    // The position of the lines comes from line breaks alone. Of the six breaks after the
    // validity, the first ends that line and the other five leave blank lines before the test
    // date.
    return tab + QStringLiteral("I.D No. : ") + field(in.reading, QStringLiteral("Serialno")).toString() +
           QLatin1Char('\n') + tab + QStringLiteral("Valid Upto :") + validity +
           QString(6, QLatin1Char('\n')) + tab + QStringLiteral("Test Date :") + date + QLatin1Char('\n') +
           tab + QStringLiteral("Test Time :") + time + QLatin1Char('\n');
}

// Runs at the end of each Fill function. It compares the exact colour, so captions and the yellow
// overlay keep theirs, and a control given a slightly different dark red would not be changed.
void redValues(report::Layout& l) {
    l.forEachControl([](Section&, Control& c) {
        if (c.foreColor == kDesignRed) c.foreColor = kRed;
    });
}

} // namespace

// The whole trimmed text must be an integer: " 3 " gives 3, while "2.5", "1a" and an empty answer
// give 0. With 0 neither wantsCertificate nor wantsFitness holds, so Frm_Bihar draws nothing.
int biharChoice(const QString& answer) {
    bool ok = false;
    const int v = answer.trimmed().toInt(&ok);
    return ok && v > 0 && v < 4 ? v : 0;
}

// The day of the month plays no part: 15 November 2023 to 14 May 2024 is 12 * 1 + (5 - 11) = 6,
// and 31 January to 1 February is 1. Both dates must be valid; FillBiharCertificate checks this
// before the call.
int BiharMonths(const QDate& testDate, const QDate& validTill) {
    return 12 * (validTill.year() - testDate.year()) + (validTill.month() - testDate.month());
}

// Collects everything the Fill functions read about the test, so that drawing needs no database.
// The serial number is bound as a parameter and not joined into the SQL text.
BiharSources loadBiharSources(db::Connection& main, const QString& serial, const QImage& photo) {
    BiharSources in;
    in.reading = main.first(QStringLiteral("SELECT * FROM reading WHERE Serialno = ?"), {serial});
    in.fitness = LoadFitness(main, serial);
    in.photo = photo;
    return in;
}

// The lowest byte is red, so 255 becomes pure red and 65535 (255 + 256 * 255) becomes yellow.
// Negative numbers and numbers above 0xffffff give white too, as does text that doesn't begin with
// a number.
QColor sheetColour(const QString& number) {
    const qint64 n = qint64(leadingNumber(number));
    if (n <= 0 || n > 0xffffff) return Qt::white;
    return QColor(int(n & 0xff), int((n >> 8) & 0xff), int((n >> 16) & 0xff));
}

// Builds the empty certificate. Positions and sizes are twips on a sheet 8787 wide. Text boxes
// name the column of the test's row they show; labels with an empty caption wait for
// FillBiharCertificate, which finds them by name.
std::unique_ptr<report::Layout> BiharCertificateSheet() {
    auto l = std::make_unique<report::Layout>(QStringLiteral("Picture1"));
    sheetPage(*l, kCertificateSheetTwips);
    Section& s =
        l->addSection(SectionKind::ReportHeader, QStringLiteral("Picture1"), kCertificateSheetTwips.height());
    addBackground(s, kCertificateSheetTwips);
    const int w = kCertificateSheetTwips.width();
    s.addLabel(QStringLiteral("Label1"), QStringLiteral("Transport Department  Govt. of Bihar"), 0, 100, w,
               220)
        .centred()
        .oneLine()
        .sized(8, true);
    s.addLabel(QStringLiteral("Label2"), QStringLiteral("POLLUTION UNDER CONTROL CERTIFICATE"), 0, 300, w,
               260)
        .centred()
        .oneLine()
        .sized(10, true);

    s.addLabel(QStringLiteral("Label3"),
               QStringLiteral("Computerised Emission Test Certificate  (Rule 163B(3) of BMV Rules 1992)"), 0,
               560, w, 200)
        .centred()
        .oneLine();
    s.addLabel(QStringLiteral("StationName"), QString(), 0, 750, w, 220).centred().oneLine().sized(8, true);
    s.addLabel(QStringLiteral("StationAddress"), QString(), 0, 960, w, 190).centred().oneLine();
    s.addLabel(QStringLiteral("Label4"), QStringLiteral("Licence No. :"), 150, 1150, 1100, 190).oneLine();
    value(s.addLabel(QStringLiteral("LicenceNumber"), QString(), 1250, 1150, 2400, 190));

    s.addLabel(QStringLiteral("Label5"), QStringLiteral("Licence Valid Upto :"), 4400, 1150, 1500, 190)
        .oneLine();
    value(s.addLabel(QStringLiteral("LicenceValidity"), QString(), 5900, 1150, 2000, 190));

    // The vehicle block.
    struct Pair {
        const char* caption;
        const char* box;
        const char* field;
    };
    // Sixteen rows of 180 twips from 1400 end at 4280, just above the message at 4420. Another row
    // would run into that message unless the lower part of the sheet moves as well.
    const Pair pairs[] = {
        {"Certificate No. :", "txtSerialno", "Serialno"},
        {"Vehicle No. :", "txtVehicleNo", "VehicleNo"},
        {"Year of Regn. :", "txtYrReg", "YrReg"},
        {"Kms Run :", "txtkmscovered", "kmscovered"},
        {"Vehicle Type :", "txtvehicletype", "vehicletype"},
        {"Make :", "txtmake", "make"},
        {"Model :", "txtmodel", "model"},
        {"Chassis No. :", "txtChassisno", "Chassisno"},
        {"Engine No. :", "txtEngNo", "EngNo"},
        {"Colour :", "txtvehiclecolor", "vehiclecolor"},
        {"Owner :", "txtCustomername", "Customername"},
        {"Address :", "txtBHAddress1", "BHAddress1"},
        {"", "txtBHAddress2", "BHAddress2"},
        {"", "txtBHAddress3", "BHAddress3"},
        {"Test Date :", "txtTestdate", "Testdate"},
        {"Test Time :", "txtTestTime", "Testtime"},
    };
    int top = 1400;
    int n = 0;
    for (const Pair& p : pairs) {
        // An empty caption adds no label and uses up no label number, but the row still counts.
        // The second and third address lines therefore stand directly under the first.
        if (*p.caption)
            s.addLabel(QStringLiteral("LabelV%1").arg(++n), QLatin1String(p.caption), 150, top, 1200, 180)
                .oneLine();
        // The box ends at 1380 + 2920 = 4300, 50 twips before the trial table begins. A wider box
        // would reach into the table.
        value(s.addTextBox(QLatin1String(p.box), QLatin1String(p.field), 1380, top, 2920, 180));
        top += 180;
    }

    // The free-acceleration table and the engine-speed targets.

    s.addLabel(QStringLiteral("Label6"), QStringLiteral("Test Free Accleration"), 4350, 1400, 2000, 180)
        .oneLine()
        .bold();
    const struct {
        const char* name;
        const char* caption;
        int left;
    } heads[] = {{"Label7", "No.", 4350},
                 {"Label8", "Opacity", 4750},
                 {"Label9", "K-Value", 5350},
                 {"Label10", "RPM", 5950}};
    for (const auto& h : heads)
        s.addLabel(QLatin1String(h.name), QLatin1String(h.caption), h.left, 1590, 600, 180).oneLine().bold();
    // Creates each row of the table under numbered names. Row 1 stands at 1780 and row 3 at 1780 +
    // 2 * 165 = 2110. All rows are designed visible, and the filling hides those without a
    // recorded trial.
    for (int r = 1; r <= kTrialRows; ++r) {
        const QString k = QString::number(r);
        const int rowTop = 1780 + (r - 1) * 165;
        s.addLabel(QStringLiteral("BhS") + k, k, 4350, rowTop, 400, 165).oneLine();
        value(s.addTextBox(QStringLiteral("BhO") + k, QStringLiteral("O") + k, 4750, rowTop, 600, 165,
                           QStringLiteral("0.0")));
        value(s.addTextBox(QStringLiteral("BhK") + k, QStringLiteral("K") + k, 5350, rowTop, 600, 165,
                           QStringLiteral("0.00")));
        value(s.addTextBox(QStringLiteral("BhMr") + k, QStringLiteral("mr") + k, 5950, rowTop, 500, 165,
                           QStringLiteral("0")));
    }
    // The average row is placed from the number of trial rows, and the targets below it from the
    // average row, so both move when kTrialRows changes.
    const int avgTop = 1780 + kTrialRows * 165 + 20;
    s.addLabel(QStringLiteral("Label11"), QStringLiteral("Avg."), 4350, avgTop, 400, 180).oneLine().bold();
    value(s.addTextBox(QStringLiteral("BhOavg"), QStringLiteral("Oavg"), 4750, avgTop, 600, 180,
                       QStringLiteral("0.0")));
    value(s.addTextBox(QStringLiteral("BhKavg"), QStringLiteral("Kavg"), 5350, avgTop, 600, 180,
                       QStringLiteral("0.00")));
    const struct {
        const char* label;
        const char* caption;
        const char* box;
        const char* field;
    } targets[] = {{"Label12", "Oil Temp. :", "txtSpecOT", "SpecOT"},
                   {"Label13", "RPM(IDLE) :", "txtSpecIr", "SpecIr"},
                   {"Label14", "RPM(MAX) :", "txtSpecMr", "SpecMr"},
                   {"Label15", "RPM(MEDIA) :", "LbMedia", nullptr}};
    top = avgTop + 230;
    for (const auto& t : targets) {
        s.addLabel(QLatin1String(t.label), QLatin1String(t.caption), 4350, top, 1100, 180).oneLine();
        // An entry without a column becomes a label with a fixed dash, since a text box would need
        // a column to read.
        if (t.field)
            value(s.addTextBox(QLatin1String(t.box), QLatin1String(t.field), 5450, top, 900, 180));
        else
            value(s.addLabel(QLatin1String(t.box), QStringLiteral("-"), 5450, top, 900, 180));
        top += 180;
    }

    addPhoto(s, "Picture3", "LbPic1", 6500, 1400, 2150, 1700);
    s.addLabel(QStringLiteral("Label16"), QStringLiteral("Grade : "), 6500, 3200, 700, 200).oneLine().bold();
    value(s.addLabel(QStringLiteral("LbGrade"), QString(), 7200, 3200, 500, 200)).bold();
    s.addLabel(QStringLiteral("Label17"), QStringLiteral("Valid Upto :"), 6500, 3420, 1100, 200)
        .oneLine()
        .bold();
    value(s.addTextBox(QStringLiteral("txtValidtill"), QStringLiteral("Validtill"), 7650, 3420, 1000, 200))
        .bold();

    // The caption holds only the beginning of the sentence; the filling appends the number of
    // months. The colour is set by hand because value() would force this long text onto one line.
    Control& mesg =
        s.addLabel(QStringLiteral("LbMesg"), QLatin1String(kBiharPassMessage), 150, 4420, 8500, 420);
    mesg.foreColor = kDesignRed;
    s.addLabel(QStringLiteral("Label18"), QStringLiteral("Seal of Testing Centre"), 150, 5300, 2200, 190)
        .oneLine();

    s.addLabel(QStringLiteral("Label19"), QStringLiteral("Test Station Code :"), 2700, 5300, 1400, 190)
        .oneLine();
    value(s.addLabel(QStringLiteral("LbStationCode"), QString(), 4100, 5300, 1300, 190));
    s.addLabel(QStringLiteral("Label20"), QStringLiteral("Signature of the Licencee/Testing Person"), 5500,
               5300, 3200, 190)
        .oneLine();
    return l;
}

// Builds the empty fitness sheet in the same way as the certificate. Its text boxes name columns
// of the fitness row, not of the test's row, while the message, the date and the photo are filled
// in later by name.
std::unique_ptr<report::Layout> BiharFitnessSheet() {
    auto l = std::make_unique<report::Layout>(QStringLiteral("Picture_Fitness"));
    sheetPage(*l, kFitnessSheetTwips);
    Section& s = l->addSection(SectionKind::ReportHeader, QStringLiteral("Picture_Fitness"),
                               kFitnessSheetTwips.height());
    addBackground(s, kFitnessSheetTwips);
    s.addLabel(QStringLiteral("Label1"),
               QStringLiteral("FORM 38,RULE 62(1) CMVR 1989       CERTIFICATE OF FITNESS"), 0, 120, 10100,
               240)
        .centred()
        .oneLine()
        .sized(9, true);
    s.addLabel(QStringLiteral("Label2"), QStringLiteral("Govt. of Bihar Transport Department"), 0, 370, 10100,
               220)
        .centred()
        .oneLine()
        .sized(8, true);
    s.addLabel(QStringLiteral("LbFMesg"), QString(), 150, 620, 9900, 400);
    value(s.addLabel(QStringLiteral("Lbfitdate"), QString(), 150, 1010, 2000, 190)).bold();

    // Owner and vehicle, three columns beside the photo.
    struct Pair {
        const char* caption;
        const char* box;
        const char* field;
    };
    // An entry with a null caption ends its column, so the third column has three rows and the
    // loop stops there. Real entries must therefore come before the null ones.
    const Pair columns[3][5] = {
        {{"Owner's Name :", "txtCname", "Cname"},
         {"Address :", "txtCaddress", "Caddress"},
         {"Vehicle No. :", "txtVno", "Vno"},
         {"Engine No. :", "txtEngno", "Engno"},
         {"Chassis No. :", "txtchassisno", "chassisno"}},
        {{"Make :", "txtmake", "make"},
         {"Model :", "txtmodel", "model"},
         {"Colour :", "txtcolr", "colr"},
         {"Date :", "txtDte", "Dte"},
         {"Issued/Renewed From :", "txtIssued", "Issued"}},
        {{"Expiry Date :", "txtexpire", "expire"},
         {"Tax Token no.", "txtToken", "Token"},
         {"Tax Valid Upto", "txttax", "tax"},
         {nullptr, nullptr, nullptr},
         {nullptr, nullptr, nullptr}},
    };
    // Each value box is as wide as the longest value the screens take (a 20-character engine number, a
    // 26-character make) at the smallest type.
    const int capLeft[3] = {150, 3450, 7550}, capWidth[3] = {1250, 1700, 1150};
    // Left edge, caption width and box width add up to just less than the next column's start: 150
    // + 1250 + 2000 = 3400 against 3450, then 7450 against 7550, and 10150 against the photo at
    // 10200. Widening one box means moving what stands to its right.
    const int boxWidth[3] = {2000, 2300, 1450};
    // The counter lives outside the column loop so that label names stay unique across the
    // columns, from LabelF1 to LabelF13.
    int n = 0;
    for (int col = 0; col < 3; ++col) {
        int top = kFitnessHeadTop;
        for (const Pair& p : columns[col]) {
            if (!p.caption) break;
            // The owner's address has lines of its own, so a long one wraps instead of running on.
            const int rows = named(QLatin1String(p.box), "txtCaddress") ? kFitnessAddressRows : 1;
            s.addLabel(QStringLiteral("LabelF%1").arg(++n), QLatin1String(p.caption), capLeft[col], top,
                       capWidth[col], kFitnessRow)
                .oneLine();
            Control& box =
                value(s.addTextBox(QLatin1String(p.box), QLatin1String(p.field), capLeft[col] + capWidth[col],
                                   top, boxWidth[col], rows * kFitnessRow));
            // This has to come after value(), which has just set the box to a single line.
            if (rows > 1) box.wordWrap = true;
            // The address moves the rest of its column down by four rows: it starts at 1370 and
            // the vehicle number at 1370 + 4 * 170 = 2050. The other columns keep their even
            // spacing.
            top += rows * kFitnessRow;
        }
    }
    addPhoto(s, "Picture6", "LbPic2", 10200, 250, 2150, 1850);

    // The fifteen items and their five checks.
    const struct {
        const char* name;
        const char* caption;
        int left, width;
    } heads[] = {{"LabelH1", "Item", 150, 2500},
                 {"LabelH2", "Check Fitment", 2700, 740},
                 {"LabelH3", "Make/Tyre Rating", 3460, 740},
                 {"LabelH4", "Check Condition", 4220, 740},
                 {"LabelH5", "Check Functioning", 4980, 740},
                 {"LabelH6", "Test     Remarks", 5740, 6600}};
    for (const auto& h : heads) {
        Control& head = s.addLabel(QLatin1String(h.name), QLatin1String(h.caption), h.left,
                                   kFitnessGridTop - 340, h.width, 330);
        head.sized(6.5, h.left == 150);
        head.fitCaption = true;
    }
    // The remarks take the width the five short marks leave: the longest ("Bulbs") needs two lines.
    const int markLeft[kFitnessMarks] = {2700, 3460, 4220, 4980, 5740};
    for (int i = 1; i <= kFitnessItems; ++i) {
        const int top = kFitnessGridTop + (i - 1) * kFitnessItemRow;
        s.addLabel(QStringLiteral("LbItem%1").arg(i), fitnessItemCaption(i, true), 150, top, 2500,
                   kFitnessItemRow)
            .oneLine();
        for (int m = 0; m < kFitnessMarks; ++m) {
            // The check columns are numbered from 0, with all items of one check before the next
            // check. With fifteen items, item 3 under the second check (m = 1) is 1 * 15 + 3 - 1 =
            // 17.
            const QString column = fitnessCheckColumn(m * kFitnessItems + i - 1);
            value(
                s.addTextBox(QStringLiteral("txt") + column, column, markLeft[m], top, 600, kFitnessItemRow));
        }
        // The remarks are coloured by hand instead of through value(), which would hold them to
        // one line. The box ends at 6400 + 5950 = 12350, inside the frame of the 12510 wide sheet.
        Control& rem = s.addTextBox(QStringLiteral("txtRem%1").arg(i), QStringLiteral("Rem%1").arg(i), 6400,
                                    top, 5950, kFitnessItemRow);
        rem.sized(5);
        rem.foreColor = kDesignRed;
    }
    // With fifteen items this is 2920 + 15 * 230 + 40 = 6410, and the line ends at 6610 on a sheet
    // 6720 high. There is no room for another item row at the present height.
    const int letterTop = kFitnessGridTop + kFitnessItems * kFitnessItemRow + 40;
    s.addLabel(QStringLiteral("Label3"), QStringLiteral("Letter of Authority No."), 150, letterTop, 1900, 200)
        .oneLine();
    value(
        s.addTextBox(QStringLiteral("txtLetterNo"), QStringLiteral("LetterNo"), 2100, letterTop, 2400, 200));
    s.addLabel(QStringLiteral("Label4"), QStringLiteral("Valid  Upto "), 4700, letterTop, 1000, 200)
        .oneLine();
    value(s.addTextBox(QStringLiteral("txtLetterValid"), QStringLiteral("LetterValid"), 5700, letterTop, 2000,
                       200));
    return l;
}

// Expects a layout fresh from BiharCertificateSheet. Text boxes take their values from the row set
// as data, and the loop supplies only what the row cannot: station details, colour, photo, grade
// and the visibility of trial rows.
void FillBiharCertificate(report::Layout& sheet, const BiharSources& in, const StationProfile& profile,
                          const PositionRow& pass) {
    const QString datePattern = datePatternOf(profile);
    const int u = int(leadingNumber(field(in.reading, QStringLiteral("RecCount")).toString()));
    // Only the exact capitals "PASS", apart from spaces around them, count as passed. A missing or
    // empty result is treated like a failed test.
    const bool passed =
        field(in.reading, QStringLiteral("Result")).toString().trimmed() == QLatin1String("PASS");
    const QDate test = isoDate(field(in.reading, QStringLiteral("Testdate")));
    const QDate valid = isoDate(field(in.reading, QStringLiteral("Validtill")));
    sheet.setData(report::ReportData::flat({in.reading}));
    report::NameMatcher is(sheet);
    sheet.forEachControl([&](Section&, Control& c) {
        const QString& n = c.name;
        // Trial cells are picked out first, by number and not by name. A recorded row is left as
        // it is, because its boxes already take their values from the data.
        if (const int r = trialRowOf(n)) {
            if (!trialRowRecorded(r, u)) c.visible = false;
        } else if (is(n, "Shape1")) {
            c.backColor = sheetColour(pass.pucBackground);
        } else if (is(n, "StationName")) {
            c.caption = profile.StationName;
        } else if (is(n, "StationAddress")) {
            c.caption = profile.AddressLine1 + QStringLiteral(", ") + profile.AddressLine2;
        } else if (is(n, "LicenceNumber")) {
            c.caption = profile.LicenceNumber;
        } else if (is(n, "LicenceValidity")) {
            c.caption = report::formatValue(profile.LicenceValidity, datePattern);
        } else if (is(n, "txtTestdate") || is(n, "txtValidtill")) {
            // These two are text boxes that take their dates from the row, so they get a format.
            // The licence validity is a label and has its date formatted straight into the
            // caption.
            c.format = datePattern;
        } else if (is(n, "Picture3")) {
            c.picture = in.photo;
        } else if (is(n, "LbPic1")) {
            c.caption = overlayText(in, datePattern);
        } else if (is(n, "LbMesg")) {
            // Appends to the designed sentence, so filling the same layout twice would print the
            // months twice. A passed test of 10 January 2024 valid until 9 July 2024 adds "  6
            // months"; a failed test or an unreadable date puts asterisks in place of the number.
            c.caption +=
                QStringLiteral("  ") +
                (passed && test.isValid() && valid.isValid() ? QString::number(BiharMonths(test, valid))
                                                             : QStringLiteral(" ****")) +
                QStringLiteral(" months");
        } else if (is(n, "LbGrade")) {
            c.caption = passed ? QStringLiteral("A") : QStringLiteral("F");
        } else if (is(n, "LbStationCode")) {
            c.caption = profile.CentreCode;
        }
    });
    is.check();
    // Comes after the loop, when nothing looks at the design colour any more.
    redValues(sheet);
}

// Uses two rows: the text boxes read the fitness row, while the vehicle number, the expiry date
// and the overlay come from the test's row. Those are therefore filled even when there is no
// fitness row.
void FillBiharFitness(report::Layout& sheet, const BiharSources& in, const StationProfile& profile,
                      const PositionRow& pass) {
    const QString datePattern = datePatternOf(profile);
    sheet.setData(report::ReportData::flat({in.fitness}));
    report::NameMatcher is(sheet);
    sheet.forEachControl([&](Section&, Control& c) {
        const QString& n = c.name;
        if (is(n, "Shape1")) {
            c.backColor = sheetColour(pass.fitnessBackground);
        } else if (is(n, "LbFMesg")) {
            // The sentence stops at "expire on" because the label Lbfitdate, placed just below it,
            // carries the date.
            c.caption =
                QStringLiteral("VEHICLE NO. ") + field(in.reading, QStringLiteral("VehicleNo")).toString() +
                QStringLiteral(" is certified as complying with the provisions of the motor vehicle "
                               "act,1988 , and the rules made thereunder.The certificate will expire on ");
        } else if (is(n, "Lbfitdate")) {
            // This date has a fixed pattern and does not follow the station's own, which the
            // overlay on the same sheet uses.
            c.caption = report::formatValue(field(in.reading, QStringLiteral("Validtill")),
                                            QStringLiteral("dd/MM/yyyy"));
        } else if (is(n, "Picture6")) {
            c.picture = in.photo;
        } else if (is(n, "LbPic2")) {
            c.caption = overlayText(in, datePattern);
        }
    });
    is.check();
    redValues(sheet);
}

// The layout must be filled before this call. The page size is chosen by the layout's name:
// "Picture1" gets the certificate's size and every other name the fitness sheet's, so a third
// sheet would need a case of its own.
report::Document composeSheet(report::Layout& sheet, const QDateTime& at) {
    report::Document doc = report::compose(sheet, at);
    // The page is the sheet, to the twip (the page size goes through millimetres).
    doc.sizeTwips = sheet.name() == QLatin1String("Picture1") ? kCertificateSheetTwips : kFitnessSheetTwips;
    return doc;
}

// Builds a new layout for each requested sheet, because the Fill functions change the layout they
// are given. A sheet that isn't wanted costs no work, and its image stays null.
BiharSheets Frm_Bihar(const BiharSources& in, int choice, const StationProfile& profile,
                      const PositionRow& pass, const QDateTime& at) {
    BiharSheets out;
    if (wantsCertificate(choice)) {
        auto sheet = BiharCertificateSheet();
        FillBiharCertificate(*sheet, in, profile, pass);
        out.certificate = composeSheet(*sheet, at).pageImage(0, kSheetDpi);
    }
    if (wantsFitness(choice)) {
        auto sheet = BiharFitnessSheet();
        FillBiharFitness(*sheet, in, profile, pass);
        // Only the first page is taken, since a sheet is a single band on a page of its own size.
        // At 192 dots per inch, 12510 by 6720 twips come to 1668 by 896 pixels.
        out.fitness = composeSheet(*sheet, at).pageImage(0, kSheetDpi);
    }
    return out;
}

std::unique_ptr<report::Layout> Rpt_Bihar() {
    auto l = report::newLayout(QStringLiteral("Rpt_Bihar"), QStringLiteral("dbyr"), 9);
    report::addEmptySections(*l, {SectionKind::ReportHeader, SectionKind::PageHeader, SectionKind::PageFooter,
                                  SectionKind::ReportFooter});
    // The band has to hold both pictures at once: the lower one starts at 567 + 5680 = 6247 and is
    // 4720 high, so it ends at 10967, within the 12000.
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 12000);
    // Both pictures begin at the same place and hidden. FillRptBihar must run before printing to
    // give them their images, show them and move the second one down.
    for (const char* name : {"Image1", "Image2"}) {
        Control& image = d.addImage(QLatin1String(name), 1500, kRptBiharTop, kCertificateSheetTwips.width(),
                                    kCertificateSheetTwips.height());
        image.borderVisible = false;
        image.visible = false;
    }
    return l;
}

// Takes the same choice that Frm_Bihar was given; with a different one, a picture could be shown
// whose image is null. The certificate's width and height are written out here and repeat
// kCertificateSheetTwips, so a new sheet size must be entered in both places.
void FillRptBihar(report::Layout& layout, int choice, const BiharSheets& sheets) {
    layout.setWidth(QStringLiteral("Image1"), 8787);
    layout.setHeight(QStringLiteral("Image1"), 5669);
    layout.setVisible(QStringLiteral("Image1"), wantsCertificate(choice));
    layout.setPicture(QStringLiteral("Image1"), sheets.certificate);
    layout.setWidth(QStringLiteral("Image2"), 8787);
    layout.setHeight(QStringLiteral("Image2"), kFitnessPrintHeight); // the sheet's own shape
    layout.setVisible(QStringLiteral("Image2"), wantsFitness(choice));
    layout.setPicture(QStringLiteral("Image2"), sheets.fitness);
    // With both sheets, the fitness picture starts at 6247, 11 twips under the certificate's lower
    // edge at 567 + 5669 = 6236. Printed alone, it moves up to the certificate's place.
    layout.setTop(QStringLiteral("Image2"), kRptBiharTop + (choice == kBiharBoth ? 5680 : 0));
}

} // namespace fx::cert
