// What the masters screens' boxes take: typed, pasted and Alt-modified keys obey the same rules, and the
// operator name is as long as a test can record it.
#include "MastersStation.h"

#include "shell/ScreenNames.h"

#include <QClipboard>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

namespace names = fx::screens;

using TypedText = MastersStation;

// Ctrl+V into the box, as the operator pastes.
void paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

TEST_F(TypedText, PastedTextObeysTheBoxRules) {
    const QString longName(10000, QLatin1Char('a'));
    struct Case {
        const char* screen;
        const char* box;
        QString pasted;
        QString held;
    };
    const Case cases[] = {
        {names::kMaster, "TxtVmake", QStringLiteral("maruti's \u0939;--"), QStringLiteral("MARUTIS ")},
        {names::kTesterName, "Txttestername", longName, QString(kTesterNameLength, QLatin1Char('A'))},
        {names::kTesterName, "Txttestername", QStringLiteral("r'am\tlal"), QStringLiteral("RAMLAL")},
        {names::kLastSerialNo, "Text1", QStringLiteral("12ab"), QStringLiteral("12")},
        // The rules go first, then the length: the box of five digits keeps five digits.
        {names::kLastSerialNo, "Text1", QStringLiteral("1a2b3c4d5e6"), QStringLiteral("12345")},
        {names::kClient, "TxtName", QStringLiteral("Om 1 Test's"), QStringLiteral("OM  TESTS")},
        {names::kClient, "TxtPhoneno", QStringLiteral("98x\n45"), QStringLiteral("98X45")},
        {names::kPasswordSetting, "TxtOldpass", QStringLiteral("ab\u2028c"), QStringLiteral("ABC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        open(c.screen);
        auto* box = child<QLineEdit>(c.box);
        paste(box, c.pasted);
        EXPECT_EQ(box->text(), c.held);
        frame.closeScreen(frame.topScreen());
        settle();
    }
}

TEST_F(TypedText, AltKeysTypeNothingAndStillPressTheirButtons) {
    open(names::kTesterName);
    auto* box = child<QLineEdit>("Txttestername");
    box->clear();
    type(QStringLiteral("ram"));
    // Alt+' and Alt+Q are no access keys of the screen: the box takes neither.
    QTest::keyClick(box, '\'', Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(box->text(), QStringLiteral("RAM"));
    // Alt+O is "&OK": it stores the name.
    prompter.expectMessage(u"Operator name changed"_s);
    QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.allConsumed(); }));
    EXPECT_EQ(customerAt(8).toString(), QStringLiteral("RAM"));
}

TEST_F(TypedText, OperatorNameIsStoredAsLongAsATestRecordsIt) {
    open(names::kTesterName);
    auto* box = child<QLineEdit>("Txttestername");
    box->clear();
    type(QString(kTesterNameLength + 5, QLatin1Char('b')));
    EXPECT_EQ(box->text().size(), kTesterNameLength);
    enter();
    prompter.expectMessage(u"Operator name changed"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(customerAt(8).toString(), QString(kTesterNameLength, QLatin1Char('B')));
}

} // namespace
} // namespace fx::test
