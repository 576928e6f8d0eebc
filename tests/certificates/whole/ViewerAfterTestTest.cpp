// A whole test from ENTER on the main screen, then the viewer the test-over screen opens on it.
#include "testrun/TestRunFixture.h"

#include "certificates/screens/FrmReportshow.h"
#include "certificates/screens/OpenCertificateViewer.h"
#include "testing/screens/FrmTestOver.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListView>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

class ViewerAfterTest : public TestRun {
protected:
    ViewerAfterTest() {
        // The real viewer in place of the test run's stand-in, reading photos from the image database.
        ctx.imageDb = db::Connection::open(station.folder().imageDb(), station.settings().databasePassword);
        cert::RegisterCertificateScreens(ctx, frame);
    }
};

TEST_F(ViewerAfterTest, ListsTheNewTestWithItsValuesPhotoAndResult) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    save();
    deliver(exampleBlock());
    expectStoredAndOver();
    // "Report is being generated" for a moment, then the viewer on the test just stored.
    ASSERT_TRUE(clock.advanceUntil([this] { return topName() == QLatin1String("FrmReportshow"); }, 5000));
    auto* viewer = qobject_cast<cert::FrmReportshow*>(frame.topScreen());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->mode(), ViewerMode::JustCompleted);

    auto* list = control<QListView>("List1");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("KA0042"));
    const auto label = [this](const char* name) { return control<QLabel>(name)->text(); };
    EXPECT_EQ(label("LbVno"), QStringLiteral("KA05MN1234"));
    EXPECT_EQ(label("LbMake"), QStringLiteral("TATA"));
    EXPECT_EQ(label("LbDate"), QStringLiteral("15/03/2024"));
    EXPECT_EQ(label("LbValiddte"), QStringLiteral("14/09/2024"));
    EXPECT_EQ(label("LbRes"), QStringLiteral("PASS"));
    EXPECT_EQ(label("LbO1"), QStringLiteral("00.9"));
    EXPECT_EQ(label("LbK1"), QStringLiteral("0.02"));
    EXPECT_EQ(label("LbKavg"), QStringLiteral("0.01"));
    // Four trials recorded (the meter sent trials 4, 2 and 1): rows 1–4, all yellow on a pass.
    for (int r = 1; r <= 10; ++r) {
        const QString n = QString::number(r);
        EXPECT_EQ(control<QLabel>((u"LbS"_s + n).toLatin1().constData())->isHidden(), r > 4) << r;
    }
    EXPECT_EQ(control<QLabel>("LbK4")->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    ASSERT_FALSE(viewer->photo().isNull());
    EXPECT_FALSE(control<QLabel>("Image1")->pixmap().isNull());

    // Esc: back on the main screen.
    key(Qt::Key_Escape);
    clock.advance(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(topName(), QStringLiteral("FrmWelcome"));
}

} // namespace
} // namespace fx::test
