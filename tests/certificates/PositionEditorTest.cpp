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

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

using cert::PositionEditor;

// open() builds the pass or the rejection editor on the shared station, and the helpers find its
// controls by object name. The station lives as long as the test, so what one editor saves is
// there for the next, while unsaved changes are lost at the next open().
class PositionEditorTest : public ::testing::Test {
protected:
    ViewerStation s{QStringLiteral("MH")};
    // A QPointer, because closing after a save may destroy the editor; it then reads as null
    // instead of dangling.
    QPointer<PositionEditor> editor;

    // The editor was built on s.ctx, so it has to go before the fixture's members are destroyed.
    void TearDown() override { delete editor; }

    // Leaving out the state puts the station back to MH, whatever the previous call set. The state
    // is set before the editor is built because it decides which controls are shown.
    PositionEditor* open(bool rejection, const QString& state = QStringLiteral("MH")) {
        delete editor;
        s.setState(state);
        editor = rejection ? static_cast<PositionEditor*>(new cert::RejPrintersetting(s.ctx))
                           : static_cast<PositionEditor*>(new cert::Printersetting(s.ctx));
        editor->show();
        QApplication::setActiveWindow(editor); // focus moves as on the station's screen
        return editor;
    }
    // A name that is not found is recorded as a failure and null is returned; the test itself is
    // not stopped. The type defaults to a line edit, so other controls need theirs spelled out.
    template <class T = QLineEdit> T* w(const QString& name) {
        T* c = editor->findChild<T*>(name);
        if (!c) ADD_FAILURE() << "no control " << name.toStdString();
        return c;
    }
    QString box(const QString& name) { return w(name)->text(); }
    bool ticked(const QString& name) { return w<QCheckBox>(name)->isChecked(); }
    // Sends key events, so the box's own key filter applies, and the first key replaces the
    // selected old text. The focus stays in the box: a check made on leaving it runs only when the
    // test moves the focus on.
    void type(const QString& name, const QString& text) {
        QLineEdit* b = w(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    // Every box's text and every check box, to compare before and after.
    QStringList state() {
        // Entries read like TxtKmsX=1234 or ChkVno=1, and are sorted so that the order in which
        // the controls are found does not matter. The orientation buttons are not included.
        QStringList out;
        for (QLineEdit* b : editor->findChildren<QLineEdit*>())
            out << b->objectName() + u"="_s + b->text();
        for (QCheckBox* c : editor->findChildren<QCheckBox*>())
            out << c->objectName() + u"="_s + QString::number(c->isChecked());
        out.sort();
        return out;
    }
    QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

// Column and box names differ: VehiclenoX shows in TxtVnoX and GAPY in TxtGap. The row is changed
// before open() because the editor reads it on opening.
TEST_F(PositionEditorTest, OpensOnTheStoredRowOrTheDesignTextOfAnEmptyTable) {
    s.main().exec(
        u"UPDATE printersetting SET VehiclenoX = 2155, VehicleNoY = 852, ChkVehicleNo = 1, GAPY = 350"_s);
    open(false);
    EXPECT_EQ(editor->objectName(), u"Printersetting"_s);
    EXPECT_EQ(w<QWidget>(u"Frame1"_s)->property("title").toString(), u"Pass Print Setting"_s);
    EXPECT_EQ(box(u"TxtVnoX"_s), u"2155"_s);
    EXPECT_EQ(box(u"TxtVnoY"_s), u"852"_s);
    EXPECT_TRUE(ticked(u"ChkVno"_s));
    EXPECT_EQ(box(u"TxtGap"_s), u"350"_s);
    EXPECT_EQ(box(u"TxtPhotoWidth"_s), u"4300"_s);
    // Neither button is on for this row; if none is picked, saving stores portrait.
    EXPECT_FALSE(w<QRadioButton>(u"OptLandscape"_s)->isChecked() ||
                 w<QRadioButton>(u"OptPortrait"_s)->isChecked());
    EXPECT_TRUE(w<QWidget>(u"TxtAuthorisationX"_s)->isHidden()) << "Tamil Nadu only";
    EXPECT_TRUE(w<QWidget>(u"CmdPUCBC"_s)->isHidden()) << "Bihar only";

    s.main().exec(u"DELETE FROM rejprintersetting"_s);
    open(true);
    EXPECT_EQ(w<QWidget>(u"Frame1"_s)->property("title").toString(), u"Rejected Print Setting"_s);
    for (QLineEdit* b : editor->findChildren<QLineEdit*>())
        EXPECT_EQ(b->text(), u"1000"_s) << b->objectName().toStdString();
    EXPECT_FALSE(ticked(u"ChkVno"_s));
    // Looked up directly, because w() would count the missing control as a failure. The pass
    // editor has this button and hides it outside Bihar; the rejection editor has none.
    EXPECT_EQ(editor->findChild<QWidget*>(u"CmdPUCBC"_s), nullptr);
}

TEST_F(PositionEditorTest, EnterAndEscWalkTheBoxesAndOnlyDigitsGoIn) {
    open(false);
    ASSERT_EQ(focused(), u"TxtJobX"_s);
    QTest::keyClick(w(u"TxtJobX"_s), Qt::Key_Escape);
    EXPECT_EQ(focused(), u"TxtJobX"_s) << "ESC on the first box does nothing";
    const char* walk[] = {"TxtJobX", "TxtJobY", "TxtPuccnoX", "TxtPuccnoY", "TxtVnoX"};
    // Starts at 1 because the first box already has the focus; each Enter has to land on the next
    // name.
    for (int i = 1; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focused(), QLatin1String(walk[i]));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(focused(), u"TxtPuccnoY"_s);
    // After the centre code comes the gap, then the engine-speed columns; Tamil Nadu's rows are skipped.
    w(u"TxtCenterCodeY"_s)->setFocus();
    QTest::keyClick(w(u"TxtCenterCodeY"_s), Qt::Key_Return);
    EXPECT_EQ(focused(), u"TxtGap"_s);
    QTest::keyClick(w(u"TxtGap"_s), Qt::Key_Return);
    EXPECT_EQ(focused(), u"TxtIRpmX"_s);
    // For MH, Enter goes from here straight to the photo items. For Tamil Nadu the authorisation
    // boxes come in between, as the end of this test checks.
    w(u"TxtAccTmeY"_s)->setFocus();
    QTest::keyClick(w(u"TxtAccTmeY"_s), Qt::Key_Return);
    EXPECT_EQ(focused(), u"TxtPhotoSnoX"_s);
    w(u"TxtPhotoTmeY"_s)->setFocus();
    QTest::keyClick(w(u"TxtPhotoTmeY"_s), Qt::Key_Return);
    EXPECT_EQ(focused(), u"OptLandscape"_s);
    QTest::keyClick(w<QWidget>(u"OptLandscape"_s), Qt::Key_Return);
    EXPECT_EQ(focused(), u"CmdApply"_s);

    // Characters other than digits are dropped as they are typed, so 12a-3 4 gives 1234. A box
    // holds five digits, so the 6 and 7 of 1234567 do not go in.
    type(u"TxtKmsX"_s, u"12a-3 4"_s);
    EXPECT_EQ(box(u"TxtKmsX"_s), u"1234"_s);
    type(u"TxtKmsY"_s, u"1234567"_s);
    EXPECT_EQ(box(u"TxtKmsY"_s), u"12345"_s);

    open(false, u"TN"_s);
    EXPECT_FALSE(w<QWidget>(u"TxtAuthorisationX"_s)->isHidden());
    w(u"TxtAccTmeY"_s)->setFocus();
    QTest::keyClick(w(u"TxtAccTmeY"_s), Qt::Key_Return);
    EXPECT_EQ(focused(), u"TxtAuthorisationX"_s);
}

// An average's Y is its column's Y plus 2220, so 3000 gives 5220. A column Y of 0 splits the
// editors: the pass editor leaves the average alone, at 4321, while the rejection editor still
// adds and gives 2220. The average changes while the column's box still has the focus.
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
        // Neither copying nor adding 2220 gives 4321 here, so an average left alone can be told
        // from one that was written.
        for (const char* avg : {"TxtOpaAvgY", "TxtOpaAvgX", "TxtKvalAvgY"})
            w(QLatin1String(avg))->setText(u"4321"_s);
        type(u"TxtOpaY"_s, QLatin1String(c.typed));
        EXPECT_EQ(box(u"TxtOpaAvgY"_s), QLatin1String(c.averageY));
        type(u"TxtKvalY"_s, QLatin1String(c.typed));
        EXPECT_EQ(box(u"TxtKvalAvgY"_s), QLatin1String(c.averageY));
        type(u"TxtOpaX"_s, u"1500"_s);
        EXPECT_EQ(box(u"TxtOpaAvgX"_s), c.rejection ? u"4321"_s : u"1500"_s)
            << "the pass editor copies the X";
    }
}

// The items on the photo take its X as soon as it is typed. A coordinate below the photo's own is
// raised to it when the box is left: with the photo's Y at 2000, a date Y of 500 becomes 2000 and
// 9000 stays.
TEST_F(PositionEditorTest, OnPhotoItemsTakeThePhotosCornerAndStayInsideIt) {
    for (bool rejection : {false, true}) {
        SCOPED_TRACE(rejection);
        open(rejection);
        type(u"TxtPhotoX"_s, u"6300"_s);
        for (const char* b : {"TxtPhotoSnoX", "TxtPhotoCCodeX", "TxtPhotoDteX", "TxtPhotoTmeX"})
            EXPECT_EQ(box(QLatin1String(b)), u"6300"_s) << b;
        type(u"TxtPhotoY"_s, u"2000"_s);
        EXPECT_EQ(box(u"TxtPhotoDteY"_s), rejection ? u"2000"_s : u"0"_s)
            << "only the rejection editor copies the Y";

        type(u"TxtPhotoDteY"_s, u"500"_s);
        w(u"TxtPhotoX"_s)->setFocus(); // leaving the box
        EXPECT_EQ(box(u"TxtPhotoDteY"_s), u"2000"_s);
        type(u"TxtPhotoDteY"_s, u"9000"_s);
        w(u"TxtPhotoX"_s)->setFocus();
        EXPECT_EQ(box(u"TxtPhotoDteY"_s), u"9000"_s);
        // Entering a box checks it too, except the serial number's X.
        w(u"TxtPhotoTmeX"_s)->setText(u"100"_s);
        w(u"TxtPhotoTmeX"_s)->setFocus();
        EXPECT_EQ(box(u"TxtPhotoTmeX"_s), u"6300"_s);
        w(u"TxtPhotoSnoX"_s)->setText(u"100"_s);
        w(u"TxtPhotoSnoX"_s)->setFocus();
        EXPECT_EQ(box(u"TxtPhotoSnoX"_s), u"100"_s);
        // Leaving the box makes the check that entering it skipped, and 100 becomes the photo's
        // 6300.
        w(u"TxtPhotoX"_s)->setFocus();
        EXPECT_EQ(box(u"TxtPhotoSnoX"_s), u"6300"_s);
    }
}

// state() is compared as a whole, so a single changed box or tick is enough to fail. The loop
// presses the button; the last case calls applyDefault() directly.
TEST_F(PositionEditorTest, DefaultOnAStateWithoutPresetChangesNothing) {
    for (bool rejection : {false, true}) {
        open(rejection, u"MH"_s);
        const QStringList before = state();
        QTest::mouseClick(w<QPushButton>(u"CmdDefault"_s), Qt::LeftButton);
        EXPECT_EQ(state(), before);
    }
    open(true, u"WB"_s); // West Bengal has a preset for the pass certificate only
    const QStringList before = state();
    editor->applyDefault();
    EXPECT_EQ(state(), before);
}

TEST_F(PositionEditorTest, ThePresetsTickTheirItemsOnlyAndKeepTheOtherNumbers) {
    // The job and engine numbers are ticked here but are not in Tamil Nadu's preset, which has to
    // clear their ticks and leave 777, 888 and 4444 in the boxes.
    s.main().exec(
        u"UPDATE printersetting SET Jobnox = 777, JobnoY = 888, ChkJobno = 1, EngNoX = 4444, ChkEngNo = 1, "
        "Headings = 1, ChkBorder = 1"_s);
    open(false, u"TN"_s);
    editor->applyDefault();
    const QStringList tnTicked = {
        u"ChkPuccno"_s,  u"ChkVno"_s,           u"ChkVname"_s,    u"ChkVmodel"_s, u"ChkCname"_s,
        u"ChkKms"_s,     u"ChkTestDate"_s,      u"ChkTestTime"_s, u"ChkFee"_s,    u"ChkYrReg"_s,
        u"ChkCateg"_s,   u"ChkValid"_s,         u"ChkPhoto"_s,    u"ChkKval"_s,   u"ChkOpaAvg"_s,
        u"ChkKvalAvg"_s, u"ChkCenterName"_s,    u"ChkAddress"_s,  u"ChkState"_s,  u"ChkCenterCode"_s,
        u"ChkMRpm"_s,    u"ChkAuthorisation"_s, u"ChkSpecMr"_s,   u"ChkSpecOT"_s};
    // Goes through the editor's check boxes rather than the list, so a tick too many fails as well
    // as one too few.
    for (QCheckBox* c : editor->findChildren<QCheckBox*>())
        EXPECT_EQ(c->isChecked(), tnTicked.contains(c->objectName())) << c->objectName().toStdString();
    // TxtOpaAvgY keeps to the rule for averages, 4500 + 2220 = 6720. TxtPhotoSnoY is 0 because the
    // pass editor copies only the photo's X to the items on it.
    for (const auto& [name, value] :
         {std::pair{"TxtJobX", "777"}, std::pair{"TxtJobY", "888"}, std::pair{"TxtEngnoX", "4444"},
          std::pair{"TxtPuccnoX", "1500"}, std::pair{"TxtCnameY", "8500"}, std::pair{"TxtKvalY", "4500"},
          std::pair{"TxtOpaAvgY", "6720"}, std::pair{"TxtGap", "220"}, std::pair{"TxtPhotoHeight", "2500"},
          std::pair{"TxtPhotoSnoX", "6000"}, std::pair{"TxtPhotoSnoY", "0"}})
        EXPECT_EQ(box(QLatin1String(name)), QLatin1String(value)) << name;

    // Andhra Pradesh ticks its averages; their numbers come from the columns.
    open(false, u"AP"_s);
    editor->applyDefault();
    EXPECT_TRUE(ticked(u"ChkOpaAvg"_s) && ticked(u"ChkHeading"_s));
    // The stored row has the border ticked and nothing was saved since, so it is the preset that
    // cleared it.
    EXPECT_FALSE(ticked(u"ChkBorder"_s));
    EXPECT_EQ(box(u"TxtOpaAvgX"_s), u"1500"_s);
    EXPECT_EQ(box(u"TxtOpaAvgY"_s), u"6720"_s);
    EXPECT_EQ(box(u"TxtKvalAvgX"_s), u"2500"_s);
    EXPECT_TRUE(w<QRadioButton>(u"OptPortrait"_s)->isChecked());

    // Delhi's own average numbers stand over what the columns would give.
    open(false, u"DL"_s);
    editor->applyDefault();
    EXPECT_EQ(box(u"TxtOpaAvgY"_s), u"2700"_s);
    EXPECT_EQ(box(u"TxtPhotoDteY"_s), u"5950"_s);
    EXPECT_FALSE(ticked(u"ChkAccTme"_s));
    EXPECT_EQ(box(u"TxtAccTmeX"_s), u"9300"_s);
}

// Karnataka's, Kerala's and West Bengal's presets reach the stored row through Default and OK: their
// photo, spacing, paper and ticks.
TEST_F(PositionEditorTest, KarnatakaKeralaAndWestBengalPresetsAreStored) {
    // The names are columns of the stored row, not boxes. An expected 0, as for ChkSerialNo in
    // West Bengal, checks that the item is off; Orientation 1 is portrait.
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
        // save() also reloads the positions in memory, which is where the loop below reads them.
        editor->save();
        for (const auto& [name, value] : c.want)
            EXPECT_EQ(s.ctx.certificatePositions(name), value) << name;
    }
}

TEST_F(PositionEditorTest, RejectionPresetsDifferFromThePassOnes) {
    open(true, u"TN"_s);
    editor->applyDefault();
    EXPECT_FALSE(ticked(u"ChkPhoto"_s));
    EXPECT_FALSE(ticked(u"ChkValid"_s));
    EXPECT_EQ(box(u"TxtPhotoX"_s), u"6000"_s);
    EXPECT_EQ(box(u"TxtPhotoSnoY"_s), u"4000"_s) << "the rejection editor copies the photo's Y";

    open(true, u"AP"_s);
    editor->applyDefault();
    // The average's Y follows its column, 3000 + 2220 = 5220, even though its tick is off.
    EXPECT_EQ(box(u"TxtOpaAvgY"_s), u"5220"_s);
    EXPECT_FALSE(ticked(u"ChkOpaAvg"_s));
    EXPECT_EQ(box(u"TxtOpaAvgX"_s), u"0"_s) << "the rejection editor leaves the averages' X";

    open(true, u"DL"_s);
    editor->applyDefault();
    // The time's Y of 6350, checked below, shows that the preset's own number stands over this
    // 4300, which the rejection editor copies to the items on the photo.
    EXPECT_EQ(box(u"TxtPhotoY"_s), u"4300"_s);
    EXPECT_EQ(box(u"TxtKvalAvgX"_s), u"8700"_s);
    EXPECT_EQ(box(u"TxtPhotoTmeY"_s), u"6350"_s);
    EXPECT_FALSE(ticked(u"ChkResult"_s));
}

// The limit itself is allowed: 11001 is refused and 11000 is stored. After the refusal the same
// editor is corrected and saved again.
TEST_F(PositionEditorTest, SavingRefusesValuesOverTheLimitAndStoresTheRow) {
    open(false);
    type(u"TxtVnoY"_s, u"11001"_s);
    // The message is registered before the click that brings it up; allConsumed() then proves that
    // it was shown.
    s.prompter.expectMessage(u"Value of TxtVnoY greater than limit"_s);
    QTest::mouseClick(w<QPushButton>(u"CmdApply"_s), Qt::LeftButton);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(w<QWidget>(u"CmdApply"_s)->isEnabled());
    EXPECT_EQ(focused(), u"TxtVnoY"_s) << "the box at fault takes the focus, the keyboard goes on from there";
    EXPECT_EQ(w(u"TxtVnoY"_s)->selectedText(), u"11001"_s);
    EXPECT_EQ(s.main().first(u"SELECT VehicleNoY FROM printersetting"_s).value(0), 0) << "nothing written";

    type(u"TxtVnoY"_s, u"11000"_s);
    w<QCheckBox>(u"ChkVno"_s)->setChecked(true);
    type(u"TxtKmsX"_s, u""_s);
    s.prompter.expectMessage(u"Data saved"_s);
    QTest::mouseClick(w<QPushButton>(u"CmdApply"_s), Qt::LeftButton);
    EXPECT_TRUE(s.prompter.allConsumed());
    const db::Row r =
        s.main().first(u"SELECT VehicleNoY, ChkVehicleNo, KmsX, Orientation FROM printersetting"_s);
    EXPECT_EQ(r.value(0), 11000);
    EXPECT_EQ(r.value(1), 1);
    EXPECT_EQ(r.value(2), 0) << "an empty box stores 0";
    EXPECT_EQ(r.value(3), 1) << "no orientation chosen stores portrait";
    EXPECT_EQ(s.ctx.certificatePositions("VehicleNoY"), 11000) << "the copy in memory is reloaded";
    // Both outcomes count as closed: the editor is destroyed and the QPointer null, or it still
    // exists but is hidden.
    EXPECT_TRUE(!editor || editor->isHidden()) << "the screen closes";
}

TEST_F(PositionEditorTest, ADatabaseErrorOnSavingIsToldAndTheFocusGoesBackToOk) {
    open(false);
    type(u"TxtVnoY"_s, u"900"_s);
    QTest::keyClick(w(u"TxtVnoY"_s), Qt::Key_Tab);
    // The row cannot be written (as when the disk fails under the update).
    s.main().exec(
        u"CREATE TRIGGER fail BEFORE UPDATE ON printersetting BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    // The trigger makes SQLite abort an update of the table with the text disk full. Messages are
    // allowed rather than expected word for word, as the test looks for that text inside the error
    // shown.
    s.prompter.allowMessages(true);
    w<QPushButton>(u"CmdApply"_s)->setFocus();
    QTest::keyClick(w<QPushButton>(u"CmdApply"_s), Qt::Key_Return);
    ASSERT_EQ(s.prompter.shown().size(), 1u);
    EXPECT_EQ(s.prompter.shown()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(s.prompter.shown()[0].text.contains(u"disk full"_s));
    EXPECT_TRUE(editor && editor->isVisible()) << "the screen stays for another try";
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(focused(), u"CmdApply"_s);
}

// With the row deleted, the save has to insert one instead of updating, and the count checks that
// there is exactly one.
TEST_F(PositionEditorTest, SavingStoresTheOrientationAndAddsTheRowToAnEmptyTable) {
    s.main().exec(u"DELETE FROM rejprintersetting"_s);
    open(true);
    w<QRadioButton>(u"OptLandscape"_s)->setChecked(true);
    s.prompter.expectMessage(u"Data saved"_s);
    editor->save();
    EXPECT_EQ(s.main().first(u"SELECT count(*) FROM rejprintersetting"_s).value(0), 1);
    // Orientation 0 is landscape. The two coordinates are the 1000 that the boxes show for an
    // empty table, stored although nobody typed them.
    const db::Row r = s.main().first(u"SELECT Orientation, Jobnox, RPMLIMITX FROM rejprintersetting"_s);
    EXPECT_EQ(r.value(0), 0);
    EXPECT_EQ(r.value(1), 1000);
    EXPECT_EQ(r.value(2), 1000);
    EXPECT_EQ(s.ctx.rejCertificatePositions("Orientation"), 0);
    EXPECT_TRUE(s.ctx.rejCertificatePositions.stored);
}

TEST_F(PositionEditorTest, BiharChoosesItsSheetColours) {
    open(false, u"BH"_s);
    ASSERT_FALSE(w<QWidget>(u"CmdPUCBC"_s)->isHidden());
    // This picker answers at once with a fixed colour, so no dialog waits for a user.
    editor->setColourPicker(
        [](const QColor&, std::function<void(const QColor&)> chosen) { chosen(QColor(0, 128, 255)); });
    QTest::mouseClick(w<QPushButton>(u"CmdPUCBC"_s), Qt::LeftButton);
    // The colour is kept as one decimal number, red + 256 * green + 65536 * blue: (0, 128, 255)
    // gives 0 + 32768 + 16711680 = 16744448.
    EXPECT_EQ(editor->pucBackground(), QString::number(0 + 256 * 128 + 65536 * 255));
    EXPECT_EQ(w<QPushButton>(u"CmdPUCBC"_s)->palette().color(QPalette::Button), QColor(0, 128, 255));
    s.prompter.expectMessage(u"Data saved"_s);
    editor->save();
    EXPECT_EQ(s.main().first(u"SELECT PUCBACKGROUND, FITNESSBACKGROUND FROM printersetting"_s).text(0),
              QString::number(0 + 256 * 128 + 65536 * 255));
    EXPECT_EQ(s.ctx.certificatePositions.pucBackground, QString::number(0 + 256 * 128 + 65536 * 255));
}

TEST_F(PositionEditorTest, TheFrameOpensThemByNameAndCancelGivesTheFocusBack) {
    MDIForm1 frame(s.clock);
    // The frame opens the editors in this test, not open(), so the fixture's own pointer stays
    // null.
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
        ASSERT_EQ(frame.topScreen()->objectName(), QLatin1String(name));
        // Closing the editor has to enable the opener again before the focus can return, since a
        // disabled widget does not take the focus.
        EXPECT_FALSE(opener->isEnabled());
        EXPECT_TRUE(frame.topScreen()->isAncestorOf(QApplication::focusWidget()));
        QPushButton* cancel = frame.topScreen()->findChild<QPushButton*>(u"CmdCnl"_s);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(frame.topScreen(), opener);
        EXPECT_TRUE(opener->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), from) << name;
    }
    // The frame is local and is destroyed before the fixture's station, so the station must not
    // keep its address.
    s.ctx.frame = nullptr;
}

} // namespace
} // namespace fx::test
