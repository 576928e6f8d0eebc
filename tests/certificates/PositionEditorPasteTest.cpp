// The position editors' coordinate boxes take digits however the text arrives: typed, pasted, or with Alt.
#include "ViewerStation.h"

#include "certificates/screens/PositionEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace fx::test {
namespace {

// The digits are picked out before the length is cut: 12ab'3, a line break and 4567 hold seven
// digits, and the first five, 12345, stay. Cutting to five characters first would leave just 12.
TEST(PositionEditorKeys, PastedAndAltTypedTextKeepsToDigits) {
    ViewerStation s{QStringLiteral("MH")};
    for (const bool rejection : {false, true}) {
        SCOPED_TRACE(rejection);
        QPointer<cert::PositionEditor> editor =
            rejection ? static_cast<cert::PositionEditor*>(new cert::RejPrintersetting(s.ctx))
                      : static_cast<cert::PositionEditor*>(new cert::Printersetting(s.ctx));
        editor->show();
        // setFocus takes effect only in the active window, so the editor is shown and activated
        // first.
        QApplication::setActiveWindow(editor);
        auto* box = editor->findChild<QLineEdit*>(QStringLiteral("TxtKmsX"));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab'3\n4567"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("12345"));
        // With the old text selected, 7 replaces it; the two Alt keys that follow must add
        // nothing, neither the digit 8 nor the quote.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("7"));
        QTest::keyClick(box, Qt::Key_8, Qt::AltModifier); // no access key: types nothing
        QTest::keyClick(box, '\'', Qt::AltModifier);
        EXPECT_EQ(box->text(), QStringLiteral("7"));
        delete editor;
    }
}

} // namespace
} // namespace fx::test
