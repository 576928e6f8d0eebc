// The two position editors worked from the keyboard: what they show, fill, refuse and store.
#include "ViewerStation.h"

#include "certificates/screens/PositionEditor.h"
#include "shell/MDIForm1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fx::test {
namespace {

using cert::PositionEditor;

class PositionEditorTest : public ::testing::Test {
protected:
    ViewerStation s{QStringLiteral("MH")};
    QPointer<PositionEditor> editor;

    void TearDown() override { delete editor; }

    PositionEditor* open(bool rejection, const QString& state = QStringLiteral("MH")) {
        delete editor;
        s.setState(state);
        editor = rejection ? static_cast<PositionEditor*>(new cert::RejPrintersetting(s.ctx))
                           : static_cast<PositionEditor*>(new cert::Printersetting(s.ctx));
        editor->show();
        QApplication::setActiveWindow(editor); // focus moves as on the station's screen
        return editor;
    }
    template <class T = QLineEdit> T* w(const QString& name) {
        T* c = editor->findChild<T*>(name);
        if (!c) ADD_FAILURE() << "no control " << name.toStdString();
        return c;
    }
    QString box(const QString& name) { return w(name)->text(); }
    bool ticked(const QString& name) { return w<QCheckBox>(name)->isChecked(); }
    void type(const QString& name, const QString& text) {
        QLineEdit* b = w(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    // Every box's text and every check box, to compare before and after.
    QStringList state() {
        QStringList out;
        for (QLineEdit* b : editor->findChildren<QLineEdit*>())
            out << b->objectName() + "=" + b->text();
        for (QCheckBox* c : editor->findChildren<QCheckBox*>())
            out << c->objectName() + "=" + QString::number(c->isChecked());
        out.sort();
        return out;
    }
    QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

TEST_F(PositionEditorTest, OpensOnTheStoredRowOrTheDesignTextOfAnEmptyTable) {
    s.main().exec(
        "UPDATE printersetting SET VehiclenoX = 2155, VehicleNoY = 852, ChkVehicleNo = 1, GAPY = 350");
    open(false);
    EXPECT_EQ(editor->objectName(), "Printersetting");
    EXPECT_EQ(w<QWidget>("Frame1")->property("title").toString(), "Pass Print Setting");
    EXPECT_EQ(box("TxtVnoX"), "2155");
    EXPECT_EQ(box("TxtVnoY"), "852");
    EXPECT_TRUE(ticked("ChkVno"));
    EXPECT_EQ(box("TxtGap"), "350");
    EXPECT_EQ(box("TxtPhotoWidth"), "4300");
    EXPECT_FALSE(w<QRadioButton>("OptLandscape")->isChecked() || w<QRadioButton>("OptPortrait")->isChecked());
    EXPECT_TRUE(w<QWidget>("TxtAuthorisationX")->isHidden()) << "Tamil Nadu only";
    EXPECT_TRUE(w<QWidget>("CmdPUCBC")->isHidden()) << "Bihar only";

    s.main().exec("DELETE FROM rejprintersetting");
    open(true);
    EXPECT_EQ(w<QWidget>("Frame1")->property("title").toString(), "Rejected Print Setting");
    for (QLineEdit* b : editor->findChildren<QLineEdit*>())
        EXPECT_EQ(b->text(), "1000") << b->objectName().toStdString();
    EXPECT_FALSE(ticked("ChkVno"));
    EXPECT_EQ(editor->findChild<QWidget*>("CmdPUCBC"), nullptr);
}

TEST_F(PositionEditorTest, EnterAndEscWalkTheBoxesAndOnlyDigitsGoIn) {
    open(false);
    ASSERT_EQ(focused(), "TxtJobX");
    QTest::keyClick(w("TxtJobX"), Qt::Key_Escape);
    EXPECT_EQ(focused(), "TxtJobX") << "ESC on the first box does nothing";
    const char* walk[] = {"TxtJobX", "TxtJobY", "TxtPuccnoX", "TxtPuccnoY", "TxtVnoX"};
    for (int i = 1; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focused(), walk[i]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(focused(), "TxtPuccnoY");
    // After the centre code comes the gap, then the engine-speed columns; Tamil Nadu's rows are skipped.
    w("TxtCenterCodeY")->setFocus();
    QTest::keyClick(w("TxtCenterCodeY"), Qt::Key_Return);
    EXPECT_EQ(focused(), "TxtGap");
    QTest::keyClick(w("TxtGap"), Qt::Key_Return);
    EXPECT_EQ(focused(), "TxtIRpmX");
    w("TxtAccTmeY")->setFocus();
    QTest::keyClick(w("TxtAccTmeY"), Qt::Key_Return);
    EXPECT_EQ(focused(), "TxtPhotoSnoX");
    w("TxtPhotoTmeY")->setFocus();
    QTest::keyClick(w("TxtPhotoTmeY"), Qt::Key_Return);
    EXPECT_EQ(focused(), "OptLandscape");
    QTest::keyClick(w<QWidget>("OptLandscape"), Qt::Key_Return);
    EXPECT_EQ(focused(), "CmdApply");

    type("TxtKmsX", "12a-3 4");
    EXPECT_EQ(box("TxtKmsX"), "1234");
    type("TxtKmsY", "1234567");
    EXPECT_EQ(box("TxtKmsY"), "12345");

    open(false, "TN");
    EXPECT_FALSE(w<QWidget>("TxtAuthorisationX")->isHidden());
    w("TxtAccTmeY")->setFocus();
    QTest::keyClick(w("TxtAccTmeY"), Qt::Key_Return);
    EXPECT_EQ(focused(), "TxtAuthorisationX");
}

TEST_F(PositionEditorTest, TheAveragesFollowTheirColumns) {
    struct Case {
        bool rejection;
        const char* typed;
        const char* averageY; // after typing into the opacity Y
    } const cases[] = {
        {false, "3000", "5220"}, {false, "0", "4321"}, {true, "3000", "5220"}, {true, "0", "2220"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rejection << " " << c.typed);
        open(c.rejection);
        for (const char* avg : {"TxtOpaAvgY", "TxtOpaAvgX", "TxtKvalAvgY"})
            w(avg)->setText("4321");
        type("TxtOpaY", c.typed);
        EXPECT_EQ(box("TxtOpaAvgY"), c.averageY);
        type("TxtKvalY", c.typed);
        EXPECT_EQ(box("TxtKvalAvgY"), c.averageY);
        type("TxtOpaX", "1500");
        EXPECT_EQ(box("TxtOpaAvgX"), c.rejection ? "4321" : "1500") << "the pass editor copies the X";
    }
}

TEST_F(PositionEditorTest, OnPhotoItemsTakeThePhotosCornerAndStayInsideIt) {
    for (bool rejection : {false, true}) {
        SCOPED_TRACE(rejection);
        open(rejection);
        type("TxtPhotoX", "6300");
        for (const char* b : {"TxtPhotoSnoX", "TxtPhotoCCodeX", "TxtPhotoDteX", "TxtPhotoTmeX"})
            EXPECT_EQ(box(b), "6300") << b;
        type("TxtPhotoY", "2000");
        EXPECT_EQ(box("TxtPhotoDteY"), rejection ? "2000" : "0") << "only the rejection editor copies the Y";

        type("TxtPhotoDteY", "500");
        w("TxtPhotoX")->setFocus(); // leaving the box
        EXPECT_EQ(box("TxtPhotoDteY"), "2000");
        type("TxtPhotoDteY", "9000");
        w("TxtPhotoX")->setFocus();
        EXPECT_EQ(box("TxtPhotoDteY"), "9000");
        // Entering a box checks it too, except the serial number's X.
        w("TxtPhotoTmeX")->setText("100");
        w("TxtPhotoTmeX")->setFocus();
        EXPECT_EQ(box("TxtPhotoTmeX"), "6300");
        w("TxtPhotoSnoX")->setText("100");
        w("TxtPhotoSnoX")->setFocus();
        EXPECT_EQ(box("TxtPhotoSnoX"), "100");
        w("TxtPhotoX")->setFocus();
        EXPECT_EQ(box("TxtPhotoSnoX"), "6300");
    }
}

TEST_F(PositionEditorTest, DefaultOnAStateWithoutPresetChangesNothing) {
    for (bool rejection : {false, true}) {
        open(rejection, "MH");
        const QStringList before = state();
        QTest::mouseClick(w<QPushButton>("CmdDefault"), Qt::LeftButton);
        EXPECT_EQ(state(), before);
    }
    open(true, "WB"); // West Bengal has a preset for the pass certificate only
    const QStringList before = state();
    editor->applyDefault();
    EXPECT_EQ(state(), before);
}

TEST_F(PositionEditorTest, ThePresetsTickTheirItemsOnlyAndKeepTheOtherNumbers) {
    s.main().exec(
        "UPDATE printersetting SET Jobnox = 777, JobnoY = 888, ChkJobno = 1, EngNoX = 4444, ChkEngNo = 1, "
        "Headings = 1, ChkBorder = 1");
    open(false, "TN");
    editor->applyDefault();
    const QStringList tnTicked = {
        "ChkPuccno",   "ChkVno",        "ChkVname",  "ChkVmodel",        "ChkCname",      "ChkKms",
        "ChkTestDate", "ChkTestTime",   "ChkFee",    "ChkYrReg",         "ChkCateg",      "ChkValid",
        "ChkPhoto",    "ChkKval",       "ChkOpaAvg", "ChkKvalAvg",       "ChkCenterName", "ChkAddress",
        "ChkState",    "ChkCenterCode", "ChkMRpm",   "ChkAuthorisation", "ChkSpecMr",     "ChkSpecOT"};
    for (QCheckBox* c : editor->findChildren<QCheckBox*>())
        EXPECT_EQ(c->isChecked(), tnTicked.contains(c->objectName())) << c->objectName().toStdString();
    for (const auto& [name, value] :
         {std::pair{"TxtJobX", "777"}, std::pair{"TxtJobY", "888"}, std::pair{"TxtEngnoX", "4444"},
          std::pair{"TxtPuccnoX", "1500"}, std::pair{"TxtCnameY", "8500"}, std::pair{"TxtKvalY", "4500"},
          std::pair{"TxtOpaAvgY", "6720"}, std::pair{"TxtGap", "220"}, std::pair{"TxtPhotoHeight", "2500"},
          std::pair{"TxtPhotoSnoX", "6000"}, std::pair{"TxtPhotoSnoY", "0"}})
        EXPECT_EQ(box(name), value) << name;

    // Andhra Pradesh ticks its averages; their numbers come from the columns.
    open(false, "AP");
    editor->applyDefault();
    EXPECT_TRUE(ticked("ChkOpaAvg") && ticked("ChkHeading"));
    EXPECT_FALSE(ticked("ChkBorder"));
    EXPECT_EQ(box("TxtOpaAvgX"), "1500");
    EXPECT_EQ(box("TxtOpaAvgY"), "6720");
    EXPECT_EQ(box("TxtKvalAvgX"), "2500");
    EXPECT_TRUE(w<QRadioButton>("OptPortrait")->isChecked());

    // Delhi's own average numbers stand over what the columns would give.
    open(false, "DL");
    editor->applyDefault();
    EXPECT_EQ(box("TxtOpaAvgY"), "2700");
    EXPECT_EQ(box("TxtPhotoDteY"), "5950");
    EXPECT_FALSE(ticked("ChkAccTme"));
    EXPECT_EQ(box("TxtAccTmeX"), "9300");
}

// Karnataka's, Kerala's and West Bengal's presets reach the stored row through Default and OK: their
// photo, spacing, paper and ticks.
TEST_F(PositionEditorTest, KarnatakaKeralaAndWestBengalPresetsAreStored) {
    const struct {
        const char* state;
        std::vector<std::pair<const char*, int>> want;
    } cases[] = {
        {"KA",
         {{"PhotoX", 4800},
          {"PhotoY", 9000},
          {"ChkPhoto", 1},
          {"Headings", 1},
          {"ChkBorder", 1},
          {"ChkSno", 1},
          {"ChkPreprintedsno", 0},
          {"SpecOTX", 5500},
          {"ChkSpecOT", 1}}},
        {"KL",
         {{"VehiclenoX", 2835},
          {"VehicleNoY", 510},
          {"GAPY", 350},
          {"PHOTOWIDTH", 4000},
          {"PHOTOHEIGHT", 2800},
          {"Orientation", 1},
          {"ChkFuel", 1}}},
        {"WB",
         {{"PhotoX", 2720},
          {"PhotoY", 1702},
          {"PHOTOWIDTH", 3685},
          {"PHOTOHEIGHT", 1418},
          {"ChkCenterCode", 1},
          {"ChkSerialNo", 0}}},
    };
    s.prompter.allowMessages(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        open(false, QLatin1String(c.state));
        editor->applyDefault();
        editor->save();
        for (const auto& [name, value] : c.want)
            EXPECT_EQ(s.ctx.certificatePositions(name), value) << name;
    }
}

TEST_F(PositionEditorTest, RejectionPresetsDifferFromThePassOnes) {
    open(true, "TN");
    editor->applyDefault();
    EXPECT_FALSE(ticked("ChkPhoto"));
    EXPECT_FALSE(ticked("ChkValid"));
    EXPECT_EQ(box("TxtPhotoX"), "6000");
    EXPECT_EQ(box("TxtPhotoSnoY"), "4000") << "the rejection editor copies the photo's Y";

    open(true, "AP");
    editor->applyDefault();
    EXPECT_EQ(box("TxtOpaAvgY"), "5220");
    EXPECT_FALSE(ticked("ChkOpaAvg"));
    EXPECT_EQ(box("TxtOpaAvgX"), "0") << "the rejection editor leaves the averages' X";

    open(true, "DL");
    editor->applyDefault();
    EXPECT_EQ(box("TxtPhotoY"), "4300");
    EXPECT_EQ(box("TxtKvalAvgX"), "8700");
    EXPECT_EQ(box("TxtPhotoTmeY"), "6350");
    EXPECT_FALSE(ticked("ChkResult"));
}

TEST_F(PositionEditorTest, SavingRefusesValuesOverTheLimitAndStoresTheRow) {
    open(false);
    type("TxtVnoY", "11001");
    s.prompter.expectMessage("Value of TxtVnoY greater than limit");
    QTest::mouseClick(w<QPushButton>("CmdApply"), Qt::LeftButton);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(w<QWidget>("CmdApply")->isEnabled());
    EXPECT_EQ(focused(), "TxtVnoY") << "the box at fault takes the focus, the keyboard goes on from there";
    EXPECT_EQ(w("TxtVnoY")->selectedText(), "11001");
    EXPECT_EQ(s.main().first("SELECT VehicleNoY FROM printersetting").value(0), 0) << "nothing written";

    type("TxtVnoY", "11000");
    w<QCheckBox>("ChkVno")->setChecked(true);
    type("TxtKmsX", "");
    s.prompter.expectMessage("Data saved");
    QTest::mouseClick(w<QPushButton>("CmdApply"), Qt::LeftButton);
    EXPECT_TRUE(s.prompter.allConsumed());
    const db::Row r =
        s.main().first("SELECT VehicleNoY, ChkVehicleNo, KmsX, Orientation FROM printersetting");
    EXPECT_EQ(r.value(0), 11000);
    EXPECT_EQ(r.value(1), 1);
    EXPECT_EQ(r.value(2), 0) << "an empty box stores 0";
    EXPECT_EQ(r.value(3), 1) << "no orientation chosen stores portrait";
    EXPECT_EQ(s.ctx.certificatePositions("VehicleNoY"), 11000) << "the copy in memory is reloaded";
    EXPECT_TRUE(!editor || editor->isHidden()) << "the screen closes";
}

TEST_F(PositionEditorTest, ADatabaseErrorOnSavingIsToldAndTheFocusGoesBackToOk) {
    open(false);
    type("TxtVnoY", "900");
    QTest::keyClick(w("TxtVnoY"), Qt::Key_Tab);
    // The row cannot be written (as when the disk fails under the update).
    s.main().exec(
        "CREATE TRIGGER fail BEFORE UPDATE ON printersetting BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    s.prompter.allowMessages(true);
    w<QPushButton>("CmdApply")->setFocus();
    QTest::keyClick(w<QPushButton>("CmdApply"), Qt::Key_Return);
    ASSERT_EQ(s.prompter.shown().size(), 1u);
    EXPECT_EQ(s.prompter.shown()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(s.prompter.shown()[0].text.contains("disk full"));
    EXPECT_TRUE(editor && editor->isVisible()) << "the screen stays for another try";
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(focused(), "CmdApply");
}

TEST_F(PositionEditorTest, SavingStoresTheOrientationAndAddsTheRowToAnEmptyTable) {
    s.main().exec("DELETE FROM rejprintersetting");
    open(true);
    w<QRadioButton>("OptLandscape")->setChecked(true);
    s.prompter.expectMessage("Data saved");
    editor->save();
    EXPECT_EQ(s.main().first("SELECT count(*) FROM rejprintersetting").value(0), 1);
    const db::Row r = s.main().first("SELECT Orientation, Jobnox, RPMLIMITX FROM rejprintersetting");
    EXPECT_EQ(r.value(0), 0);
    EXPECT_EQ(r.value(1), 1000);
    EXPECT_EQ(r.value(2), 1000);
    EXPECT_EQ(s.ctx.rejCertificatePositions("Orientation"), 0);
    EXPECT_TRUE(s.ctx.rejCertificatePositions.stored);
}

TEST_F(PositionEditorTest, BiharChoosesItsSheetColours) {
    open(false, "BH");
    ASSERT_FALSE(w<QWidget>("CmdPUCBC")->isHidden());
    editor->setColourPicker(
        [](const QColor&, std::function<void(const QColor&)> chosen) { chosen(QColor(0, 128, 255)); });
    QTest::mouseClick(w<QPushButton>("CmdPUCBC"), Qt::LeftButton);
    EXPECT_EQ(editor->pucBackground(), QString::number(0 + 256 * 128 + 65536 * 255));
    EXPECT_EQ(w<QPushButton>("CmdPUCBC")->palette().color(QPalette::Button), QColor(0, 128, 255));
    s.prompter.expectMessage("Data saved");
    editor->save();
    EXPECT_EQ(s.main().first("SELECT PUCBACKGROUND, FITNESSBACKGROUND FROM printersetting").text(0),
              QString::number(0 + 256 * 128 + 65536 * 255));
    EXPECT_EQ(s.ctx.certificatePositions.pucBackground, QString::number(0 + 256 * 128 + 65536 * 255));
}

TEST_F(PositionEditorTest, TheFrameOpensThemByNameAndCancelGivesTheFocusBack) {
    MDIForm1 frame(s.clock);
    s.ctx.frame = &frame;
    cert::RegisterPositionEditors(s.ctx, frame);
    auto* opener = new QWidget;
    auto* button = new QPushButton(opener);
    auto* other = new QPushButton(opener);
    other->move(0, 40);
    frame.push(opener);
    frame.show();
    QApplication::setActiveWindow(&frame);
    for (const char* name : {"Printersetting", "RejPrintersetting"}) {
        // The button that opened the editor, not just any control of the opener, takes the focus back.
        QPushButton* from = name[0] == 'P' ? other : button;
        from->setFocus();
        ASSERT_TRUE(frame.openScreen(QLatin1String(name), opener));
        ASSERT_EQ(frame.topScreen()->objectName(), name);
        EXPECT_FALSE(opener->isEnabled());
        EXPECT_TRUE(frame.topScreen()->isAncestorOf(QApplication::focusWidget()));
        QPushButton* cancel = frame.topScreen()->findChild<QPushButton*>("CmdCnl");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(frame.topScreen(), opener);
        EXPECT_TRUE(opener->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), from) << name;
    }
    s.ctx.frame = nullptr;
}

} // namespace
} // namespace fx::test
