/*
 * Builds a report layout in memory and lets callers change it by name. Sections are kept in order
 * of their kind and hold their controls, and the add methods return a reference so a new control
 * can be styled in the same statement. Later changes go through the named setters, which find the
 * control, alter it and report a missing name through one shared check that either throws or logs.
 * The layout also holds its data source, owned or borrowed, and runs its callbacks in the order
 * initialize, activate, terminate.
 */
#include "platform/report/ReportLayout.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>

Q_LOGGING_CATEGORY(lcLayout, "fx.report.layout")

namespace fx::report {

QFont sized(QFont f, qreal pt, bool bold) {
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// Returns the control itself, as the other style methods do, so calls can be chained on what an
// add method returned. The free function needs its namespace here, because the member of the same
// name hides it.
Control& Control::sized(qreal pt, bool isBold) {
    font = report::sized(font, pt, isBold);
    return *this;
}
Control& Control::bold(bool on) {
    font.setBold(on);
    return *this;
}
Control& Control::aligned(Qt::Alignment a) {
    alignment = a;
    return *this;
}
Control& Control::oneLine() {
    wordWrap = false;
    return *this;
}
Control& Control::grows() {
    canGrow = true;
    return *this;
}

UnknownControl::UnknownControl(const QString& layout, const QString& name)
    : std::runtime_error(
          QStringLiteral("layout %1 has no control named %2").arg(layout, name).toStdString()) {}

namespace {
// -1: not yet read from the environment.
std::atomic<int> g_strict{-1};
} // namespace

// Once this is called the stored value is no longer negative, so strictNames() does not go on to
// read the environment.
void setStrictNames(bool on) {
    g_strict = on ? 1 : 0;
}

// The environment is read on the first call that finds no setting, and the answer is kept, so
// changing the variable later in the run has no effect. Exactly "1" turns strict mode on; unset,
// empty or any other text means off.
bool strictNames() {
    int v = g_strict.load();
    if (v < 0) {
        v = qEnvironmentVariable("FX_STRICT_LAYOUT") == QLatin1String("1") ? 1 : 0;
        g_strict = v;
    }
    return v == 1;
}

// When it returns at all it returns false, so a setter can end in "|| unknownName(name)" and pass
// the result straight to its caller.
bool Layout::unknownName(const QString& name) const {
    if (strictNames()) throw UnknownControl(m_name, name);
    qCWarning(lcLayout) << "layout" << m_name << "has no control named" << name;
    return false;
}

Section::Section(SectionKind kind, QString name, int h, QFont font)
    : height(h), m_kind(kind), m_name(std::move(name)), m_font(std::move(font)) {}

Control& Section::add(ControlKind kind, const QString& name, int left, int top, int width, int heightTw) {
    Control& c = m_controls.emplace_back();
    c.kind = kind;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = heightTw;
    // The font is copied when the control is added. The section got its own copy from the layout's
    // defaultFont in the same way, so changing defaultFont later affects just the sections added
    // afterwards.
    c.font = m_font;
    return c;
}

Control& Section::addLabel(const QString& name, const QString& caption, int left, int top, int width,
                           int heightTw) {
    Control& c = add(ControlKind::Label, name, left, top, width, heightTw);
    c.caption = caption;
    // Kept apart from the caption, which setCaption() overwrites, so that setCaptionAfterDesign()
    // still has the text to start from.
    c.designCaption = caption;
    return c;
}

Control& Section::addTextBox(const QString& name, const QString& field, int left, int top, int width,
                             int heightTw, const QString& format) {
    Control& c = add(ControlKind::TextBox, name, left, top, width, heightTw);
    c.field = field;
    c.format = format;
    return c;
}

Control& Section::addFunction(const QString& name, const QString& field, FunctionKind fn, int left, int top,
                              int width, int heightTw, const QString& format) {
    Control& c = add(ControlKind::Function, name, left, top, width, heightTw);
    c.field = field;
    c.function = fn;
    c.format = format;
    return c;
}

Control& Section::addLine(const QString& name, int left, int top, int width, int heightTw) {
    return add(ControlKind::Line, name, left, top, width, heightTw);
}

Control& Section::addShape(const QString& name, int left, int top, int width, int heightTw, ShapeKind shape) {
    Control& c = add(ControlKind::Shape, name, left, top, width, heightTw);
    c.shape = shape;
    return c;
}

Control& Section::addImage(const QString& name, int left, int top, int width, int heightTw) {
    Control& c = add(ControlKind::Image, name, left, top, width, heightTw);
    c.borderVisible = false;
    return c;
}

Control& Section::addChart(const QString& name, int left, int top, int width, int heightTw) {
    Control& c = add(ControlKind::Chart, name, left, top, width, heightTw);
    c.borderVisible = false;
    return c;
}

// Case is ignored, and with duplicate names the first control added wins. Returns null when
// nothing matches.
Control* Section::control(const QString& name) {
    for (auto& c : m_controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

Layout::Layout(QString name)
    : defaultFont(QString::fromLatin1(kReportFontFamily), 10), m_name(std::move(name)) {}

// A4 is 210 x 297 mm, which gives 11906 x 16838 twips; at 567 per cm the width would come to
// 11907. Each side is rounded before landscape swaps them, so both orientations use the same two
// numbers.
QSize Layout::pageSizeTwips(const QPageSize& fallback) const {
    const QSizeF mm = paperOr(fallback).size(QPageSize::Millimeter);
    // 567 twips per cm is the rounded figure; the page itself is measured exactly.
    const QSize s(qRound(mm.width() / 25.4 * kTwipsPerInch), qRound(mm.height() / 25.4 * kTwipsPerInch));
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

// The numeric order of SectionKind decides where a section goes, so reordering that enum would
// reorder the sections of a layout.
Section& Layout::addSection(SectionKind kind, const QString& name, int height) {
    auto s = std::make_unique<Section>(kind, name, height, defaultFont);
    // After the last section of the same or an earlier kind; group footers pair innermost first, so a new
    // footer (an outer level) goes after the footers already there.
    auto pos = std::find_if(m_sections.begin(), m_sections.end(),
                            [kind](const auto& x) { return int(x->kind()) > int(kind); });
    // Taken before the move, which leaves s null. The section itself stays where it is on the
    // heap, so the reference remains valid as more sections are inserted.
    Section& ref = *s;
    m_sections.insert(pos, std::move(s));
    return ref;
}

Section& Layout::addGroupHeader(const QString& name, int height, const QStringList& fields) {
    // Counted before the new header is added, so it doesn't count itself: the first header gets
    // level 0, the next level 1.
    const int level = groupLevels();
    Section& s = addSection(SectionKind::GroupHeader, name, height);
    s.m_level = level;
    s.groupFields = fields;
    s.keepWithNext = true;
    return s;
}

// The headers must be added first, since the level is worked out from their number at the time of
// the call.
Section& Layout::addGroupFooter(const QString& name, int height) {
    int footers = 0;
    for (const auto& s : m_sections)
        if (s->kind() == SectionKind::GroupFooter) ++footers;
    Section& s = addSection(SectionKind::GroupFooter, name, height);
    // With two headers, the first footer gets 2 - 1 - 0 = 1, the inner level, and the second gets
    // 2 - 1 - 1 = 0, the outer one. Footers in excess of the headers stay at level 0.
    s.m_level = std::max(0, groupLevels() - 1 - footers);
    return s;
}

int Layout::groupLevels() const {
    return int(std::count_if(m_sections.begin(), m_sections.end(),
                             [](const auto& s) { return s->kind() == SectionKind::GroupHeader; }));
}

// The pointers are borrowed: the layout still owns the sections.
std::vector<Section*> Layout::sections() const {
    std::vector<Section*> out;
    out.reserve(m_sections.size());
    for (const auto& s : m_sections)
        out.push_back(s.get());
    return out;
}

Section* Layout::section(const QString& name) const {
    for (const auto& s : m_sections)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

// A negative level matches any level, giving the first section of that kind.
Section* Layout::section(SectionKind kind, int level) const {
    for (const auto& s : m_sections)
        if (s->kind() == kind && (level < 0 || s->groupLevel() == level)) return s.get();
    return nullptr;
}

// Searches section by section, so if two sections use the same control name, the setters below
// reach the one in the earlier section.
Control* Layout::control(const QString& name) const {
    for (const auto& s : m_sections)
        if (Control* c = s->control(name)) return c;
    return nullptr;
}

void Layout::forEachControl(const std::function<void(Section&, Control&)>& fn) const {
    for (const auto& s : m_sections)
        for (auto& c : s->controls())
            fn(*s, c);
}

namespace {
// Tells whether the control was found, not whether anything changed. The setters rely on this:
// true stops their "||" before unknownName() is called.
template <class F> bool apply(const Layout& l, const QString& name, F f) {
    Control* c = l.control(name);
    if (c) f(*c);
    return c != nullptr;
}
} // namespace

// Controls are tried before sections, so a control hides a section of the same name. The name
// counts as unknown when neither exists.
bool Layout::setVisible(const QString& name, bool visible) {
    if (apply(*this, name, [&](Control& c) { c.visible = visible; })) return true;
    if (Section* s = section(name)) {
        s->visible = visible;
        return true;
    }
    return unknownName(name);
}

bool Layout::setCaption(const QString& name, const QString& caption) {
    return apply(*this, name, [&](Control& c) { c.caption = caption; }) || unknownName(name);
}
// Starts from the design caption each time, so repeated calls don't pile up: with the design
// caption "Page ", adding "1" and then "2" leaves "Page 2".
bool Layout::setCaptionAfterDesign(const QString& name, const QString& text) {
    return apply(*this, name, [&](Control& c) { c.caption = c.designCaption + text; }) || unknownName(name);
}
bool Layout::setForeColor(const QString& name, const QColor& col) {
    return apply(*this, name, [&](Control& c) { c.foreColor = col; }) || unknownName(name);
}
bool Layout::setBackColor(const QString& name, const QColor& col) {
    return apply(*this, name, [&](Control& c) { c.backColor = col; }) || unknownName(name);
}
bool Layout::setLeft(const QString& name, int twips) {
    return apply(*this, name, [&](Control& c) { c.left = twips; }) || unknownName(name);
}
bool Layout::setTop(const QString& name, int twips) {
    return apply(*this, name, [&](Control& c) { c.top = twips; }) || unknownName(name);
}
bool Layout::setWidth(const QString& name, int twips) {
    return apply(*this, name, [&](Control& c) { c.width = twips; }) || unknownName(name);
}
// Looks for a control first and then a section, as setVisible() does.
bool Layout::setHeight(const QString& name, int twips) {
    if (apply(*this, name, [&](Control& c) { c.height = twips; })) return true;
    if (Section* s = section(name)) {
        s->height = twips;
        return true;
    }
    return unknownName(name);
}
bool Layout::setPicture(const QString& name, const QImage& picture) {
    return apply(*this, name, [&](Control& c) { c.picture = picture; }) || unknownName(name);
}
bool Layout::setPicture(const QString& name, const QByteArray& encoded) {
    // Bytes that are no picture leave the frame empty, as a record without a photo does.
    return setPicture(name, QImage::fromData(encoded));
}
bool Layout::setFont(const QString& name, const QFont& font) {
    return apply(*this, name, [&](Control& c) { c.font = font; }) || unknownName(name);
}
bool Layout::setChart(const QString& name, const BarChart& chart) {
    return apply(*this, name, [&](Control& c) { c.chart = chart; }) || unknownName(name);
}
bool Layout::setFormat(const QString& name, const QString& format) {
    return apply(*this, name, [&](Control& c) { c.format = format; }) || unknownName(name);
}

// Takes the section's name too, so it can reach a control whose name is repeated elsewhere. A
// control that is not a text box is handled like a missing one, and the name is reported as
// "section.control".
bool Layout::setFormatter(const QString& sectionName, const QString& controlName, ValueFormatter fn) {
    Section* s = section(sectionName);
    Control* c = s ? s->control(controlName) : nullptr;
    if (!c || c->kind != ControlKind::TextBox) return unknownName(sectionName + u'.' + controlName);
    c->formatter = std::move(fn);
    return true;
}

// The caller keeps ownership, so the source must live as long as the layout may use it, including
// the release() call in terminate(). A source owned from an earlier bind is destroyed here.
void Layout::bind(DataSource& source) {
    m_ownedSource.reset();
    m_source = &source;
}

// A null pointer leaves the layout with no source, which terminate() allows for.
void Layout::bind(std::unique_ptr<DataSource> source) {
    m_ownedSource = std::move(source);
    m_source = m_ownedSource.get();
}

void Layout::setData(ReportData data) {
    m_ownedSource = std::make_unique<StaticData>(std::move(data));
    m_source = m_ownedSource.get();
}

void Layout::initialize() {
    if (m_initialized) return;
    // Set before the callback runs, so a callback that leads back here, for example through
    // activate(), returns at once instead of recursing.
    m_initialized = true;
    if (onInitialize) onInitialize(*this);
}

// onActivate runs on every call, while onInitialize runs just before the first one if it has not
// run yet.
void Layout::activate() {
    initialize();
    if (onActivate) onActivate(*this);
}

void Layout::terminate() {
    if (m_terminated) return;
    m_terminated = true;
    // Runs before the source is released, so the callback can still use the data. A second
    // terminate() does nothing, so the source is released from here at most once.
    if (onTerminate) onTerminate(*this);
    if (m_source) m_source->release();
}

} // namespace fx::report
