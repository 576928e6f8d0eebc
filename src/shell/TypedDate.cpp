#include "shell/TypedDate.h"

#include "platform/ui/Prompter.h"

#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace fx {

namespace {

class TypedDateFilter final : public QObject {
public:
    TypedDateFilter(QDateEdit* picker, Prompter& prompter, int yearDigits)
        : QObject(picker), m_picker(picker), m_prompter(prompter), m_yearDigits(yearDigits) {
        picker->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && !m_typed.isEmpty()) {
            // Left half typed (Enter or Tab to the next box): that is not a date. Another window taking
            // the keyboard leaves the typing as it is.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) refuse();
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const QString text = k->text();
        if (k->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
            m_typed.chop(1);
            show();
            return true;
        }
        if (k->key() == Qt::Key_Escape && !m_typed.isEmpty()) {
            m_typed.clear();
            restore();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !m_typed.isEmpty()) {
            refuse();
            return true;
        }
        if (text.size() == 1 && (text.at(0) == u'/' || text.at(0) == u'-' || text.at(0) == u'.')) return true;
        if (text.size() != 1 || !text.at(0).isDigit() || text.at(0).unicode() > 127) return false;
        m_typed += text;
        if (m_typed.size() < 4 + m_yearDigits) {
            show();
            return true;
        }
        // A two-digit year is of this century, as the pickers' range (2003 on) has it.
        const int year = m_typed.mid(4).toInt() + (m_yearDigits == 2 ? 2000 : 0);
        const QDate d(year, m_typed.mid(2, 2).toInt(), m_typed.left(2).toInt());
        if (!d.isValid() || d < m_picker->minimumDate() || d > m_picker->maximumDate()) {
            refuse();
            return true;
        }
        m_typed.clear();
        m_picker->setDate(d);
        restore();
        return true;
    }

private:
    QLineEdit* editor() const { return m_picker->findChild<QLineEdit*>(); }

    // The digits typed so far in the picker's shape, the rest of it blank: "29/0_/____".
    void show() {
        QString shown = QStringLiteral("__/__/") + QString(m_yearDigits, u'_');
        int at = 0;
        for (QChar c : m_typed) {
            if (shown.at(at) == u'/') ++at;
            shown[at++] = c;
        }
        if (QLineEdit* e = editor()) {
            const QSignalBlocker quiet(e); // the picker must not read the half-typed text as a date
            e->setText(shown);
            e->setCursorPosition(at);
        }
    }

    // The picker's own date again, as it shows it.
    void restore() {
        if (QLineEdit* e = editor()) {
            const QSignalBlocker quiet(e);
            e->setText(m_picker->date().toString(m_picker->displayFormat()));
        }
    }

    void refuse() {
        m_typed.clear();
        restore();
        const QPointer<QDateEdit> picker(m_picker);
        m_prompter.message(QLatin1String(kInvalidTypedDate), PromptIcon::Warning);
        if (picker) {
            picker->setFocus();
            picker->setSelectedSection(QDateTimeEdit::DaySection);
        }
    }

    QDateEdit* m_picker;
    Prompter& m_prompter;
    const int m_yearDigits;
    QString m_typed;
};

} // namespace

void TypeDatesAsTyped(QDateEdit* picker, Prompter& prompter) {
    // Month pickers ("MMM/yyyy") have no day to fix.
    if (picker->displayFormat() == QLatin1String("dd/MM/yyyy"))
        new TypedDateFilter(picker, prompter, 4);
    else if (picker->displayFormat() == QLatin1String("dd/MM/yy"))
        new TypedDateFilter(picker, prompter, 2);
}

void TypeDatesAsTyped(QWidget* screen, Prompter& prompter) {
    for (QDateEdit* d : screen->findChildren<QDateEdit*>())
        TypeDatesAsTyped(d, prompter);
}

} // namespace fx
