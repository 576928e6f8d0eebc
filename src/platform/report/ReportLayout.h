// A banded report layout: named sections holding named controls at twip positions, built in code.
#pragma once

#include "platform/report/BarChart.h"
#include "platform/report/ReportData.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fx::report {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerCm = 567;
constexpr int kTwipsPerPoint = 20;
// A printer cannot print closer than this to the paper's edge: 5 mm.
constexpr int kPrintableMarginTwips = 283;

// The font family every layout names: it has the rupee and degree signs and is installed with the program.
inline constexpr const char* kReportFontFamily = "DejaVu Sans";

// Printed in this order; group headers outermost first, group footers innermost first.
enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};

enum class ControlKind : std::uint8_t { Label, TextBox, Function, Line, Shape, Image, Chart };
enum class FunctionKind { Sum, Count };
enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, Ellipse };
enum class PictureSizeMode : std::uint8_t { Stretch, Zoom, Clip };

// The values the old designer used: 1 portrait, 2 landscape.
enum class Orientation { Portrait = 1, Landscape = 2 };

// The font at `pt` points, bold or not.
QFont sized(QFont f, qreal pt, bool bold = false);

// Replaces the text of one text box just before it prints: gets the bound value and its formatted text.
using ValueFormatter = std::function<QString(const QVariant& value, const QString& text)>;

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    // Left from the page's left edge, Top from the top of the section (with an empty band above and zero
    // margins that is the page's top edge), all in twips.
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    QString caption; // labels; "%p" page, "%P" pages, "%D" long date, "%T" long time
    // The caption the label was built with. Only that caption expands the placeholders and keeps its
    // size as designed; a caption set from data (a station name with "100%") prints as it is and is fitted
    // to the box like the value of a text box.
    QString designCaption;
    QString field;  // text boxes and functions: the bound field
    QString format; // display format of the value ("dd/MM/yyyy", "#0.00", "hh:mm:ss AM/PM")
    FunctionKind function = FunctionKind::Sum;
    ValueFormatter formatter; // text boxes only

    QFont font;
    QColor foreColor = Qt::black;
    QColor backColor; // invalid: transparent (shapes: no fill)
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = true;
    // Labels and text boxes: the box grows downwards with its text, lines breaking after commas and
    // spaces, and the section grows with it; a section that no longer fits runs onto the next page.
    bool canGrow = false;

    ShapeKind shape = ShapeKind::Rectangle;
    QColor borderColor = Qt::black;
    int borderWidth = 15; // twips: one screen pixel of the old designer
    bool borderVisible = true;

    QImage picture;
    PictureSizeMode sizeMode = PictureSizeMode::Stretch;

    BarChart chart; // charts: filled by code, like a label's caption

    // A design caption fitted to its box like data text (shrunk, wrapped where the box has room for two
    // lines): a heading whose column is only as wide as the station's stationery leaves it.
    bool fitCaption = false;
    // Meant to print over what lies beneath it (a caption on the photo): the page check lets it overlap.
    bool printsOver = false;

    // Touches for building, one after the other: addLabel(...).sized(14, true).centred().
    Control& sized(qreal pt, bool isBold = false);
    Control& bold(bool on = true);
    Control& aligned(Qt::Alignment a);
    Control& centred() { return aligned(Qt::AlignHCenter); }
    Control& oneLine(); // no word wrap: a long value runs on rather than over the next line
    Control& grows();   // canGrow
};

// A setter was given a name the layout has no control (or section) of.
class UnknownControl : public std::runtime_error {
public:
    UnknownControl(const QString& layout, const QString& name);
};

// Strict names: a setter given an unknown name throws UnknownControl, so a mistyped name fails. Off (the
// program), it logs a warning and returns false. The tests switch it on (FX_STRICT_LAYOUT=1 in the
// environment sets the default).
void setStrictNames(bool on);
bool strictNames();

class Section {
public:
    Section(SectionKind kind, QString name, int height, QFont font);
    SectionKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    int height = 0; // twips
    bool visible = true;
    // Printed on the same page as the section after it (group headers start so): a header never stands
    // alone at the foot of a page.
    bool keepWithNext = false;
    // Group headers: the fields whose change starts a new group. Over shaped rows an empty list groups by
    // parent; the fields are looked up in the child row first, then in its parent.
    QStringList groupFields;
    int groupLevel() const { return m_level; }

    Control& addLabel(const QString& name, const QString& caption, int left, int top, int width, int height);
    Control& addTextBox(const QString& name, const QString& field, int left, int top, int width, int height,
                        const QString& format = {});
    Control& addFunction(const QString& name, const QString& field, FunctionKind fn, int left, int top,
                         int width, int height, const QString& format = {});
    // A line from (left, top) to (left + width, top + height): width 0 is vertical, height 0 horizontal.
    Control& addLine(const QString& name, int left, int top, int width, int height);
    Control& addShape(const QString& name, int left, int top, int width, int height,
                      ShapeKind shape = ShapeKind::Rectangle);
    Control& addImage(const QString& name, int left, int top, int width, int height);
    Control& addChart(const QString& name, int left, int top, int width, int height);

    Control* control(const QString& name); // case-insensitive; nullptr when unknown
    std::deque<Control>& controls() { return m_controls; }
    const std::deque<Control>& controls() const { return m_controls; }

private:
    friend class Layout;
    Control& add(ControlKind kind, const QString& name, int left, int top, int width, int height);
    SectionKind m_kind;
    QString m_name;
    int m_level = -1;
    QFont m_font;
    std::deque<Control> m_controls; // a deque: references stay valid while controls are added
};

class Layout {
public:
    explicit Layout(QString name);
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    QString name() const { return m_name; }
    // The data environment command the layout is bound to (its name, for the record).
    QString dataMember;

    Orientation orientation = Orientation::Portrait;
    // The paper the layout is made for: A4 unless the layout names another. Every layout prints on its own
    // paper whatever the printer's default is; none (only for a test of that) takes the printer's.
    std::optional<QPageSize> paper = QPageSize(QPageSize::A4);
    // How near the paper's edge anything may print: a printer's unprintable border. A sheet drawn into a
    // picture (not printed as it stands) sets 0, so only what runs off the sheet is found.
    int printableMargin = kPrintableMarginTwips;
    int leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0; // twips
    // The layout's paper, else the given one.
    QPageSize paperOr(const QPageSize& fallback) const { return paper ? *paper : fallback; }
    QSize pageSizeTwips(const QPageSize& fallback = QPageSize(QPageSize::A4)) const; // after orientation

    // The font new controls start with; set it before adding sections.
    QFont defaultFont;

    // Sections are kept in printing order whatever order they are added in.
    Section& addSection(SectionKind kind, const QString& name, int height);
    Section& addGroupHeader(const QString& name, int height, const QStringList& fields = {});
    // Pairs with the innermost group header that has no footer yet.
    Section& addGroupFooter(const QString& name, int height);
    std::vector<Section*> sections() const;
    Section* section(const QString& name) const; // case-insensitive; nullptr when unknown
    Section* section(SectionKind kind, int level = -1) const;
    int groupLevels() const;

    // Controls by name over all sections; nullptr when unknown.
    Control* control(const QString& name) const;
    // Walks every control of every section in printing order.
    void forEachControl(const std::function<void(Section&, Control&)>& fn) const;

    // The setters the filling code uses. An unknown name changes nothing and returns false (strict names:
    // throws UnknownControl).
    bool setVisible(const QString& name, bool visible); // a control or a section
    bool setCaption(const QString& name, const QString& caption);
    // The caption the label was built with, followed by `text` ("Total No. of PUCC Cancelled :" and a count).
    bool setCaptionAfterDesign(const QString& name, const QString& text);
    bool setForeColor(const QString& name, const QColor& c);
    bool setBackColor(const QString& name, const QColor& c);
    bool setLeft(const QString& name, int twips);
    bool setTop(const QString& name, int twips);
    bool setWidth(const QString& name, int twips);
    bool setHeight(const QString& name, int twips); // a control or a section
    bool setPicture(const QString& name, const QImage& picture);
    bool setPicture(const QString& name, const QByteArray& encoded); // JPEG (or any format Qt reads)
    bool setFont(const QString& name, const QFont& font);
    bool setChart(const QString& name, const BarChart& chart);
    bool setFormat(const QString& name, const QString& format);
    // The formatter of one text box, addressed by its section and its name.
    bool setFormatter(const QString& section, const QString& control, ValueFormatter fn);

    // Data: a data environment command (not owned; it must outlive the layout) or fixed rows.
    void bind(DataSource& source);
    // A source the layout owns from now on: a sheet's own copy of a command, which nothing else re-points.
    void bind(std::unique_ptr<DataSource> source);
    void setData(ReportData data);
    DataSource* dataSource() const { return m_source; }

    // Events. Initialize runs once, after the layout is built and before data (orientation, formatter);
    // Activate when it becomes the current report; Terminate when it closes (the command's recordset closes
    // with it, so the next use reads fresh values).
    std::function<void(Layout&)> onInitialize, onActivate, onTerminate;
    void initialize();
    void activate();
    void terminate();
    bool initialized() const { return m_initialized; }

    // What a setter does with a name the layout lacks: logs a warning and returns false, or under strict
    // names throws UnknownControl.
    bool unknownName(const QString& name) const;

private:
    QString m_name;
    std::vector<std::unique_ptr<Section>> m_sections;
    DataSource* m_source = nullptr;
    std::unique_ptr<DataSource> m_ownedSource;
    bool m_initialized = false;
    bool m_terminated = false;
};

} // namespace fx::report
