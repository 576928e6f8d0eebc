#include "shell/ScreenHelpers.h"

#include "platform/clock/Clock.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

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

// A character no text box takes: controls (a tab or newline would break the text exports), line and
// paragraph separators, and the halves of characters outside the basic plane (the station's fonts and files
// do not carry them, and a length limit could cut such a pair in two).
bool neverTyped(QChar c) {
    if (c.isSurrogate()) return true;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

class KeyRuleFilter final : public QObject {
public:
    KeyRuleFilter(QObject* parent, std::vector<KeyRule> rules) : QObject(parent), m_rules(std::move(rules)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (m_resending || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Pasted text goes through the rules before the box's length limit cuts it: "12ab34" into a box
        // of four digits holds "1234", not "12".
        if (auto* line = qobject_cast<QLineEdit*>(watched); line && k->matches(QKeySequence::Paste)) {
            if (!line->isReadOnly())
                line->insert(ApplyKeyRules(QGuiApplication::clipboard()->text(), m_rules));
            return true;
        }
        const QString text = k->text();
        if (text.isEmpty() || (k->modifiers() & Qt::ControlModifier)) return false;
        // An Alt key that reaches the box is no access key of the screen: it types nothing.
        if (k->modifiers() & Qt::AltModifier) return true;
        // A character outside the basic plane comes as a pair of halves (or half by half): no box takes it.
        for (QChar c : text)
            if (c.isSurrogate()) return true;
        if (text.size() != 1) return false; // several characters at once: the validator applies the rules
        const int ch = text.at(0).unicode();
        // Enter, Esc, Tab and Delete (text 0x7F): the screen's navigation and the box's editing keys.
        if ((ch < 32 && ch != 8) || ch == 0x7F) return false;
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

// The same rules for text that arrives by paste, drop or setText: the box takes what the keys would have let
// through.
class KeyRuleValidator final : public QValidator {
public:
    KeyRuleValidator(QObject* parent, std::vector<KeyRule> rules, QStringList wholeValues)
        : QValidator(parent), m_rules(std::move(rules)), m_whole(std::move(wholeValues)) {}
    State validate(QString& input, int& pos) const override {
        if (m_whole.contains(input)) return Acceptable;
        const QString before = input.left(pos);
        input = ApplyKeyRules(input, m_rules);
        pos = std::min<int>(int(ApplyKeyRules(before, m_rules).size()), int(input.size()));
        return Acceptable;
    }

private:
    std::vector<KeyRule> m_rules;
    QStringList m_whole;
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

QString ApplyKeyRules(const QString& text, const std::vector<KeyRule>& rules) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (neverTyped(c)) continue;
        int ch = c.unicode();
        for (KeyRule r : rules) {
            ch = r(ch);
            if (ch == 0) break;
        }
        if (ch != 0) out += QChar(ch);
    }
    return out;
}

void FilterKeys(QWidget* box, std::vector<KeyRule> rules) {
    box->installEventFilter(new KeyRuleFilter(box, std::move(rules)));
}

void FilterText(QLineEdit* box, std::vector<KeyRule> rules, QStringList wholeValues) {
    box->setValidator(new KeyRuleValidator(box, rules, std::move(wholeValues)));
    box->setText(box->text()); // what the box already holds obeys the rules too
    FilterKeys(box, std::move(rules));
}

namespace {

void selectRow(QAbstractItemView* list, QLineEdit* box, int row) {
    const QModelIndex at = list->model()->index(row, 0);
    list->setCurrentIndex(at);
    box->setText(at.data().toString());
}

} // namespace

void ListStepUp(QAbstractItemView* list, QLineEdit* box) {
    if (!list->model()) return;
    const int i = list->currentIndex().row();
    if (i < 1) return;
    selectRow(list, box, i - 1);
}

void ListStepDown(QAbstractItemView* list, QLineEdit* box) {
    QAbstractItemModel* m = list->model();
    if (!m) return;
    const int i = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    if (i >= m->rowCount() - 1 && m->canFetchMore({})) m->fetchMore({});
    if (i >= m->rowCount() - 1) return;
    selectRow(list, box, i + 1);
}

} // namespace fx
