/*
 * Builds two report layouts, the sheet for pre-printed stationery and the rejection slip, and
 * fills each for one test record. The builders create named controls with provisional places; the
 * fillers walk the layout and pick controls by those names, so a renamed control must be renamed
 * in both halves. For the sheet, fillPositions moves and shows controls from the PositionRow, and
 * fitSheet then works out widths from the resulting places, so the two run in that order. Some
 * captions get their value appended to the text already there, so a sheet layout is to be filled
 * once, straight after it is built.
 */
#include "certificates/RptPrePrinted.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/LayoutBuilder.h"
#include "station/StateRules.h"
#include "store/StationProfile.h"

#include <algorithm>
#include <cstdlib>

namespace fx::cert {

namespace {

using report::Control;
using report::named;
using report::Section;
using report::SectionKind;

// Width and height given to a box when the layout is built. fitSheet later replaces the width of
// most visible text, but the height usually stays and decides which items share a line.
constexpr int kBoxWidth = 2500;
constexpr int kBoxHeight = 300;
// The cell height is also the row spacing of the unfilled table; after filling, rows are GAPY
// apart while the cells keep this height.
constexpr int kCellWidth = 900;
constexpr int kCellHeight = 220;
constexpr int kRuleHeight = 3000;      // the trial table's frame and column rules
constexpr int kFeeCaptionWidth = 1700; // Andhra Pradesh's "Test Fee : Rs", left of the fee
constexpr int kRuleGap = 40;           // text keeps this far from a rule of the table
constexpr int kPrintableRight = 283;   // the printer's unprintable border at the paper's right

// Hands back the control it was given, so that it can wrap an add call or go on to further
// settings.
Control& hidden(Control& c) {
    c.visible = false;
    return c;
}

// Stacks the bound boxes in one column 300 apart, the first at 300 and the second at 600. These
// places are provisional: fillPositions finds each box by its name and moves it.
void addFields(Section& s) {
    struct Bound {
        const char* name;
        const char* field;
        const char* format = "";
    };
    // YrReg and Testdate are each bound to two boxes, because some states print the second one
    // instead of, or besides, the first. The boxes ending in 1 are switched on in fillPositions.
    const Bound fields[] = {
        {"txtJobno", "Jobno"},
        {"txtSerialno", "Serialno"},
        {"txtCustomername", "Customername"},
        {"txtVehicleNo", "VehicleNo"},
        {"txtEngNo", "EngNo"},
        {"txtChassisno", "Chassisno"},
        {"txtkmscovered", "kmscovered"},
        {"txtmake", "make"},
        {"txtmodel", "model"},
        {"txtvehicletype", "vehicletype"},
        {"txtYrReg", "YrReg"},
        {"txtYrReg1", "YrReg"},
        {"txtvehiclecolor", "vehiclecolor"},
        {"txtTestedBy", "TestedBy"},
        {"txtTestdate", "Testdate", "dd/MM/yyyy"},
        {"txtTestdate1", "Testdate", "dd/MM/yyyy"},
        {"txtTestTime", "TestTime", "hh:mm:ss AM/PM"},
        {"txtValidtill", "Validtill", "dd/MM/yyyy"},
        {"txtFee", "Fee", "0.00"},
        {"txtOavg", "Oavg"},
        {"txtKavg", "Kavg"},
        {"txtResult", "Result"},
        {"TxtPrePrintedno", "PrePrintedNo"},
        {"TxtEngineType", "EngType"},
        {"txtSpecOT", "SpecOT"},
        {"txtSpecIr", "SpecIr"},
        {"txtSpecMr", "SpecMr"},
        {"TxtRpmTol", "RPMLIMITS"},
    };
    int top = 300;
    for (const Bound& b : fields) {
        s.addTextBox(QLatin1String(b.name), QLatin1String(b.field), 500, top, kBoxWidth, kBoxHeight,
                     QLatin1String(b.format))
            .oneLine();
        top += kBoxHeight;
    }
    // Items of one state only start hidden: other stations never print them.
    hidden(*s.control(QStringLiteral("txtYrReg1")));
    hidden(*s.control(QStringLiteral("txtTestdate1")));

    // A label with shown set to false keeps its place in the layout but stays off the sheet until
    // a filling makes it visible.
    struct Caption {
        const char* name;
        const char* caption;
        bool shown = true;
    };
    // Captions ending in a colon are the fixed half of a text: the filling appends the value, or
    // for "Valid Upto :" sets the whole caption anew.
    const Caption labels[] = {
        {"LbFuel", "DIESEL"},
        {"LbFee", "Test Fee : Rs", false},
        {"LbSer", "", false},
        {"LbRej", "REJECTED", false},
        {"LbCenterName", ""},
        {"LbCenterAddress", ""},
        {"LbState", ""},
        {"LbCenterCode", ""},
        {"LbAuthorisationNo", ""},
        {"LbCcode", "Center Code :"},
        {"txtPhotoSno", "Serial No. :"},
        {"txtPhototestdate", "Test Date :"},
        {"txtphototesttime", "Test Time :"},
        {"LbPValidupto", "Valid Upto :", false},
        {"LbDec", "\u00B0C", false},
        {"LbDel", "Flushing Cycle Mean RPM", false},
    };
    top = 300;
    for (const Caption& c : labels) {
        // The captions are decoded as UTF-8 because the degree sign takes two bytes there; read as
        // Latin-1 it would print as two characters.
        Control& l =
            s.addLabel(QLatin1String(c.name), QString::fromUtf8(c.caption), 3500, top, kBoxWidth, kBoxHeight)
                .oneLine();
        l.visible = c.shown;
        top += kBoxHeight;
    }
    s.control(QStringLiteral("LbRej"))->font.setBold(true);
}

// Adds the table's headings, trial rows, rules and the marks of single states. Controls of a row
// are named by a prefix and the row number counted from 1, which is what rowOf reads back during
// the filling.
void addTrialTable(Section& s) {
    struct Head {
        const char* name;
        const char* caption;
    };
    const Head heads[] = {{"LbSnoHead", "Sr.No."},
                          {"LbOpaHead", "Opacity(%)"},
                          {"LbKvalHead", "Kval (1/m)"},
                          {"LbIrHead", "Idle RPM"},
                          {"LbMrHead", "Max. RPM"},
                          {"LbTmeHead", "Acc.Time in Sec"},
                          {"LbOTHead", "Oil Temp. (\u00B0C)"},
                          {"LbAvgHead", "Avg"}};
    int left = 6500;
    for (const Head& h : heads) {
        Control& c =
            s.addLabel(QLatin1String(h.name), QString::fromUtf8(h.caption), left, 300, kCellWidth, kBoxHeight)
                .oneLine();
        c.font.setBold(true);
        left += 100;
    }
    // The three arrays run in parallel: entry c of each describes the same column. Column 1 of row
    // 3, for instance, is the box txtK3, bound to the field K3 and shown with two decimals. A
    // column added to one array has to be added to the others and to the loop's limit of 6.
    const char* cells[] = {"txtO", "txtK", "txtIr", "txtMr", "txtTme", "txtOt"};
    const char* fields[] = {"O", "K", "ir", "mr", "tm", "OT"};
    const char* formats[] = {"0.0", "0.00", "0", "0", "0.0", ""};
    for (int k = 1; k <= kTrialRows; ++k) {
        const QString n = QString::number(k);
        // Row 1 starts at 600 and row 2 at 820.
        const int top = 600 + (k - 1) * kCellHeight;
        s.addLabel(QStringLiteral("LbSno") + n, n + QLatin1Char('.'), 6000, top, 500, kCellHeight).oneLine();
        for (int c = 0; c < 6; ++c)
            s.addTextBox(QLatin1String(cells[c]) + n, QLatin1String(fields[c]) + n, 6500 + c * kCellWidth,
                         top, kCellWidth, kCellHeight, QLatin1String(formats[c]))
                .oneLine();
    }
    // Kerala's five last values: captions set from the viewer's arrays.
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        s.addLabel(QStringLiteral("Lbo") + n, QString(), 6500, 3000 + k * kCellHeight, kCellWidth,
                   kCellHeight)
            .oneLine();
        s.addLabel(QStringLiteral("Lbk") + n, QString(), 7400, 3000 + k * kCellHeight, kCellWidth,
                   kCellHeight)
            .oneLine();
    }
    // The stars have no tick in the PositionRow: the Delhi branch of fillPositions shows them, and
    // elsewhere they stay hidden.
    for (int k = 1; k <= 4; ++k)
        hidden(s.addLabel(QStringLiteral("Lb_Star%1").arg(k), QStringLiteral("*"), 9000,
                          600 + k * kCellHeight, 200, kCellHeight));

    s.addShape(QStringLiteral("Shape1"), 5950, 300, 5000, kRuleHeight);
    // Horizontal rules. Line k is later placed just above trial row k, so the first one separates
    // the headings from row 1.
    for (int k = 1; k <= 11; ++k)
        s.addLine(QStringLiteral("Line%1").arg(k), 5950, 580 + (k - 1) * kCellHeight, 5000, 0);
    // Vertical rules, hence no width. Line12 and Line13 continue the numbering of the horizontal
    // ones but are handled by their own names.
    for (const char* rule : {"Line12", "Line13", "Line_KVal", "Line_Ir", "Line_Mr", "Line_OT"})
        s.addLine(QLatin1String(rule), 6400, 300, 0, kRuleHeight);
    // A borderless yellow band, which the Delhi pass lays on the mean line at the idle RPM column.
    Control& band = hidden(s.addShape(QStringLiteral("Shape_Color"), 6400, 3000, 600, kCellHeight));
    band.backColor = QColor(255, 255, 0);
    band.borderVisible = false;
}

// The row number of a trial-row control ("txtO7" → 7, "LbSno10" → 10) for the prefix; 0 otherwise.
int rowOf(const QString& n, const char* prefix, int rows = kTrialRows) {
    return report::numberedRow(n, {prefix}, rows);
}

// Combines two ticks. Any non-zero value counts as set, negative ones included, and the result is
// plainly 1 or 0.
int both(int a, int b) {
    return a != 0 && b != 0 ? 1 : 0;
}

// The trial table's columns: their cells, heading, X column and tick.
struct TableColumn {
    // The first two members name controls: cell is a prefix completed by the row number, head a
    // whole name. The last two are keys into the PositionRow, for the column's left edge and for
    // whether it prints.
    const char* cell;
    const char* head;
    const char* x;
    const char* tick;
};
const TableColumn kTableColumns[] = {
    {"txtO", "LbOpaHead", "Opax", "chkOpa"},         {"txtK", "LbKvalHead", "Kval", "ChkKval"},
    {"txtIr", "LbIrHead", "IRpmX", "ChkIRpm"},       {"txtMr", "LbMrHead", "MRpmx", "ChkMRpm"},
    {"txtTme", "LbTmeHead", "AccTmeX", "ChkAccTme"}, {"txtOt", "LbOTHead", "OTX", "ChkOT"},
};

bool onPhoto(const QString& n) {
    for (const char* x : {"txtPhotoSno", "LbCcode", "txtPhototestdate", "txtphototesttime", "LbPValidupto"})
        if (named(n, x)) return true;
    return false;
}

// Tells the table's own texts from the rest, so that the last pass of fitSheet leaves the column
// widths alone. LbDel counts as part of the table because the Delhi filling gives it a fixed width
// above the headings.
bool inTable(const QString& n) {
    for (const TableColumn& c : kTableColumns)
        if (rowOf(n, c.cell) || named(n, c.head)) return true;
    return rowOf(n, "LbSno") || rowOf(n, "Lbo", 5) || rowOf(n, "Lbk", 5) || rowOf(n, "Lb_Star", 4) ||
           named(n, "LbSnoHead") || named(n, "LbAvgHead") || named(n, "LbDel");
}

// Pictures, lines and frames keep the size they were given; only labels and text boxes are fitted.
bool isText(const Control& c) {
    return c.kind == report::ControlKind::Label || c.kind == report::ControlKind::TextBox;
}

// The positions say where each item starts on the stationery; how wide it may print follows from what
// else the sheet carries: each column's cells and heading end at the next column's rule, the captions on
// the photo end at its edge, and every other item ends before the next item to its right (or the
// printable edge). Text wider than that shrinks to fit instead of printing over its neighbour.
void fitSheet(report::Layout& layout, const PositionRow& p, bool delhiStars) {
    // Only visible controls are collected, so a hidden one neither gets a width nor narrows its
    // neighbour. This is why the positions and ticks have to be applied first. The pointers stay
    // usable because nothing is added to the layout here.
    std::vector<Control*> all;
    layout.forEachControl([&](Section&, Control& c) {
        if (c.visible) all.push_back(&c);
    });
    const auto find = [&](const char* name) -> Control* {
        // Gives null for a control that is hidden as well as for one that does not exist, so
        // callers test the result.
        for (Control* c : all)
            if (named(c->name, name)) return c;
        return nullptr;
    };

    // The table: each enabled column runs from its X to the next enabled column's rule (X - 100).
    std::vector<std::pair<int, const TableColumn*>> columns;
    // Columns switched off are left out, so the column before them may use their room.
    for (const TableColumn& c : kTableColumns)
        if (p(c.tick) != 0) columns.emplace_back(p(c.x), &c);
    // The stationery may order the columns differently from kTableColumns, and a column's right
    // edge depends on its actual neighbour, hence the sort by X.
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const Span span = spanOf(ColumnSpan(p));
    // The right edge of the frame that fillPositions draws: it starts 550 left of the first column
    // and is the span plus 1400 wide. With columns from 1000 to 4000 that is 450 + 4400 = 4850.
    // The two calculations have to be changed together.
    const int tableRight = span.minX - 550 + std::abs(span.minX - span.maxX) + 1400;
    for (size_t i = 0; i < columns.size(); ++i) {
        // With columns at 1000 and 2000 the first one ends at 2000 - 100 - 40 = 1860, so its cells
        // are 860 wide. The last column has no neighbour and ends at the frame.
        const int right = (i + 1 < columns.size() ? columns[i + 1].first - 100 : tableRight) - kRuleGap;
        const TableColumn& col = *columns[i].second;
        // Kerala's Lbo and Lbk labels stand in the opacity and K-value columns and take their
        // widths. The floor of 200 keeps the width positive when two columns are placed very close
        // together.
        for (Control* c : all) {
            if (rowOf(c->name, col.cell) ||
                (named(QLatin1String(col.cell), "txtO") && rowOf(c->name, "Lbo", 5)) ||
                (named(QLatin1String(col.cell), "txtK") && rowOf(c->name, "Lbk", 5)))
                c->width = std::max(200, right - c->left);
        }
        if (Control* head = find(col.head)) {
            // The oil temperature's heading is put 50 left of its own rule: it starts just right of it.
            const int rule = columns[i].first - (named(QLatin1String(col.cell), "txtOt") ? 50 : 100);
            // Applies to a heading that starts left of its rule. With OTX at 5000 the oil
            // temperature's heading comes in at 4900 and its rule at 4950, so the heading moves to
            // 4990. The K-value heading starts exactly on its rule and stays.
            if (head->left < rule) head->left = rule + kRuleGap;
            // Centred in its column, so that the letters keep clear of the rule it starts on.
            head->width = std::max(200, right - head->left);
            head->alignment = Qt::AlignHCenter;
            // Headings are placed 500 above the first row, so this height ends 20 short of it.
            head->height = 480; // two lines above the first row
            head->wordWrap = true;
            head->fitCaption = true;
            // The unit goes whole onto the second line ("Kval" over "(1/m)", "Opacity" over "(%)"), never
            // broken inside.
            head->caption.replace(QStringLiteral(" ("), QStringLiteral("("))
                .replace(u'(', QStringLiteral("\n("));
        }
    }
    // Row numbers, their heading and the average's caption: left of the first column's rule.
    for (Control* c : all)
        if (rowOf(c->name, "LbSno") || named(c->name, "LbSnoHead") || named(c->name, "LbAvgHead")) {
            // With the first column at 1000, a row number placed at 500 gets 860 - 500 = 360. On a
            // rejection sheet it is placed at 700, where only 160 would be left, and the floor
            // makes that 200.
            c->width = std::max(200, span.minX - 100 - kRuleGap - c->left);
            c->fitCaption = true;
            // The row numbers' heading and the average's caption are set in regular weight: in bold the
            // narrow column cuts them ("Sr.no.", "Mean").
            if (!rowOf(c->name, "LbSno")) c->font.setBold(false);
        }
    // Delhi's stars stand where they are put, beside the K-value: the value ends before its star.
    if (delhiStars)
        for (Control* c : all)
            if (rowOf(c->name, "Lb_Star", 4))
                for (Control* k : all)
                    if (rowOf(k->name, "txtK") && k->left < c->left)
                        k->width = std::min(k->width, std::max(200, c->left - kRuleGap - k->left));

    // The captions on the photo: marked as meant for it, and no wider than it.
    const Control* photo = find("Image1");
    for (Control* c : all)
        if (onPhoto(c->name)) {
            // These captions lie inside the photo's area on purpose, and the flag records that on
            // the control.
            c->printsOver = true;
            // Stops 60 short of the photo's right edge: a photo at 500 that is 4300 wide leaves a
            // caption at 700 a width of 4040. Without a visible photo the caption keeps its width.
            if (photo) c->width = std::max(500, photo->left + photo->width - 60 - c->left);
        }

    // Everything else: up to the next item on its line.
    const int pageRight =
        (orientationOf(p) == report::Orientation::Landscape ? 16838 : 11906) - kPrintableRight - 20;
    // The limits come from the neighbours' left edges, tops and heights, none of which this loop
    // changes, so the order in which the items are visited does not affect the result.
    for (Control* c : all) {
        if (!isText(*c) || inTable(c->name) || onPhoto(c->name)) continue;
        // The starting limit is the page: in portrait 11906 - 283 - 20 = 11603. Each neighbour
        // found can only bring it nearer.
        int right = pageRight;
        for (const Control* o : all) {
            // Items starting at the same left edge do not limit each other, since there would be
            // no room to share out between them.
            if (o == c || o->left <= c->left) continue;
            // Rules do not end a text, but frames and pictures do.
            if (o->kind == report::ControlKind::Line) continue;
            // Two items share a line when their heights overlap. Merely touching is not enough: an
            // item from 1000 to 1300 is not limited by one that starts at 1300.
            if (o->top >= c->top + c->height || c->top >= o->top + o->height) continue;
            // The nearest neighbour wins, and 80 is kept free before it.
            right = std::min(right, o->left - 80);
        }
        // Changing the width of right-aligned text would move its visible end away from the value
        // it leads up to, as with the fee caption.
        if (c->alignment & Qt::AlignRight) continue; // ends where it was put
        c->width = std::max(300, right - c->left);
    }
}

} // namespace

// Gives the unfilled sheet. The header and footer bands have no height, so the detail band starts
// at the top of the printed area and positions can count from there.
std::unique_ptr<report::Layout> RptPrePrinted() {
    auto l = std::make_unique<report::Layout>(QStringLiteral("RptPrePrinted"));
    l->dataMember = QStringLiteral("Certificate");
    l->defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), 10);
    l->addSection(SectionKind::ReportHeader, QStringLiteral("Section4"), 0);
    l->addSection(SectionKind::PageHeader, QStringLiteral("Section2"), 0);
    // The sheet is one detail band as tall as the smaller side of the paper, so it prints on one page in
    // either orientation; items beyond it are placed anyway (the positions count from the page corner).
    Section& detail = l->addSection(SectionKind::Detail, QStringLiteral("Section1"), 11000);
    addFields(detail);
    addTrialTable(detail);
    Control& photo = detail.addImage(QStringLiteral("Image1"), 500, 9000, 4300, 2500);
    photo.borderVisible = false;
    l->addSection(SectionKind::PageFooter, QStringLiteral("Section3"), 0);
    l->addSection(SectionKind::ReportFooter, QStringLiteral("Section5"), 0);
    return l;
}

// Unlike the sheet, the slip has a fixed design: no PositionRow moves its items, and
// FillRejectionSlip sets just three captions. The text boxes name the fields of the Certificate
// command that they show.
std::unique_ptr<report::Layout> RptRejectionslip() {
    auto l = std::make_unique<report::Layout>(QStringLiteral("RptRejectionslip"));
    l->dataMember = QStringLiteral("Certificate");
    l->defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), 11);
    Section& head = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1000);
    Control& title =
        head.addLabel(QStringLiteral("Label1"), QStringLiteral("REJECTION SLIP"), 3500, 500, 5000, 400);
    title.font.setPointSize(16);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter;
    l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 0);
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Certificate_Detail"), 7600);
    // The frame runs from 100 to 7400. The fourteen rows below start at 400 and are 500 apart, so
    // the last one begins at 6900 and ends at 7200, inside the frame. One more row would reach
    // beyond it.
    d.addShape(QStringLiteral("Shape1"), 800, 100, 10300, 7300);
    // One row of the slip: a caption and up to two bound values. A null value1 means no box,
    // either because the caption carries the value itself or because a fixed text is set beside it
    // afterwards.
    struct Line {
        const char* label;
        const char* caption;
        const char* value1;
        const char* field1;
        const char* value2 = nullptr;
        const char* field2 = nullptr;
    };
    // The order here is the order down the slip.
    const Line lines[] = {
        {"Label2", "Test ID No. : ", "Text1", "Serialno"},
        {"LbCentreCode", "Centre Code :", nullptr, nullptr},
        {"Label4", "Name & Address : ", nullptr, nullptr},
        {"Label5", "Vehicle Registration No. :", "Text3", "VehicleNo"},
        {"Label6", "Test Date/Time :", "Text4", "Testdate", "Text5", "TestTime"},
        {"Label14", "Make/Model :", "Text8", "make", "Text9", "model"},
        {"Label13", "Fuel Type :", nullptr, nullptr},
        {"Label7", "Prescribed Limits (HSU/K) : ", nullptr, nullptr},
        {"Label8", "Measured Value  (HSU/K) : ", "Text6", "Oavg", "Text7", "Kavg"},
        {"Label12", "Test Results :", "Text10", "Result"},
        {"Lb_Reason", "Reason for fail :", nullptr, nullptr},
        {"Label11", "Remarks :", "Text11", "Remarks"},
        {"Label20", "Make of Equipment :", nullptr, nullptr},
        {"Label10", "Authorised Signatory :", nullptr, nullptr},
    };
    int top = 400;
    for (const Line& ln : lines) {
        // Captions that carry their value themselves run the width of the slip.
        const bool whole = !ln.value1 && (named(QLatin1String(ln.label), "LbCentreCode") ||
                                          named(QLatin1String(ln.label), "Label4") ||
                                          named(QLatin1String(ln.label), "Lb_Reason"));
        d.addLabel(QLatin1String(ln.label), QLatin1String(ln.caption), 1100, top, whole ? 9800 : 3900, 300)
            .oneLine();
        // The three columns do not meet: captions end at 1100 + 3900 = 5000, the first value runs
        // from 5100 to 7700 and the second starts at 7800.
        if (ln.value1)
            d.addTextBox(QLatin1String(ln.value1), QLatin1String(ln.field1), 5100, top, 2600, 300).oneLine();
        if (ln.value2)
            d.addTextBox(QLatin1String(ln.value2), QLatin1String(ln.field2), 7800, top, 2600, 300).oneLine();
        top += 500;
    }
    // The row table has no place for a format, so the date and time boxes get theirs here.
    d.control(QStringLiteral("Text4"))->format = QStringLiteral("dd/MMM/yyyy");
    d.control(QStringLiteral("Text5"))->format = QStringLiteral("hh:mm:ss AM/PM");
    // The fixed texts read their top from the caption they belong to, so they follow along when
    // rows are reordered or inserted.
    const int fuelTop = d.control(QStringLiteral("Label13"))->top;
    d.addLabel(QStringLiteral("Label16"), QStringLiteral("DIESEL"), 5100, fuelTop, 2600, 300).oneLine();
    const int limitsTop = d.control(QStringLiteral("Label7"))->top;
    d.addLabel(QStringLiteral("Label15"), QLatin1String(kSlipLimits), 5100, limitsTop, 4000, 300).oneLine();
    const int makeTop = d.control(QStringLiteral("Label20"))->top;
    d.addLabel(QStringLiteral("Label40"), QStringLiteral("FUMETRIX FUMETRIXSM"), 5100, makeTop, 4000, 300)
        .oneLine();
    d.addLabel(QStringLiteral("Label17"), QString(), 1100, top, 4000, 300);
    d.addLabel(QStringLiteral("Label3"), QString(), 5100, top, 4000, 300);
    l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 0);
    l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
    return l;
}

// Gives the largest and the smallest X of the enabled columns as one text with a dot between. With
// only opacity at 1000 and the K-value at 2000 switched on, the result is "2000.1000". The ticks
// are used as factors, so a tick of -1 works like 1 and a column switched off contributes 0.
QString ColumnSpan(const PositionRow& p) {
    std::array<int, 6> xs{std::abs(p("chkOpa")) * p("Opax"),       std::abs(p("ChkKval")) * p("Kval"),
                          std::abs(p("ChkIRpm")) * p("IRpmX"),     std::abs(p("ChkMRpm")) * p("MRpmx"),
                          std::abs(p("ChkAccTme")) * p("AccTmeX"), std::abs(p("ChkOT")) * p("OTX")};
    // Sorted from largest to smallest, so the front is the maximum and the last positive entry met
    // in the loop is the minimum. The zeros of disabled columns are passed over.
    std::sort(xs.begin(), xs.end(), std::greater<int>());
    int minX = 0;
    for (int x : xs)
        if (x > 0) minX = x;
    // No enabled column gives an empty text, which spanOf turns into a default Span.
    if (minX == 0) return QString();
    return QString::number(xs.front()) + QLatin1Char('.') + QString::number(minX);
}

// Reads the text as two whole numbers around the dot, not as one decimal number, in which trailing
// zeros such as those of "2000.1000" would carry no meaning.
Span spanOf(const QString& text) {
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    return Span{text.left(dot).toInt(), text.mid(dot + 1).toInt()};
}

// Places one control and sets its visibility. Offsets to the left or upwards can fall below zero,
// for example 300 - 550 = -250, and are brought to the page edge. The visibility from the layout
// is overwritten, so an exception for a state has to come after this call.
void RptCheck(int x, int y, int show, report::Control& control) {
    control.left = std::max(0, x);
    control.top = std::max(0, y);
    control.visible = show != 0;
}

// Any non-zero value means portrait; zero means landscape.
report::Orientation orientationOf(const PositionRow& positions) {
    return positions("Orientation") != 0 ? report::Orientation::Portrait : report::Orientation::Landscape;
}

namespace {

// Goes through the controls once and lets a chain of name tests place each one. After that, rows
// without a trial are hidden, and Delhi's stars and headings override what the chain did. A
// control that no branch names, such as LbRej, keeps the state the layout gave it.
void fillPositions(report::Layout& layout, const PositionRow& p, const SheetInputs& in,
                   const StationProfile& profile, bool rejection) {
    // Each state's pre-printed form has lines of its own.
    const StateRules state(profile);
    const bool tn = state.is("TN"), kerala = state.is("KL"), gujarat = state.is("GJ"), delhi = state.is("DL");
    const bool karnataka = state.is("KA"), ap = state.is("AP"), puducherry = state.is("PY");
    // Despite its name, recCount serves here as the number of trial rows left unused: n, the
    // kTrialRows less this count, is the last recorded row. The mean line, the stars and the
    // hiding of rows depend on that reading.
    const int u = in.record.recCount;
    const int n = kTrialRows - u;
    const int gap = p("GAPY");
    const Span span = spanOf(ColumnSpan(p));
    const int minX = span.minX;
    // The frame starts 550 left of the first column, so the 1400 leaves 850 from the last column's
    // X to the right edge. fitSheet repeats this sum.
    const int tableWidth = std::abs(span.minX - span.maxX) + 1400;
    // Tells which average stands further left. The captions beside the table take their height
    // from that column.
    const bool kvalAvgFirst = p("Kvalavgx") < p("Opaavgx");
    const QString datePattern =
        profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : profile.DateFormat.trimmed();
    // The record may lack this column, in which case an empty value goes to the formatting. The
    // same holds for the validity date.
    const QVariant testTime = in.record.row.has(QStringLiteral("Testtime"))
                                  ? in.record.row.value(QStringLiteral("Testtime"))
                                  : QVariant();
    const QVariant validTill = in.record.row.has(QStringLiteral("Validtill"))
                                   ? in.record.row.value(QStringLiteral("Validtill"))
                                   : QVariant();
    // Appends to the caption from the layout: "Serial No. :" with 12 becomes "Serial No. : 12".
    // Filling the same layout again would append the value a second time.
    const auto withCaption = [](Control& c, const QString& value) {
        c.caption = c.caption + QLatin1Char(' ') + value;
    };

    report::NameMatcher matches(layout);
    layout.forEachControl([&](Section&, Control& c) {
        const QString& name = c.name;
        const auto is = [&](const char* x) { return matches(name, x); };
        // The usual case, in which the place and the tick come straight from three keys of the
        // PositionRow. Branches that need an offset, a row number or a second condition call
        // RptCheck themselves.
        const auto check = [&](const char* x, const char* y, const char* show) {
            RptCheck(p(x), p(y), p(show), c);
        };
        int k = 0;
        if (is("Image1")) {
            check("PhotoX", "PhotoY", "ChkPhoto");
            // The photo's size comes from the station's positions and replaces the one in the
            // layout.
            c.width = p("PHOTOWIDTH");
            c.height = p("PHOTOHEIGHT");
            c.picture = in.photo;
        } else if (is("txtJobno")) {
            check("Jobnox", "JobnoY", "ChkJobno");
        } else if (is("txtSerialno")) {
            check("SerialnoX", "SerialNoY", "ChkSerialNo");
        } else if (is("LbSer")) {
            RptCheck(p("SerialnoX"), p("SerialNoY"), 0, c);
            if (delhi) c.caption = in.record.serial;
        } else if (is("txtCustomername")) {
            check("CnameX", "CnameY", "ChkCname");
        } else if (is("txtVehicleNo")) {
            check("VehiclenoX", "VehicleNoY", "ChkVehicleNo");
        } else if (is("txtEngNo")) {
            check("EngNoX", "EngNoY", "ChkEngNo");
        } else if (is("txtChassisno")) {
            check("ChassisnoX", "ChassisnoY", "ChkChassis");
        } else if (is("txtkmscovered")) {
            check("KmsX", "KmsY", "ChkKms");
        } else if (is("txtmake")) {
            check("VmakeX", "VmakeY", "ChkVmake");
        } else if (is("txtmodel")) {
            check("VmodelX", "VmodelY", "ChkVmodel");
        } else if (is("txtvehicletype")) {
            check("CategX", "CategY", "ChkCateg");
        } else if (is("txtYrReg")) {
            check("YrRegX", "YrRegY", "ChkYrreg");
            // In TN the year is printed by txtYrReg1 at this same place, so this box has to give
            // way or the two would print over each other.
            if (tn) c.visible = false;
        } else if (is("txtvehiclecolor")) {
            check("VcolorX", "VcolorY", "ChkVcolor");
        } else if (is("txtTestdate")) {
            check("TestDateX", "TestDateY", "ChkTestDate");
            c.format = datePattern;
        } else if (is("txtTestTime")) {
            check("TestTimeX", "TestTimeY", "ChkTestTime");
        } else if (is("txtTestedBy")) {
            check("TestPersonX", "TestPersonY", "ChkTestPerson");
        } else if (is("txtValidtill")) {
            check("ValiduptoX", "ValidUptoY", "ChkValidUpto");
            c.format = datePattern;
        } else if (is("txtFee")) {
            check("TestFeeX", "TestFeeY", "ChkTestFee");
        } else if (is("LbFee")) {
            // Right-aligned, ending just left of the value it names.
            if (ap) {
                // With the fee at 5000 the caption starts at 3220 and, being 1700 wide, ends at
                // 4920, which is 80 short of the value. In other states the label stays hidden.
                RptCheck(p("TestFeeX") - kFeeCaptionWidth - 80, p("TestFeeY"), p("ChkTestFee"), c);
                c.width = kFeeCaptionWidth;
                c.alignment = Qt::AlignRight;
            }
        } else if (is("txtOavg")) {
            check("Opaavgx", "Opaavgy", "ChkOpaavg");
        } else if (is("txtKavg")) {
            check("Kvalavgx", "Kvalavgy", "ChkKvalavg");
        } else if (is("txtResult")) {
            check("ResultX", "ResultY", "ChkResult");
            if (gujarat && !rejection) c.font.setBold(true);
        } else if (is("LbFuel")) {
            check("FuelX", "FuelY", "ChkFuel");
        } else if ((k = rowOf(name, "LbSno"))) {
            // Row k lies k - 1 gaps below the first row. The numbers stand nearer to the first
            // column on a rejection sheet than on a pass.
            RptCheck(minX - (rejection ? 300 : 500), p("Opay") + (k - 1) * gap, p("ChkSno"), c);
        } else if ((k = rowOf(name, "txtO"))) {
            RptCheck(p("Opax"), p("Opay") + (k - 1) * gap, p("chkOpa"), c);
            // Kerala prints its values through the Lbo and Lbk labels, which start at the same
            // positions, so the bound cells must not print as well.
            if (kerala) c.visible = false;
        } else if ((k = rowOf(name, "txtK"))) {
            RptCheck(p("Kval"), p("KvalY") + (k - 1) * gap, p("ChkKval"), c);
            if (kerala) c.visible = false;
        } else if ((k = rowOf(name, "Lbo", 5))) {
            // No tick is asked for: outside Kerala the label is empty and prints nothing. The
            // control numbers count from 1 and the viewer's arrays from 0.
            RptCheck(p("Opax"), p("Opay") + (k - 1) * gap, 1, c);
            c.caption = kerala ? in.kerala.opacity[k - 1] : QString();
        } else if ((k = rowOf(name, "Lbk", 5))) {
            RptCheck(p("Kval"), p("KvalY") + (k - 1) * gap, 1, c);
            c.caption = kerala ? in.kerala.k[k - 1] : QString();
        } else if (is("LbOpaHead")) {
            RptCheck(p("Opax"), p("Opay") - 500, both(p("chkOpa"), p("Headings")), c);
        } else if (is("LbKvalHead")) {
            RptCheck(p("Kval") - 100, p("KvalY") - 500, both(p("ChkKval"), p("Headings")), c);
        } else if (is("LbAvgHead")) {
            RptCheck(minX - 500, kvalAvgFirst ? p("Kvalavgy") : p("Opaavgy"), p("Headings"), c);
        } else if (is("LbSnoHead")) {
            RptCheck(minX - 500, (kvalAvgFirst ? p("KvalY") : p("Opay")) - 500, p("ChkSno"), c);
            if (!rejection) {
                c.caption = QStringLiteral("Sr.no.");
                if (gujarat) c.visible = false;
            }
        } else if (is("txtPhotoSno")) {
            check("PhotoSnox", "PhotoSnoY", "ChkPhotoSno");
            withCaption(c, in.record.serial);
        } else if (is("txtPhototestdate")) {
            check("PhotodteX", "PhotodteY", "ChkPhotodte");
            withCaption(c, in.testDateText);
        } else if (is("txtphototesttime")) {
            check("PhotoTmeX", "PhotoTmeY", "ChkPhotoTme");
            withCaption(c, rejection ? in.testTimeText
                                     : report::formatValue(testTime, QStringLiteral("hh:mm:ss AM/PM")));
        } else if (is("LbCcode")) {
            check("PhotoCCodeX", "PhotoCCodeY", "ChkPhotoCCode");
            withCaption(c, profile.CentreCode);
        } else if (is("Shape1")) {
            RptCheck(minX - 550, p("Opay") - 500, p("ChkBorder"), c);
            c.height = kRuleHeight;
            c.width = tableWidth;
        } else if ((k = rowOf(name, "Line", 11))) {
            RptCheck(minX - 550, p("Opay") + (k - 1) * gap - 10, p("ChkBorder"), c);
            c.width = tableWidth;
        } else if (is("Line12")) {
            // A column's rule needs both the column and the border to be switched on. It starts at
            // the frame's top, 500 above the first row, and stands 100 left of the column.
            RptCheck(p("Opax") - 100, p("Opay") - 500, both(p("chkOpa"), p("ChkBorder")), c);
            c.height = kRuleHeight;
        } else if (is("Line13")) {
            RptCheck(p("Kval") - 100, p("Opay") - 500, both(p("ChkKval"), p("ChkBorder")), c);
            c.height = kRuleHeight;
        } else if (is("TxtPrePrintedno")) {
            check("PreprintedsnoX", "PreprintedsnoY", "ChkPreprintedsno");
        } else if (is("LbCenterName")) {
            check("CenterNameX", "CenterNameY", "ChkCenterName");
            c.caption = profile.StationName;
        } else if (is("TxtEngineType")) {
            check("EngineTypeX", "EngineTypeY", "ChkEngineType");
        } else if (is("LbCenterCode")) {
            check("CenterCodeX", "CenterCodeY", "ChkCenterCode");
            c.caption = profile.CentreCode;
        } else if (is("LbAuthorisationNo")) {
            check("AuthorisationNoX", "AuthorisationNoY", "ChkAuthorisationNo");
            c.caption = profile.AuthorisationNo;
        } else if ((k = rowOf(name, "txtIr"))) {
            RptCheck(p("IRpmX"), p("IRpmY") + (k - 1) * gap, p("ChkIRpm"), c);
        } else if ((k = rowOf(name, "txtMr"))) {
            RptCheck(p("MRpmx"), p("MRpmY") + (k - 1) * gap, p("ChkMRpm"), c);
        } else if ((k = rowOf(name, "txtTme"))) {
            RptCheck(p("AccTmeX"), p("AccTmeY") + (k - 1) * gap, p("ChkAccTme"), c);
        } else if (is("txtSpecOT")) {
            check("SpecOTX", "SpecOTY", "ChkSpecOT");
        } else if (is("txtSpecMr")) {
            check("SpecMRX", "SpecMRY", "ChkSpecMr");
        } else if (is("txtSpecIr")) {
            check("SpecIRX", "SpecIRY", "ChkSpecIr");
        } else if (is("txtYrReg1")) {
            // Takes the place of txtYrReg in TN and is shown there whatever the tick ChkYrreg
            // says.
            RptCheck(p("YrRegX"), p("YrRegY"), tn ? 1 : 0, c);
        } else if (is("LbCenterAddress")) {
            check("Addressx", "Addressy", "ChkAddress");
            c.caption = profile.AddressLine1 + QLatin1Char(',') + profile.AddressLine2;
        } else if (is("LbState")) {
            check("Statex", "Statey", "ChkState");
            c.caption = profile.StateName;
        } else if (is("TxtRpmTol")) {
            check("RPMLIMITX", "RPMLIMITY", "ChkRPMLIMIT");
        } else if (is("Line_KVal")) {
            // The rule is named after the column it closes but takes its place from the one that
            // follows: Line_KVal stands left of the idle RPM, Line_Ir left of the maximum RPM and
            // Line_Mr left of the acceleration time.
            RptCheck(p("IRpmX") - 100, p("IRpmY") - 500, both(p("ChkIRpm"), p("ChkBorder")), c);
            c.height = kRuleHeight;
        } else if (is("Line_Ir")) {
            RptCheck(p("MRpmx") - 100, p("MRpmY") - 500, both(p("ChkMRpm"), p("ChkBorder")), c);
            c.height = kRuleHeight;
        } else if (is("Line_Mr")) {
            RptCheck(p("AccTmeX") - 100, p("AccTmeY") - 500, both(p("ChkAccTme"), p("ChkBorder")), c);
            c.height = kRuleHeight;
        } else if (is("LbIrHead")) {
            RptCheck(p("IRpmX") - 100, p("IRpmY") - 500, both(p("ChkIRpm"), p("Headings")), c);
        } else if (is("LbMrHead")) {
            RptCheck(p("MRpmx") - 100, p("MRpmY") - 500, both(p("ChkMRpm"), p("Headings")), c);
        } else if (is("LbTmeHead")) {
            RptCheck(p("AccTmeX") - 100, p("AccTmeY") - 500, both(p("ChkAccTme"), p("Headings")), c);
        } else if (is("LbPValidupto")) {
            if (karnataka) {
                // Sits on the photo's bottom edge: a photo at 9000 that is 2500 high puts a
                // caption of 300 at 11200. It follows the photo's tick because it has no place
                // without one.
                RptCheck(p("PhotoX"), p("PhotoY") + p("PHOTOHEIGHT") - c.height, p("ChkPhoto"), c);
                c.caption = QStringLiteral("Valid Upto : ") +
                            (rejection ? in.validTillText
                                       : report::formatValue(validTill, QStringLiteral("MMM dd,yyyy")));
            }
        } else if (is("LbDec")) {
            if (karnataka) RptCheck(p("SpecOTX") + 300, p("SpecOTY"), p("ChkSpecOT"), c);
        } else if ((k = rowOf(name, "txtOt"))) {
            RptCheck(p("OTX"), p("OTY") + (k - 1) * gap, p("ChkOT"), c);
        } else if (is("LbOTHead")) {
            RptCheck(p("OTX") - 100, p("OTY") - 500, both(p("ChkOT"), p("Headings")), c);
        } else if (is("Line_OT")) {
            RptCheck(p("OTX") - 50, p("OTY") - 500, both(p("ChkOT"), p("ChkBorder")), c);
            c.height = kRuleHeight;
        } else if (is("txtTestdate1")) {
            if (puducherry && !rejection) {
                // Puts a second test date 2000 left of the validity date, on the same line and
                // under the same tick.
                RptCheck(p("ValiduptoX") - 2000, p("ValidUptoY"), p("ChkValidUpto"), c);
                c.format = datePattern;
            }
        }

        // The seven controls of a trial row beyond the recorded trials never print.
        for (const char* prefix : {"LbSno", "txtO", "txtK", "txtIr", "txtMr", "txtTme", "txtOt"})
            if (const int row = rowOf(name, prefix); row && !trialRowRecorded(row, u)) c.visible = false;

        // Delhi marks the last four trials, the ones the averages were taken from, with a star. With fewer
        // than four trials the stars of rows that were never recorded stay off the sheet.
        if (delhi && !rejection) {
            if (const int s = rowOf(name, "Lb_Star", 4)) {
                // The fourth star belongs to the last recorded row. With seven trials the stars
                // mark rows 4 to 7; with three, the first star would fall on row 0 and is hidden.
                const int row = n - 4 + s; // the star's trial row
                // The factor s + 5 - u equals the row number less one only while kTrialRows is 10,
                // so a change of that constant has to be carried over here.
                RptCheck(p("Kval") + 400, p("KvalY") + gap * (s + 5 - u), row >= 1 ? 1 : 0, c);
            }
        }
    });
    matches.check();

    if (!delhi || rejection) return;
    // Delhi's own headings, and the mean line just below the last trial.
    const int meanTop = p("Opay") + gap * n;
    // A second walk, because these settings override tops and captions that the first one has just
    // assigned. With six trials, Opay 5000 and a gap of 250, the last trial is at 6250 and the
    // mean line at 6500.
    report::NameMatcher delhiNames(layout);
    layout.forEachControl([&](Section&, Control& c) {
        const auto is = [&](const char* x) { return delhiNames(c.name, x); };
        if (is("Shape_Color")) {
            c.left = std::max(0, p("IRpmX") - 100);
            c.width = 600;
            c.visible = p("ChkIRpm") != 0;
        }
        if (is("LbOpaHead")) c.caption = QStringLiteral("HSU (%)");
        if (is("LbIrHead")) c.caption = QStringLiteral("RPM Min.");
        if (is("LbMrHead")) c.caption = QStringLiteral("RPM Max.");
        // Only the height changes; the left edges from the first walk remain.
        if (is("LbAvgHead") || is("txtOavg") || is("txtKavg") || is("Shape_Color") || is("txtResult"))
            c.top = std::max(0, meanTop);
        if (is("LbAvgHead")) {
            c.caption = QStringLiteral("Mean");
            c.font.setPointSize(8);
        }
        // The result moves a little to the left, unless that would bring it to the page edge or
        // beyond.
        if (is("txtResult") && c.left > 80) c.left -= 80;
        if (is("LbDel")) {
            // This line stands 800 above the first row and the headings 500 above it, so its box
            // of 300 ends where they begin. Its visibility is set here directly, as no tick
            // governs it.
            c.caption = QStringLiteral("Flushing Cycle Mean RPM: Min ") +
                        in.record.text(QStringLiteral("SpecIr")) + QStringLiteral(" Max ") +
                        in.record.text(QStringLiteral("SpecMr"));
            c.left = std::max(0, minX - 550);
            c.width = 5000;
            c.top = std::max(0, p("KvalY") - 800);
            c.visible = true;
        }
    });
    delhiNames.check();
}

} // namespace

// Fills a layout made by RptPrePrinted. The order is fixed: fitSheet measures the distances
// between visible controls, which exist only after fillPositions has placed and shown them.
void FillPrePrinted(report::Layout& layout, const PositionRow& p, const SheetInputs& in,
                    const StationProfile& profile, bool rejection) {
    fillPositions(layout, p, in, profile, rejection);
    fitSheet(layout, p, StateRules(profile).preprintedDelhiSheet() && !rejection);
}

// Sets the captions of a slip made by RptRejectionslip that carry their value in their own text.
// They are replaced as a whole, not appended to, so filling twice gives the same slip.
void FillRejectionSlip(report::Layout& layout, const SheetInputs& in, const StationProfile& profile) {
    report::NameMatcher is(layout);
    layout.forEachControl([&](Section&, Control& c) {
        if (is(c.name, "LbCentreCode")) {
            c.caption = QStringLiteral("Centre Code : ") + profile.CentreCode;
        } else if (is(c.name, "Label4")) {
            c.caption = QStringLiteral("Name & Address : ") + profile.StationName + QLatin1Char(',') +
                        profile.AddressLine1 + QLatin1Char(',') + profile.AddressLine2 + QLatin1Char(',') +
                        profile.StateName;
        } else if (is(c.name, "Lb_Reason")) {
            // Only the exact result "FAIL" gives the first reason. Any other result, an empty one
            // included, gives the second.
            c.caption =
                QLatin1String(in.record.result == QLatin1String("FAIL") ? kReasonHigh : kReasonInvalid);
        }
    });
    is.check();
}

} // namespace fx::cert
