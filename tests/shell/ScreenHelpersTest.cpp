/*
 * Exercises the helpers that screens share: key and text filters, button colours, border shapes
 * and list stepping. The key rules are first checked as plain functions from character to
 * character, then attached to text boxes and driven by key events, pasting and program-set text.
 * The widget tests build small screens, apply a helper and compare the resulting geometry,
 * palette, font or text with fixed values. The focus test needs an active window before it moves
 * the focus.
 */
#include "shell/ScreenHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace fx {
namespace {

TEST(KeyFilters, CharactersInAndOut) {
    struct Case {
        int in, upper, letters, digits;
    };
    // A result of 0 means the key is dropped. The punctuation sits just outside the accepted
    // ranges: @ and [ around A–Z, the backquote and { around a–z, / and : around 0–9. Backspace
    // (8) passes all three rules, so an entry can be corrected, while Enter (13) passes only
    // UpperKey.
    const Case cases[] =
        {
            {'a', 'A', 'a', 0}, {'z', 'Z', 'z', 0}, {'A', 'A', 'A', 0}, {'Z', 'Z', 'Z', 0},
            {'0', '0', 0, '0'}, {'9', '9', 0, '9'}, {' ', ' ', ' ', 0}, {8, 8, 8, 8},
            {'-', '-', 0, 0},   {'.', '.', 0, 0},   {'@', '@', 0, 0},   {'[', '[', 0, 0},
            {'`', '`', 0, 0},   {'{', '{', 0, 0},   {'/', '/', 0, 0},   {':', ':', 0, 0},
            {13, 13, 0, 0},     {0xE9, 0xE9, 0, 0}, // é is neither an A–Z letter nor upper-cased
        };
    for (const Case& c : cases) {
        EXPECT_EQ(UpperKey(c.in), c.upper) << c.in;
        EXPECT_EQ(LettersOnlyKey(c.in), c.letters) << c.in;
        EXPECT_EQ(DigitsOnlyKey(c.in), c.digits) << c.in;
    }
}

TEST(KeyFilters, TypedIntoATextBox) {
    struct Case {
        std::vector<KeyRule> rules;
        const char* typed;
        const char* shown;
    };
    // Rules in one list all apply to each key: LettersOnlyKey drops the digit and the full stop
    // while UpperKey raises the letters. The shown column is the text before the box's length
    // limit.
    const Case cases[] = {
        {{UpperKey}, "ka01 ab-12", "KA01 AB-12"},
        {{LettersOnlyKey, UpperKey}, "ram kumar2.", "RAM KUMAR"},
        {{DigitsOnlyKey}, "12a 3.4", "1234"},
    };
    for (const Case& c : cases) {
        QLineEdit box;
        box.setMaxLength(8);
        FilterKeys(&box, c.rules);
        QTest::keyClicks(&box, QString::fromLatin1(c.typed));
        // The limit of 8 holds alongside the filter, so "KA01 AB-12" ends as "KA01 AB-".
        EXPECT_EQ(box.text().toStdString(), std::string(c.shown).substr(0, 8));
    }
    // Backspace and the navigation keys still reach the box.
    QLineEdit box;
    FilterKeys(&box, {DigitsOnlyKey});
    // 123 becomes 12 after Backspace; Home then puts the 9 in front, giving 912.
    QTest::keyClicks(&box, QStringLiteral("123"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClicks(&box, QStringLiteral("9"));
    EXPECT_EQ(box.text(), QStringLiteral("912"));
}

// Text that arrives other than key by key obeys the same rules: pasted, dropped (both insert at the cursor)
// or set by the program. Control characters, line separators and characters outside the basic plane never
// get in, whatever the rules.
TEST(KeyFilters, PastedDroppedAndSetTextObeyTheRules) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
    struct Case {
        std::vector<KeyRule> rules;
        QString in;
        const char* out;
    };
    // The third case shows that control characters are removed separately from the rules: UpperKey
    // alone would let the carriage return (13) through. The empty rule list still loses the line
    // separator, the two control characters and the emoji, but keeps the space.
    const Case cases[] = {
        {{LettersOnlyKey}, QStringLiteral("RAM';\x01\x07\x1b KUMAR"), "RAM KUMAR"},
        {{DigitsOnlyKey}, QStringLiteral("12ab"), "12"},
        {{UpperKey}, QStringLiteral("tata\tace\nx\r") + emoji, "TATAACEX"},
        {{},
         QStringLiteral("MAIN\u2028ROAD\x7f\u0085 ") + emoji + QStringLiteral("\u0928\u0917\u0930"),
         "MAINROAD \u0928\u0917\u0930"}, // Devanagari stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const QString want = QString::fromUtf8(c.out);
        // The same input goes in by insertion, by setText and straight through ApplyKeyRules; all
        // three must agree, so each box starts empty.
        QLineEdit pasted;
        FilterText(&pasted, c.rules);
        pasted.insert(c.in);
        EXPECT_EQ(pasted.text(), want);
        QLineEdit set;
        FilterText(&set, c.rules);
        set.setText(c.in);
        EXPECT_EQ(set.text(), want);
        EXPECT_EQ(ApplyKeyRules(c.in, c.rules), want);
    }
    // Through the clipboard, with the cursor in the middle.
    QLineEdit box;
    FilterText(&box, {DigitsOnlyKey});
    // With the cursor between 1 and 9, pasting "2a3" and a newline adds only 23. The cursor ends
    // at 3, its old position plus the two characters kept, not the four pasted, and not at the end
    // of the text.
    box.setText(QStringLiteral("19"));
    box.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("2a3\n"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("1239"));
    EXPECT_EQ(box.cursorPosition(), 3);
    // A placeholder passes whole; anything else still obeys the rules.
    QLineEdit engine;
    // Only an exact match with the placeholder gets past the digit rule; "**1**" is filtered down
    // to "1".
    FilterText(&engine, {DigitsOnlyKey}, {QStringLiteral("*****")});
    engine.setText(QStringLiteral("*****"));
    EXPECT_EQ(engine.text(), QStringLiteral("*****"));
    engine.setText(QStringLiteral("**1**"));
    EXPECT_EQ(engine.text(), QStringLiteral("1"));
}

TEST(KeyFilters, DeleteWorksAndCharactersOutsideTheBasicPlaneAreRefused) {
    struct Case {
        std::vector<KeyRule> rules;
        const char* text;
    };
    const Case cases[] = {
        {{LettersOnlyKey}, "RAVI"}, {{DigitsOnlyKey}, "1234"}, {{UpperKey}, "TATA"}, {{}, "ROAD"}};
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit box;
        FilterKeys(&box, c.rules);
        box.setText(QString::fromLatin1(c.text));
        box.setCursorPosition(1);
        // The event carries a character that the letter and digit rules would refuse, so the
        // filter must not judge Delete by its text. With the cursor at 1, RAVI becomes RVI.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier,
                      QString(QChar(0x7F))); // as X11 sends it
        QApplication::sendEvent(&box, &del);
        const QString after = QString::fromLatin1(c.text).remove(1, 1);
        EXPECT_EQ(box.text(), after);
        // An emoji as one key event (both halves in its text), and half by half.
        QKeyEvent whole(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
        QApplication::sendEvent(&box, &whole);
        // Each half is refused by itself as well, otherwise two separate events could put the pair
        // together in the box.
        for (QChar half : emoji) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(half));
            QApplication::sendEvent(&box, &e);
        }
        EXPECT_EQ(box.text(), after);
    }
}

QColor face(const QWidget* w) {
    return w->palette().color(QPalette::Button);
}

TEST(ButtonConventions, FaceResetAndFocusHighlight) {
    QWidget screen;
    auto* a = new QPushButton(QStringLiteral("&Enter"), &screen);
    a->setObjectName(QStringLiteral("CmdOk"));
    auto* b = new QPushButton(QStringLiteral("E&sc"), &screen);
    b->setObjectName(QStringLiteral("CmdCnl"));
    auto* other = new QPushButton(QStringLiteral("x"), &screen);
    other->setObjectName(QStringLiteral("Button1"));
    b->move(0, 40);
    other->move(0, 80);
    // Taken before the reset, to show that this button keeps its own colour while the Cmd buttons
    // get the standard face.
    const QColor otherFace = face(other);
    ButtonFaceReset(&screen);
    UseFocusColours(&screen, 5);
    EXPECT_EQ(face(a), kButtonFace);
    EXPECT_EQ(face(other), otherFace);

    screen.show();
    // Focus changes reach the buttons only in an active window; without this the highlight would
    // not appear.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    const qreal size = b->font().pointSizeF();
    for (int round = 0; round < 2; ++round) { // the font grows and shrinks by the same amount every time
        b->setFocus();
        EXPECT_EQ(face(b), kFocusFace);
        EXPECT_TRUE(b->font().italic());
        EXPECT_DOUBLE_EQ(b->font().pointSizeF(), size + 5);
        a->setFocus();
        EXPECT_EQ(face(b), kButtonFace);
        EXPECT_FALSE(b->font().italic());
        EXPECT_DOUBLE_EQ(b->font().pointSizeF(), size);
        EXPECT_EQ(face(a), kFocusFace);
    }
}

TEST(Borders, FocusFrameAndNestedShapes) {
    QWidget screen;
    screen.resize(1000, 700);
    // Hidden first, so that the later visibility check proves NestedBorders shows them.
    for (int i = 1; i <= 5; ++i)
        MakeBorderShape(&screen, QStringLiteral("B%1").arg(i))->hide();
    NestedBorders(&screen);
    // The first shape starts at 20 and is 20 smaller than the screen each way: 1000 x 700 gives
    // 980 x 680. Each further one moves in by 30 and shrinks by 60, which leaves 30 on every side.
    const QRect expected[] = {{20, 20, 980, 680},
                              {50, 50, 920, 620},
                              {80, 80, 860, 560},
                              {110, 110, 800, 500},
                              {140, 140, 740, 440}};
    for (int i = 1; i <= 5; ++i) {
        auto* b = screen.findChild<QWidget*>(QStringLiteral("B%1").arg(i));
        EXPECT_EQ(b->geometry(), expected[i - 1]) << i;
        EXPECT_FALSE(b->isHidden());
    }

    // Declared after screen, so it is destroyed first and leaves its parent before the parent
    // deletes its children.
    QFrame panel(&screen);
    panel.resize(300, 200);
    QFrame* shape = MakeBorderShape(&panel, QStringLiteral("Shape1"));
    FocusFrameSetup(&panel, shape);
    EXPECT_EQ(shape->geometry(), QRect(10, 10, 290, 190));
}

TEST(ListStepping, MovesWithinTheListAndCopiesTheText) {
    QListWidget list;
    list.addItems({QStringLiteral("ASHOK"), QStringLiteral("TATA"), QStringLiteral("VOLVO")});
    QLineEdit box;
    ListStepDown(&list, &box); // nothing selected: the first entry
    EXPECT_EQ(box.text(), QStringLiteral("ASHOK"));
    ListStepUp(&list, &box); // already at the top
    EXPECT_EQ(list.currentRow(), 0);
    ListStepDown(&list, &box);
    ListStepDown(&list, &box);
    ListStepDown(&list, &box); // already at the bottom
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("VOLVO"));
    ListStepUp(&list, &box);
    EXPECT_EQ(box.text(), QStringLiteral("TATA"));

    // With no entries there is no row to select or copy, so both steps leave the box as it was.
    QListWidget empty;
    box.clear();
    ListStepDown(&empty, &box);
    ListStepUp(&empty, &box);
    EXPECT_TRUE(box.text().isEmpty());
}

} // namespace
} // namespace fx
