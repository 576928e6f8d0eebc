// The certificate format choice, opened by name from a setting screen's "Certificate Setting" button.
#include "ViewerStation.h"

#include "certificates/CertificateFormat.h"
#include "certificates/screens/OpenCertificateViewer.h"
#include "certificates/screens/PrintFormat.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace fx::test {
namespace {

// Drives the certificate format screen inside a real frame and checks that the option buttons, the
// profile in memory and the customer row in the database agree. The fixture registers the
// certificate screens, pushes a setting screen with two buttons, and opens the format screen by
// name while the certificate button has the focus, so that its return can be checked. The last
// test does without the fixture and runs the saving function alone on a table built by hand.
class PrintFormatTest : public ::testing::Test {
protected:
    ViewerStation s;
    // Members are built in order of declaration, so s must stay above frame, which takes its
    // clock, and setting above button, which is its child.
    MDIForm1 frame{s.clock};
    QWidget* setting = new QWidget;
    QPushButton* button = new QPushButton(QStringLiteral("C&ertificate Setting"), setting);

    PrintFormatTest() {
        s.ctx.frame = &frame;
        cert::RegisterCertificateScreens(s.ctx, frame);
        new QVBoxLayout(setting);
        // Puts another button first in the layout, so that finding the focus on the certificate
        // button later is not just the screen's first widget having it.
        setting->layout()->addWidget(new QPushButton(QStringLiteral("Other"), setting));
        setting->layout()->addWidget(button);
        // isVisible() is true only when every ancestor is shown as well; with the frame hidden,
        // the third option would count as invisible in Kerala too.
        frame.show();
        frame.push(setting);
    }

    cert::PrintFormat* open() {
        // Makes the button the setting screen's focus widget before the other screen covers it;
        // the OK test expects to find it there afterwards.
        button->setFocus();
        EXPECT_TRUE(frame.openScreen(QLatin1String(screens::kPrintFormat), setting));
        return qobject_cast<cert::PrintFormat*>(frame.topScreen());
    }
    QRadioButton* option(QWidget* w, const char* name) {
        return w->findChild<QRadioButton*>(QLatin1String(name));
    }
    // Reads the format by position: index 11 counts from zero, so it is the twelfth column of the
    // first customer row.
    int stored() { return s.main().first(QStringLiteral("SELECT * FROM customer")).value(11).toInt(); }
};

// Format 2 is the case to watch: in KL it selects the third option, but in KA, where that option
// is hidden, it must show as OptPrePrinted so that a visible button is always chosen.
TEST_F(PrintFormatTest, ShowsTheStoredFormatInRedItalicAndTheThirdOptionInKeralaOnly) {
    const struct {
        const char* state;
        int format;
        const char* selected;
        bool third;
    } cases[] = {{"KA", 0, "OptStd", false},
                 {"KA", 1, "OptPrePrinted", false},
                 {"KA", 2, "OptPrePrinted", false},
                 {"KL", 2, "OptPrePrintedText", true},
                 {"KL", 1, "OptPrePrinted", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.format);
        s.ctx.profile.StateCode = QLatin1String(c.state);
        s.ctx.profile.CertificateFormat = c.format;
        cert::PrintFormat* p = open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(option(p, "OptPrePrintedText")->isVisible(), c.third);
        for (const char* name : {"OptStd", "OptPrePrinted", "OptPrePrintedText"}) {
            QRadioButton* o = option(p, name);
            const bool chosen = qstrcmp(name, c.selected) == 0;
            EXPECT_EQ(o->isChecked(), chosen) << name;
            EXPECT_EQ(o->palette().color(QPalette::WindowText),
                      chosen ? QColor(255, 0, 0) : QColor(Qt::white))
                << name;
            EXPECT_EQ(o->font().italic(), chosen) << name;
        }
        frame.closeScreen(p);
        // No event loop runs between the cases, so deletions put off with deleteLater() are
        // carried out here, before the next case opens its own screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PrintFormatTest, OkStoresTheChoiceAndGivesTheFocusBackToTheButton) {
    s.ctx.profile.StateCode = QStringLiteral("KL");
    s.ctx.profile.CertificateFormat = 0;
    cert::PrintFormat* p = open();
    QRadioButton* third = option(p, "OptPrePrintedText");
    third->setFocus();
    third->setChecked(true);
    EXPECT_EQ(third->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(option(p, "OptStd")->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Return on an option only moves the focus to CmdOk and saves nothing yet; the Space below
    // presses the button.
    QTest::keyClick(third, Qt::Key_Return);
    ASSERT_EQ(p->focusWidget(), p->findChild<QPushButton*>(QStringLiteral("CmdOk")));
    // The message has to be scripted before the key press, because it comes up while the press is
    // being handled.
    s.prompter.expectMessage(QStringLiteral("Data Saved"));
    QTest::keyClick(p->focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(s.prompter.allConsumed());
    // The row and the profile in memory are checked separately, since updating one of them alone
    // would leave the station with two different formats.
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(s.ctx.profile.CertificateFormat, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.topScreen(), setting);
    // A widget's focusWidget() remembers which child was given the focus, so this holds without an
    // active window.
    EXPECT_EQ(setting->focusWidget(), button);

    // Cancel leaves the stored format alone.
    cert::PrintFormat* again = open();
    // Picks format 0 while 2 is stored, so a Cancel that saved would show as 0 below.
    option(again, "OptStd")->setChecked(true);
    QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("CmdCancel")), Qt::LeftButton);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(s.ctx.profile.CertificateFormat, 2);
    EXPECT_EQ(frame.topScreen(), setting);
}

TEST(CertificateFormatTest, IsStoredInTheProfilesTwelfthColumnWhateverItsName) {
    QTemporaryDir dir;
    auto db = db::Connection::create(dir.filePath(QStringLiteral("old.db")), QStringLiteral("k"));
    QStringList cols;
    // Makes c0 to c13 with PrintType at index 11, so a save that looked for the column by its
    // usual name would find nothing to write.
    for (int i = 0; i < 14; ++i)
        cols << (i == 11 ? QStringLiteral("PrintType") : QStringLiteral("c%1").arg(i));
    db->exec(QStringLiteral("CREATE TABLE customer (%1)").arg(cols.join(QStringLiteral(", "))));
    EXPECT_THROW(cert::SaveCertificateFormat(*db, 1), db::DbError) << "no profile row to write";
    db->exec(QStringLiteral("INSERT INTO customer (c0, PrintType) VALUES ('X', 0)"));
    cert::SaveCertificateFormat(*db, 1);
    // The neighbours c10 and c12 were left null by the INSERT and must still be null, which
    // catches a position that is off by one.
    EXPECT_EQ(db->first(QStringLiteral("SELECT PrintType, c10, c12 FROM customer")).values(),
              (QVector<QVariant>{1, QVariant(), QVariant()}));
}

} // namespace
} // namespace fx::test
