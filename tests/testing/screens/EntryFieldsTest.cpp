// The entry screen's fields as the operator works them: enabling, the fill from an earlier test, the focus
// rules, the pick list, the placeholders and the check at Save.
#include "testrun/TestRunFixture.h"

#include "shell/screens/FrmWelcome.h"
#include "testing/screens/FrmEntry.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Drives the entry screen with keys, clicks and pasted text, then reads back its boxes, the focus,
// the pick list and the database. A test reaches the screen through openEntry() or
// reachEntryScreen() and works it as an operator would: ENTER goes on to the next field, Escape
// goes back. Controls are found by object name, so renaming one breaks the tests. List1 serves
// names, makes, models and colours in turn, so its content means something only together with the
// field that has the focus. An expected message is announced to the prompter before the key that
// causes it.
class EntryFields : public TestRun {
protected:
    // Karnataka's data entry after the test opens the entry screen straight from the main screen.
    FrmEntry* openEntry() {
        // Has to be set before the key below, which opens the screen according to the profile.
        ctx.profile.BmtcAfterTest = 1;
        QTest::keyClick(welcome, Qt::Key_Return);
        clock.advance(10); // the entry screen loads once the camera frame is painted
        // Gives null when another screen is on top, which is why the tests check the result before
        // they go on.
        return qobject_cast<FrmEntry*>(frame.topScreen());
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QString focusName() const { return focused() ? focused()->objectName() : QString(); }
    // Holds only the rows the model has loaded so far; a long list read in pages gives fewer
    // entries than the database has.
    QStringList listEntries() {
        QStringList out;
        const QAbstractItemModel* m = control<QListView>("List1")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, 0).data().toString();
        return out;
    }
    // An empty string means that nothing is selected, which is how the tests tell a text without a
    // match.
    QString listSelection() {
        auto* list = control<QListView>("List1");
        return list->currentIndex().isValid() ? list->currentIndex().data().toString() : QString();
    }
    // ENTER from the customer name through to the make, with the vehicle number given.
    void toMake() {
        // The name and the number are the only fields filled. The first of the four ENTERs leaves
        // the vehicle number for the engine number; the others pass over empty fields up to the
        // make. A failed ASSERT in here ends only this helper, and the calling test goes on.
        type(u"RAVI"_s);
        key(Qt::Key_Return);
        type(u"KA01"_s);
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("TxtMake"));
    }
};

TEST_F(EntryFields, TheFirstCharacterOfTheVehicleNumberEnablesTheFieldsAndItIsRequired) {
    ASSERT_NE(openEntry(), nullptr);
    // With the vehicle number still empty the engine number and Save are locked, while the stage
    // box is open from the start.
    EXPECT_FALSE(box("TxtEno")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("CmdSave")->isEnabled());
    EXPECT_TRUE(control<QComboBox>("CbBS")->isEnabled());
    key(Qt::Key_Return);
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("XXX")); // the name's placeholder
    // The name was allowed to be empty and got a placeholder; the number is not, so ENTER brings
    // an error and the focus stays.
    prompter.expectMessage(QStringLiteral("Enter vehicle number"));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    EXPECT_FALSE(box("TxtEno")->isEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("TxtVno"));

    // A single letter is enough to open the fields, and it is turned into a capital as it is
    // typed.
    type(u"k"_s);
    EXPECT_EQ(box("TxtVno")->text(), QStringLiteral("K"));
    EXPECT_TRUE(box("TxtEno")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("CmdSave")->isEnabled());
    type(u"a-1/2.x!"_s);
    EXPECT_EQ(box("TxtVno")->text(), QStringLiteral("KA-1/2.X")); // the "!" is refused
}

TEST_F(EntryFields, AKnownVehicleNumberFillsTheFieldsFromItsFirstTest) {
    // The stored year of registration has a different form in each state, and the picker needs a
    // full date: a missing day or month becomes the first, so "Mar,2004" gives 1 March and "2004"
    // gives 1 January. The text shown must still be the stored one.
    struct Case {
        const char* state;
        const char* stored;
        QDate picker;
        const char* type;
        int typeIndex; // -1: not a category any more
    } const cases[] = {
        {"TN", "Mar,2004", QDate(2004, 3, 1), "Bus", 3},
        {"KA", "2004", QDate(2004, 1, 1), "Tractor", -1},
        {"BH", "15/06/2010", QDate(2010, 6, 15), "2Wheeler", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // All cases use one database, so the rows of the case before have to go; otherwise its
        // first test would fill the fields.
        station.main().exec(u"DELETE FROM reading"_s);
        station.insertReading({{u"VehicleNo"_s, u"TN09AB1"_s},
                               {u"EngNo"_s, u"E9"_s},
                               {u"Chassisno"_s, u"C9"_s},
                               {u"kmscovered"_s, 1200},
                               {u"make"_s, u"ASHOK"_s},
                               {u"model"_s, u"DOST"_s},
                               {u"vehicletype"_s, QLatin1String(c.type)},
                               {u"YrReg"_s, QLatin1String(c.stored)},
                               {u"vehiclecolor"_s, u"RED"_s},
                               {u"TestedBy"_s, u"MANI"_s},
                               {u"BHAddress1"_s, u"MAIN ROAD"_s}});
        // A later test of the same vehicle with another engine number and make. E9 and ASHOK below
        // prove that the first record is the one used.
        station.insertReading(
            {{u"VehicleNo"_s, u"TN09AB1"_s}, {u"EngNo"_s, u"LATER"_s}, {u"make"_s, u"TATA"_s}});
        ctx.profile.StateCode = QString::fromLatin1(c.state);
        ASSERT_NE(reachEntryScreen(), nullptr);
        type(u"RAVI"_s);
        key(Qt::Key_Return);
        type(u"TN09AB1"_s);
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("TxtEno"));
        EXPECT_EQ(box("TxtEno")->text(), QStringLiteral("E9"));
        EXPECT_EQ(box("TxtChassisno")->text(), QStringLiteral("C9"));
        EXPECT_EQ(box("TxtKms")->text(), QStringLiteral("1200"));
        EXPECT_EQ(box("TxtMake")->text(), QStringLiteral("ASHOK"));
        EXPECT_EQ(box("TxtModel")->text(), QStringLiteral("DOST"));
        EXPECT_EQ(box("TxtColor")->text(), QStringLiteral("RED"));
        EXPECT_EQ(box("TxtTestedBy")->text(), QStringLiteral("MANI"));
        EXPECT_EQ(control<QDateEdit>("CbYr")->date(), c.picker);
        EXPECT_EQ(control<QDateEdit>("CbYr")->text(), QString::fromLatin1(c.stored));
        // Tractor is no entry of the type box, so the box ends up with no selection instead of a
        // wrong one.
        EXPECT_EQ(control<QComboBox>("CbType")->currentIndex(), c.typeIndex);
        // The address is filled in all three cases, although its frame is visible only for BH.
        EXPECT_EQ(box("Txtline1")->text(), QStringLiteral("MAIN ROAD"));
        EXPECT_EQ(control<QWidget>("FrameEngineType")->isVisible(),
                  QLatin1String(c.state) == QLatin1String("TN"));
        EXPECT_EQ(control<QWidget>("FrameAddress")->isVisible(),
                  QLatin1String(c.state) == QLatin1String("BH"));
        // Closes everything above the main screen, so that the next case can reach a new entry
        // screen from there.
        for (QWidget* s : frame.screens())
            if (s != welcome) frame.closeScreen(s);
    }
}

TEST_F(EntryFields, TheModelWantsAMakeAndTheTypeAModel) {
    ASSERT_NE(openEntry(), nullptr);
    toMake();
    EXPECT_EQ(box("TxtKms")->text(), QStringLiteral("0")); // the kilometres' placeholder
    // The make is still empty, so ENTER must not move on to the model.
    prompter.expectMessage(QStringLiteral("Select vehicle make"));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(focusName(), QStringLiteral("TxtMake"));
    type(u"TATA"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("TxtModel"));
    // The same rule one field further: an empty model holds the focus where it is.
    prompter.expectMessage(QStringLiteral("Select vehilce make"));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(focusName(), QStringLiteral("TxtModel"));
    // Without a vehicle type the year of registration sends the focus back.
    type(u"ACE"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("CbType"));
}

TEST_F(EntryFields, ThePickListFollowsTypingArrowsAndClicksAndANewMakeShowsNoModels) {
    for (const auto& [make, model] : std::vector<std::pair<const char*, const char*>>{
             {"ASHOK", "DOST"}, {"TATA", "ACE"}, {"TATA", "NANO"}, {"TATA'S", "X"}})
        station.main().exec(u"INSERT INTO master (Make, Model) VALUES (?, ?)"_s,
                            {QString::fromLatin1(make), QString::fromLatin1(model)});
    // TATA is in the table with two models but must be listed once. TATA'S comes with an
    // apostrophe, which a query put together from plain text would trip over. The rows go in
    // before the screen opens.
    ASSERT_NE(openEntry(), nullptr);
    toMake();
    auto* list = control<QListView>("List1");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(listEntries(), (QStringList{u"ASHOK"_s, u"TATA"_s, u"TATA'S"_s}));
    EXPECT_EQ(listSelection(), QStringLiteral("ASHOK"));
    // The selection follows the text typed so far, whatever its case: "t" finds TATA, the first
    // make beginning with it, and "tx" finds none, which clears the selection.
    type(u"t"_s);
    EXPECT_EQ(listSelection(), QStringLiteral("TATA"));
    type(u"x"_s);
    EXPECT_EQ(listSelection(), QString());
    key(Qt::Key_Down); // from nothing to the first entry, copied into the field
    EXPECT_EQ(box("TxtMake")->text(), QStringLiteral("ASHOK"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down); // stops at the last
    EXPECT_EQ(box("TxtMake")->text(), QStringLiteral("TATA'S"));
    key(Qt::Key_Up);
    EXPECT_EQ(box("TxtMake")->text(), QStringLiteral("TATA"));
    // visualRect() answers in coordinates of the viewport, so the click has to go to the viewport
    // and not to the list.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(box("TxtMake")->text(), QStringLiteral("ASHOK"));
    // A click in the list must leave the focus in the field, or the keys that follow would go to
    // the wrong widget.
    EXPECT_EQ(focusName(), QStringLiteral("TxtMake"));
    // One step down from ASHOK, which the click had chosen, is TATA.
    key(Qt::Key_Down);
    key(Qt::Key_Return); // the selection TATA, its models listed, the first chosen
    EXPECT_EQ(focusName(), QStringLiteral("TxtModel"));
    // Only the models of the chosen make are offered; DOST belongs to ASHOK and X to TATA'S.
    EXPECT_EQ(listEntries(), (QStringList{u"ACE"_s, u"NANO"_s}));
    EXPECT_EQ(listSelection(), QStringLiteral("ACE"));

    // A make the master does not know: no list match, and the model offers nothing.
    key(Qt::Key_Escape);
    box("TxtMake")->clear();
    type(u"ZETA"_s);
    EXPECT_EQ(listSelection(), QString());
    key(Qt::Key_Return);
    // An unknown make is accepted as typed; the list only offers, it does not restrict.
    EXPECT_EQ(box("TxtMake")->text(), QStringLiteral("ZETA"));
    EXPECT_EQ(focusName(), QStringLiteral("TxtModel"));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(EntryFields, AnEmptyColourGetsItsPlaceholderAtSaveAndAMissingStageStopsSave) {
    // Both colours are in the table from the start, so the list has one real colour to offer and
    // one placeholder to leave out.
    station.insertReading({{u"VehicleNo"_s, u"OLD1"_s}, {u"vehiclecolor"_s, u"BLUE"_s}});
    station.insertReading({{u"VehicleNo"_s, u"OLD2"_s}, {u"vehiclecolor"_s, u"*****"_s}});
    ASSERT_NE(openEntry(), nullptr);
    toMake();
    type(u"TATA"_s);
    key(Qt::Key_Return);
    type(u"ACE"_s);
    key(Qt::Key_Return);
    // Down picks a vehicle type; without one the year would send the focus back. The two ENTERs
    // then pass the type and the year.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("TxtColor"));
    EXPECT_EQ(listEntries(), QStringList{u"BLUE"_s}); // earlier colours without the placeholder
    // Pressing Save with the colour still empty fills the placeholder first and then checks the
    // fields.
    QTest::mouseClick(control<QPushButton>("CmdSave"), Qt::LeftButton);
    EXPECT_EQ(box("TxtColor")->text(), QStringLiteral("*****"));
    EXPECT_EQ(focusName(), QStringLiteral("CbBS")); // every field passed; the stage is missing
    // Still the two rows put in above, so nothing was saved.
    EXPECT_EQ(readingRows(), 2);
}

TEST_F(EntryFields, EarlierCustomersComeInOrderAPageAtATimeAndTheArrowsReachTheLast) {
    // 450 names, each tested more than once, listed page by page; empty names are no entries.
    for (int round = 0; round < 2; ++round)
        station.main().exec(
            u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 449) "
            "INSERT INTO reading (VehicleNo, Customername) "
            "SELECT 'V' || i, 'CUST ' || char(65 + (449 - i) / 26) || char(65 + (449 - i) % 26) "
            "FROM n"_s);
    station.insertReading({{u"VehicleNo"_s, u"E1"_s}, {u"Customername"_s, u""_s}});
    ASSERT_NE(openEntry(), nullptr);
    auto* list = control<QListView>("List1");
    // Closed over the boxes below until an arrow asks for it; typing does not open it.
    EXPECT_FALSE(list->isVisible());
    // Typing in the name leaves the list closed, unlike the make, whose list is open as soon as
    // the field is reached.
    type(u"R"_s);
    EXPECT_FALSE(list->isVisible());
    box("TxtCname")->clear();
    EXPECT_LT(list->model()->rowCount(), 450); // not all read at once
    EXPECT_EQ(listEntries().first(), QStringLiteral("CUST AA"));
    key(Qt::Key_Down);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("CUST AA"));
    // The first Down stood on entry 1, so 449 more reach the last of 450; the remaining 11 run
    // against the end and must change nothing.
    for (int i = 0; i < 460; ++i)
        key(Qt::Key_Down);
    // The letters come from 449 - i: for i = 0 that is 449 = 17 * 26 + 7, which gives R and H. The
    // rows were thus inserted from the last name to the first, and the order of the list is the
    // query's work.
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("CUST RH")); // the last stops the arrow
    EXPECT_EQ(list->model()->rowCount(), 450);
    // removeDuplicates() returns how many entries it took out, so 0 shows that no name was
    // repeated across pages, although each is in the table twice.
    EXPECT_EQ(listEntries().removeDuplicates(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("CUST RG"));
    key(Qt::Key_Return); // takes the selection
    EXPECT_EQ(focusName(), QStringLiteral("TxtVno"));
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("CUST RG"));
    EXPECT_FALSE(list->isVisible());
    key(Qt::Key_Escape); // back to the name: the list from its start again, closed
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(listSelection(), QString());
    key(Qt::Key_Down);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("CUST AA"));
}

TEST_F(EntryFields, ANameTypedOverAnEntryTheListPickedIsKept) {
    // In order of name RAMESH KUMAR comes first, so one Down picks him and two pick SITA DEVI.
    for (const char* name : {"RAMESH KUMAR", "SITA DEVI"})
        station.insertReading({{u"VehicleNo"_s, u"OLD"_s}, {u"Customername"_s, QLatin1String(name)}});
    ASSERT_NE(openEntry(), nullptr);
    // Down picks the first earlier customer into the box; the operator types another name over it.
    key(Qt::Key_Down);
    ASSERT_EQ(box("TxtCname")->text(), QStringLiteral("RAMESH KUMAR"));
    // Select all, so that the typing replaces the picked name. The new one shares its first
    // letters with RAMESH KUMAR, and ENTER must not turn it back into the entry.
    key(Qt::Key_A, Qt::ControlModifier);
    type(u"RAM PRASAD"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("TxtVno"));
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("RAM PRASAD"));
    // Shortened by a letter, it is still the operator's, not the entry it was cut from.
    key(Qt::Key_Escape);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(box("TxtCname")->text(), QStringLiteral("SITA DEVI"));
    // One letter less leaves a text that is still the beginning of a list entry, the case in which
    // a match by prefix would bring back SITA DEVI.
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("SITA DEV"));
    // A pick the operator leaves as it is is taken.
    key(Qt::Key_Escape);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(box("TxtCname")->text(), QStringLiteral("RAMESH KUMAR"));
}

TEST_F(EntryFields, WithTheOwnersMobileSaveStaysClearOfEveryCaptionAndField) {
    // The setting decides whether the mobile field is there, so it is set before the screen opens.
    ctx.settings.uniformCertificate = true;
    ASSERT_NE(openEntry(), nullptr);
    auto* save = control<QPushButton>("CmdSave");
    QWidget* frame1 = save->parentWidget();
    // Without this field the layout would be the roomier one, and the checks below would prove
    // nothing.
    ASSERT_TRUE(frame1->findChild<QLineEdit*>(QStringLiteral("TxtMobile")));
    // Only direct children are taken, because a geometry is relative to the parent and can be
    // compared only between siblings. Hidden ones are skipped, since they cover nothing on the
    // screen.
    for (QWidget* w : frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == save || !w->isVisible()) continue;
        const QLabel* caption = qobject_cast<QLabel*>(w);
        EXPECT_FALSE(w->geometry().intersects(save->geometry()))
            << (caption ? caption->text() : w->objectName()).toStdString();
    }
    // Staying clear of the others is not enough; the button must not reach over the edge of the
    // frame either.
    EXPECT_TRUE(frame1->contentsRect().contains(save->geometry()));
}

// Pasted text (and dropped text, which arrives the same way) keeps each field's rule, into the stored record.
TEST_F(EntryFields, PastedTextKeepsEachFieldsRuleIntoTheStoredRecord) {
    ASSERT_NE(openEntry(), nullptr);
    // Fills the screen with valid values first, so that the record can be saved whatever a single
    // case pastes.
    fillEntry();
    // This character lies beyond 16 bits and takes two QChars in a QString, so a filter working on
    // single QChars has to drop both halves.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* field;
        QString pasted;
        const char* column;
        Expected stored;
    };
    // Control characters and line breaks go in each field that gets them, while plain spaces stay,
    // as in "KA-01 AB/1". The name also loses its quote and semicolon. The vehicle number and the
    // make turn into capitals, but the colour keeps "white" as it was. The kilometres keep the
    // digits only and are stored as a number, so 12.0 is expected.
    const Case cases[] = {
        {"TxtCname", QStringLiteral("RAM';\x01\x07\x1b KUMAR"), "Customername", u"RAM KUMAR"_s},
        {"TxtVno", QStringLiteral("ka-01\n ab/1"), "VehicleNo", u"KA-01 AB/1"_s},
        {"TxtEno", QStringLiteral("E1\t2\n3"), "EngNo", u"E123"_s},
        {"TxtChassisno", QStringLiteral("C") + emoji + QStringLiteral("9\x7f"), "Chassisno", u"C9"_s},
        {"TxtKms", QStringLiteral("12ab"), "kmscovered", 12.0},
        {"TxtMake", QStringLiteral("tata\r\n motors"), "make", u"TATA MOTORS"_s},
        {"TxtColor", QStringLiteral("white\u2028"), "vehiclecolor", u"white"_s},
        {"TxtTestedBy", QStringLiteral("SURESH\x1f"), "TestedBy", u"SURESH"_s},
    };
    std::vector<std::pair<QString, Expected>> want;
    for (const Case& c : cases) {
        QApplication::clipboard()->setText(c.pasted);
        // With the whole text selected the paste replaces the value from fillEntry() instead of
        // adding to it.
        box(c.field)->selectAll();
        box(c.field)->paste();
        want.emplace_back(QString::fromLatin1(c.column), c.stored);
    }
    control<QPushButton>("CmdSave")->setFocus();
    // This message comes only after the fields have passed the check, so the pasted values were
    // accepted.
    prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
    key(Qt::Key_Return);
    expectStoredAndOver();
    // Compares the columns of the stored row, not the boxes, so a rule applied only to the display
    // would be found out.
    expectColumns(station.main().first(u"SELECT * FROM reading"_s), want);
}

TEST_F(EntryFields, EscOnTheCustomerNameAsksToQuitTheTest) {
    ASSERT_NE(openEntry(), nullptr);
    // Answered with no, the question leaves the entry screen where it was, and the same key can
    // ask again; answered with yes, it leads back to the main screen.
    prompter.expectQuestion(QStringLiteral("Do you want to quit the test"), false);
    key(Qt::Key_Escape);
    EXPECT_EQ(topName(), QStringLiteral("FrmEntry"));
    prompter.expectQuestion(QStringLiteral("Do you want to quit the test"), true);
    key(Qt::Key_Escape);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
    EXPECT_EQ(ctx.entryMode, EntryMode::NormalTest);
}

} // namespace
} // namespace fx::test
