#include "reports/screens/ScreenParts.h"

#include "certificates/screens/CertificatePrint.h"
#include "platform/report/ReportPreparation.h"
#include "shell/MDIForm1.h"
#include "shell/Screen.h"
#include "station/AppContext.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

namespace fx::reports::parts {

namespace {

// The option's text, and a round mark that is filled yellow when the option is chosen: the style's own
// mark is a faint grey dot on the navy.
QString optionStyle(bool chosen) {
    return QStringLiteral("QRadioButton { color: %1; }"
                          "QRadioButton::indicator { width: 12px; height: 12px; border: 2px solid white;"
                          " border-radius: 8px; background: #000040; }"
                          "QRadioButton::indicator:checked { background: rgb(255, 255, 0); }"
                          // The focus is the yellow face, with black text on it, chosen or not.
                          "QRadioButton:focus { color: black; background: rgb(255, 255, 0); }"
                          "QRadioButton::indicator:focus { border-color: black; }")
        .arg(chosen ? QStringLiteral("rgb(255, 255, 0)") : QStringLiteral("white"));
}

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
    o->setStyleSheet(optionStyle(false));
    return o;
}

QFrame* panel(QWidget* parent, const QString& name) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setStyleSheet(QStringLiteral("QFrame#%1 { background: #000040; border: 2px solid white; }").arg(name));
    return p;
}

void highlight(std::initializer_list<QRadioButton*> options, QRadioButton* chosen, bool bold) {
    for (QRadioButton* o : options) {
        const bool on = o == chosen;
        QFont f = o->font();
        f.setItalic(on);
        f.setBold(on && bold);
        o->setFont(f);
        o->setStyleSheet(optionStyle(on));
    }
}

report::PreparationPace pace(const AppContext& ctx) {
    report::PreparationPace p;
    if (!ctx.frame) return p;
    const QVariantList set = ctx.frame->property(kPaceProperty).toList();
    if (set.size() == 3) p = {set[0].toInt(), set[1].toInt(), set[2].toInt()};
    return p;
}

void showReport(AppContext& ctx, Screen* screen, std::unique_ptr<report::Layout> layout,
                std::function<void()> done) {
    report::ReportPreparation::start(
        std::move(layout), cert::certificateServices(ctx), {}, screen,
        [done](report::ReportViewer*) {
            if (done) done();
        },
        pace(ctx));
}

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
