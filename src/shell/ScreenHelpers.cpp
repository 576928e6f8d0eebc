#include "shell/ScreenHelpers.h"

#include "platform/clock/Clock.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

namespace fx {

namespace {

constexpr auto kGrownProperty = "fxFocusGrown";

void setFace(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

bool isCommandButton(const QObject* o) {
    return o->objectName().contains(QLatin1String("Cmd"));
}

class FocusColourFilter final : public QObject {
public:
    FocusColourFilter(QObject* parent, int growPt) : QObject(parent), m_grow(growPt) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
            if (e->type() == QEvent::FocusIn) GotFocusColour(b, m_grow);
            if (e->type() == QEvent::FocusOut) LostFocusColour(b, m_grow);
        }
        return false;
    }

private:
    int m_grow;
};

class KeyRuleFilter final : public QObject {
public:
    KeyRuleFilter(QObject* parent, std::vector<KeyRule> rules) : QObject(parent), m_rules(std::move(rules)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (m_resending || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->text().size() != 1 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        const int ch = k->text().at(0).unicode();
        if (ch < 32 && ch != 8) return false; // Enter, Esc, Tab: the screen's navigation keys
        int out = ch;
        for (KeyRule r : m_rules) {
            out = r(out);
            if (out == 0) return true;
        }
        if (out == ch) return false;
        // The box gets the changed character as if it had been typed.
        const QChar c(out);
        const int key = c.isLetter() ? c.toUpper().unicode() : k->key();
        QKeyEvent changed(QEvent::KeyPress, key, k->modifiers() & ~Qt::ShiftModifier, QString(c),
                          k->isAutoRepeat(), k->count());
        m_resending = true;
        QCoreApplication::sendEvent(watched, &changed);
        m_resending = false;
        return true;
    }

private:
    std::vector<KeyRule> m_rules;
    bool m_resending = false;
};

} // namespace

void GotFocusColour(QAbstractButton* button, int growPt) {
    setFace(button, kFocusFace);
    QFont f = button->font();
    f.setItalic(true);
    if (growPt && !button->property(kGrownProperty).toBool()) {
        f.setPointSizeF(f.pointSizeF() + growPt);
        button->setProperty(kGrownProperty, true);
    }
    button->setFont(f);
}

void LostFocusColour(QAbstractButton* button, int growPt) {
    setFace(button, kButtonFace);
    QFont f = button->font();
    f.setItalic(false);
    if (growPt && button->property(kGrownProperty).toBool()) {
        f.setPointSizeF(f.pointSizeF() - growPt);
        button->setProperty(kGrownProperty, false);
    }
    button->setFont(f);
}

void ButtonFaceReset(QWidget* screen) {
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (isCommandButton(w)) setFace(w, kButtonFace);
}

void UseFocusColours(QWidget* screen, int growPt) {
    auto* filter = new FocusColourFilter(screen, growPt);
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (isCommandButton(b)) b->installEventFilter(filter);
}

QFrame* MakeBorderShape(QWidget* parent, const QString& name, const QColor& colour) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setFocusPolicy(Qt::NoFocus);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; background: transparent; }")
                         .arg(name, colour.name()));
    return f;
}

void FocusFrameSetup(QWidget* frame, QWidget* shape) {
    shape->setGeometry(10, 10, frame->width() - 10, frame->height() - 10);
    shape->raise();
}

void NestedBorders(QWidget* screen) {
    int left = 20, top = 20, width = screen->width() - 20, height = screen->height() - 20;
    for (int i = 1; i <= 5; ++i) {
        if (auto* b = screen->findChild<QWidget*>(QStringLiteral("B%1").arg(i))) {
            b->setGeometry(left, top, width, height);
            b->show();
        }
        left += 30;
        top += 30;
        width -= 60;
        height -= 60;
    }
}

QLabel* MakeBoldLabel(QWidget* parent, const QString& name, const QString& text, int pt, const QColor& colour,
                      Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(pt);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(align);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

int UpperKey(int ch) {
    return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
}

int LettersOnlyKey(int ch) {
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    return (letter || ch == ' ' || ch == 8) ? ch : 0;
}

int DigitsOnlyKey(int ch) {
    return ((ch >= '0' && ch <= '9') || ch == 8) ? ch : 0;
}

void FilterKeys(QWidget* box, std::vector<KeyRule> rules) {
    box->installEventFilter(new KeyRuleFilter(box, std::move(rules)));
}

void ListStepUp(QListWidget* list, QLineEdit* box) {
    const int i = list->currentRow();
    if (i < 1) return;
    list->setCurrentRow(i - 1);
    box->setText(list->item(i - 1)->text());
}

void ListStepDown(QListWidget* list, QLineEdit* box) {
    const int i = list->currentRow();
    if (i >= list->count() - 1) return;
    list->setCurrentRow(i + 1);
    box->setText(list->item(i + 1)->text());
}

void WaitMs(Clock& clock, int ms) {
    clock.waitMs(ms);
}

} // namespace fx
