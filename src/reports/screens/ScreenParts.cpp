/*
 * Supplies the navy, white and yellow widgets of the report screens, and wraps database reads and
 * report display for them. An option's look depends on two things, the chosen mark kept on the
 * button and the keyboard focus. Both highlight() and the focus filter redraw through style(), so
 * a change of either one keeps the other.
 */
#include "reports/screens/ScreenParts.h"

#include "platform/report/ReportPreparation.h"
#include "shell/MDIForm1.h"
#include "shell/Screen.h"
#include "shell/StationReports.h"
#include "station/AppContext.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

namespace fx::reports::parts {

namespace {

// Written by highlight() and read by style(). An option that was never highlighted lacks the
// property, which reads as false, so it starts out unchosen.
constexpr const char* kChosenProperty = "fxChosen";

// The option's text, and a round mark that is filled yellow when the option is chosen: the style's own
// mark is a faint grey dot on the navy. The focus is the yellow face with black text, chosen or not. The
// style sheet is made for the state the option is in (not by a ":focus" rule), so that the option's palette
// says the colours it shows.
void style(QRadioButton* o, bool focused) {
    const bool chosen = o->property(kChosenProperty).toBool();
    // Focus wins over chosen: a chosen option turns from yellow on transparent to black on yellow
    // while focused, and back afterwards.
    const QString text = focused  ? QStringLiteral("black")
                         : chosen ? QStringLiteral("rgb(255, 255, 0)")
                                  : QStringLiteral("white");
    // The 12px mark with a 2px border on both sides is 16px across, so the 8px radius makes it
    // round. Its fill follows the button's checked state, not the chosen property.
    o->setStyleSheet(
        QStringLiteral("QRadioButton { color: %1; background: %2; }"
                       "QRadioButton::indicator { width: 12px; height: 12px; border: 2px solid %3;"
                       " border-radius: 8px; background: #000040; }"
                       "QRadioButton::indicator:checked { background: rgb(255, 255, 0); }")
            .arg(text, focused ? QStringLiteral("rgb(255, 255, 0)") : QStringLiteral("transparent"),
                 focused ? QStringLiteral("black") : QStringLiteral("white")));
}

class OptionFocus final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            style(static_cast<QRadioButton*>(watched), e->type() == QEvent::FocusIn);
        // False passes the event on, so the button still does its own focus handling.
        return false;
    }
};

} // namespace

QLabel* whiteLabel(QWidget* parent, const QString& name, const QString& text, int pt) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(pt);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

QPushButton* greyButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    b->setMinimumSize(130, 36);
    return b;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& text) {
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(name);
    QFont f = o->font();
    f.setPointSize(12);
    o->setFont(f);
    // The filter is a child of the button and is destroyed with it. It casts what it watches to
    // QRadioButton, so install it on nothing else.
    o->installEventFilter(new OptionFocus(o));
    style(o, false);
    return o;
}

QFrame* panel(QWidget* parent, const QString& name) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    // The name selector keeps the border off child labels, which are QFrames too.
    p->setStyleSheet(QStringLiteral("QFrame#%1 { background: #000040; border: 2px solid white; }").arg(name));
    return p;
}

// Pass the whole group each time, since an option left out keeps its old look. A null `chosen`
// clears them all.
void highlight(std::initializer_list<QRadioButton*> options, QRadioButton* chosen, bool bold) {
    for (QRadioButton* o : options) {
        const bool on = o == chosen;
        QFont f = o->font();
        f.setItalic(on);
        f.setBold(on && bold);
        o->setFont(f);
        o->setProperty(kChosenProperty, on);
        // The property must be set before this call, because style() reads it.
        style(o, o->hasFocus());
    }
}

report::PreparationPace pace(const AppContext& ctx) {
    report::PreparationPace p;
    if (!ctx.frame) return p;
    const QVariantList set = ctx.frame->property(kPaceProperty).toList();
    // A list of any other length, such as two numbers, leaves the default pace.
    if (set.size() == 3) p = {set[0].toInt(), set[1].toInt(), set[2].toInt()};
    return p;
}

void showReport(AppContext& ctx, Screen* screen, std::unique_ptr<report::Layout> layout,
                std::function<void()> done) {
    report::ReportPreparation::start(
        std::move(layout), stationReportServices(ctx), {}, screen,
        [done](report::ReportViewer*) {
            // Calling an empty std::function would throw, and `done` is optional.
            if (done) done();
        },
        pace(ctx));
}

// Only database errors are caught; other exceptions pass through. Whatever `fill` changed before
// failing stays changed, so use its results only on true.
bool guarded(AppContext& ctx, const std::function<void()>& fill) {
    try {
        fill();
        return true;
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
        return false;
    }
}

} // namespace fx::reports::parts
