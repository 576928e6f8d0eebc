// The vehicle master worked from the keyboard: the master menu, the editing screen and the service
// console's chooser, and what lands in table master.
#include "MastersStation.h"

#include "masters/screens/FrmMaster.h"
#include "shell/ScreenNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

namespace names = fx::screens;

// Works the editor and its choosers by keyboard and compares whole rows of table master
// afterwards. Prompts are queued before the key that causes them, and allConsumed() then shows
// that each of them came. A test sets the state first, since it decides which of the two category
// columns the editor reads and writes.
class VehicleMaster : public MastersStation {
protected:
    void SetUp() override {
        station.main().exec(u"DELETE FROM vehicletype"_s);
        // The order matters: the tests pick a category by counting Down keys, one for LMV and two
        // for HMV.
        for (const char* c : {"LMV", "HMV", "3WHEELER"})
            station.main().exec(u"INSERT INTO vehicletype (VType, Fee) VALUES (?, 100)"_s,
                                {QLatin1String(c)});
        station.main().exec(u"DELETE FROM master"_s);
    }
    // Writes the state code and loads the profile again, so that it takes effect. Call it before
    // opening the screens.
    void setState(const char* code) {
        station.setCustomer(u"StateCode"_s, QLatin1String(code));
        loadProfile();
    }
    // Returns all four columns in rowid order, so one comparison shows the changed value and also
    // that nothing else in the table moved.
    QList<QStringList> masterRows() {
        QList<QStringList> out;
        for (const db::Row& r :
             station.main().query(u"SELECT Make, Model, Category, DelCat FROM master ORDER BY rowid"_s))
            out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3)};
        return out;
    }
    // Stores the values exactly as given, past the editor, whose boxes would drop quotes and turn
    // small letters into capitals.
    void addRow(const QString& make, const QString& model, const QString& cat, const QString& del) {
        station.main().exec(u"INSERT INTO master VALUES (?, ?, ?, ?)"_s, {make, model, cat, del});
    }
    // Add from the master menu: make and model typed, the category picked with the arrow keys.
    void typeNewRow(const QString& make, const QString& model, int categoryDowns) {
        EXPECT_EQ(focusedName(), QStringLiteral("TxtVmake"));
        type(make);
        enter();
        EXPECT_EQ(focusedName(), QStringLiteral("TxtVmodel"));
        type(model);
        enter();
        EXPECT_EQ(focusedName(), QStringLiteral("CmbCat"));
        for (int i = 0; i < categoryDowns; ++i)
            key(Qt::Key_Down);
        enter();
        EXPECT_EQ(focusedName(), QStringLiteral("CmdOk"));
    }
    // Modify or Delete from the master menu: the make and model chosen in the drop-downs, then "Ok".
    void choose(const char* modeButton, const QString& make, const QString& model) {
        open(names::kMasterMenu, "CmdMaster");
        QTest::mouseClick(child<QPushButton>(modeButton), Qt::LeftButton);
        auto* makes = child<QComboBox>("CmbMake");
        ASSERT_TRUE(makes->hasFocus());
        // findText gives -1 for a make that is not in the list; the check in the next line then
        // names it.
        makes->setCurrentIndex(makes->findText(make));
        ASSERT_GE(makes->currentIndex(), 0) << make.toStdString();
        // The make must be confirmed first, because the model list is filled for the chosen make.
        enter();
        auto* models = child<QComboBox>("CmbModel");
        ASSERT_TRUE(models->hasFocus());
        models->setCurrentIndex(models->findText(model));
        ASSERT_GE(models->currentIndex(), 0) << model.toStdString();
        enter();
        ASSERT_EQ(focusedName(), QStringLiteral("CmdOk"));
        enter();
        ASSERT_EQ(topName(), QStringLiteral("FrmMaster"));
    }
};

TEST_F(VehicleMaster, AddedRowKeepsTheCategoryInTheStationsColumn) {
    struct Case {
        const char* state;
        QStringList row;
    };
    // The same picked HMV lands in different columns. For KL it goes to Category and DelCat gets
    // CAR; for DL it goes to DelCat and Category gets 4WHEELER.
    const Case cases[] = {
        {"KL", {u"TATA"_s, u"ACE"_s, u"HMV"_s, u"CAR"_s}},
        {"DL", {u"TATA"_s, u"ACE"_s, u"4WHEELER"_s, u"HMV"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        station.main().exec(u"DELETE FROM master"_s);
        setState(c.state);
        open(names::kMasterMenu, "CmdMaster");
        QTest::mouseClick(child<QPushButton>("CmdAdd"), Qt::LeftButton);
        ASSERT_EQ(topName(), QStringLiteral("FrmMaster"));
        // Nothing is typed yet, so there is nothing that Ok could store.
        EXPECT_FALSE(child<QPushButton>("CmdOk")->isEnabled());
        // Capitals; a quote or a dash never reaches the box.
        typeNewRow(QStringLiteral("ta'-ta"), QStringLiteral("ace"), 2);
        // Three prompts in this order. Yes to the first stores the row; No to the last closes the
        // editor and gives the focus back to the menu's Add button.
        prompter.expectQuestion(u"Do you want to add?"_s, true)
            .expectMessage(u"Data stored"_s)
            .expectQuestion(u"Do you want to add one more data?"_s, false);
        enter();
        ASSERT_TRUE(prompter.allConsumed());
        EXPECT_EQ(masterRows(), QList<QStringList>{c.row});
        EXPECT_EQ(topName(), QStringLiteral("FrmMasterOption"));
        EXPECT_EQ(focusedName(), QStringLiteral("CmdAdd"));
        QTest::mouseClick(child<QPushButton>("CmdExit"), Qt::LeftButton);
        EXPECT_EQ(focusedName(), QStringLiteral("CmdMaster"));
    }
}

TEST_F(VehicleMaster, ExistingMakeAndModelIsRefusedAndOneMoreStartsEmpty) {
    setState("KL");
    addRow(u"HONDA"_s, u"CITY"_s, u"LMV"_s, u"CAR"_s);
    open(names::kMasterMenu, "CmdMaster");
    QTest::mouseClick(child<QPushButton>("CmdAdd"), Qt::LeftButton);
    // The pick list under the make box offers the stored makes.
    auto* list = child<QListWidget>("List1");
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("HONDA"));
    // Typed in small letters, but the box holds HONDA and CITY, which match the stored row. The
    // category plays no part in the refusal.
    typeNewRow(QStringLiteral("honda"), QStringLiteral("city"), 1);
    prompter.expectQuestion(u"Do you want to add?"_s, true).expectMessage(u"Data already exits"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Information);
    EXPECT_EQ(masterRows().size(), 1);
    // The refusal leaves the editor open with what was typed, which the next step relies on: only
    // the model is changed.
    EXPECT_EQ(topName(), QStringLiteral("FrmMaster"));

    // Another model of the same make goes in; "one more" clears the boxes for the next.
    auto* model = child<QLineEdit>("TxtVmodel");
    model->setFocus();
    model->selectAll();
    type(QStringLiteral("jazz"));
    // The first ENTER goes from the model to the category, which still holds the earlier choice,
    // and the second from there to Ok.
    enter();
    enter();
    prompter.expectQuestion(u"Do you want to add?"_s, true)
        .expectMessage(u"Data stored"_s)
        .expectQuestion(u"Do you want to add one more data?"_s, true);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(masterRows().size(), 2);
    EXPECT_TRUE(child<QLineEdit>("TxtVmake")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("TxtVmodel")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>("CmdOk")->isEnabled());
    EXPECT_EQ(focusedName(), QStringLiteral("TxtVmake"));
}

TEST_F(VehicleMaster, ModelBeforeMakeIsRefusedOnBothScreens) {
    setState("KL");
    addRow(u"HONDA"_s, u"CITY"_s, u"LMV"_s, u"CAR"_s);
    open(names::kMasterMenu, "CmdMaster");
    QTest::mouseClick(child<QPushButton>("CmdMod"), Qt::LeftButton);
    prompter.expectMessage(u"Select vehicle make"_s);
    // Moving the focus is enough to cause the refusal, so the message is queued first. The focus
    // is then sent back to the make, and the model list stays empty.
    child<QComboBox>("CmbModel")->setFocus();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(focusedName(), QStringLiteral("CmbMake"));
    EXPECT_EQ(child<QComboBox>("CmbModel")->count(), 0);
    QTest::mouseClick(child<QPushButton>("CmdCancel"), Qt::LeftButton);
    EXPECT_EQ(focusedName(), QStringLiteral("CmdMod"));

    QTest::mouseClick(child<QPushButton>("CmdAdd"), Qt::LeftButton);
    prompter.expectMessage(u"Enter vehicle make"_s);
    enter(); // ENTER in the empty make box
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    EXPECT_EQ(focusedName(), QStringLiteral("TxtVmake"));
}

TEST_F(VehicleMaster, ModifyWritesOnlyAChangedCategory) {
    setState("DL");
    // Two models of one make, so that an update matching by make alone would show in the AMAZE
    // row.
    addRow(u"HONDA"_s, u"CITY"_s, u"4WHEELER"_s, u"LMV"_s);
    addRow(u"HONDA"_s, u"AMAZE"_s, u"4WHEELER"_s, u"LMV"_s);
    choose("CmdMod", u"HONDA"_s, u"CITY"_s);
    EXPECT_FALSE(child<QLineEdit>("TxtVmake")->isEnabled());
    EXPECT_EQ(child<QComboBox>("CmbCat")->currentText(), QStringLiteral("LMV")); // from DelCat on DL
    // Unchanged: no question, nothing written, back to the menu's make.
    ASSERT_EQ(focusedName(), QStringLiteral("CmbCat"));
    // The first ENTER moves from the category to Ok and the second presses it. No prompt was
    // queued, and none may have been shown.
    enter();
    enter();
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(topName(), QStringLiteral("FrmMasterOption"));
    EXPECT_EQ(focusedName(), QStringLiteral("CmbMake"));

    settle();
    child<QPushButton>("CmdCancel")->click();
    choose("CmdMod", u"HONDA"_s, u"CITY"_s);
    key(Qt::Key_Down); // LMV -> HMV
    enter();
    prompter.expectQuestion(u"Do you want to modify?"_s, true).expectMessage(u"Data changed"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    // Only DelCat of CITY went from LMV to HMV. Category, which a DL station does not edit, still
    // holds 4WHEELER, and AMAZE is untouched.
    EXPECT_EQ(masterRows(), (QList<QStringList>{{u"HONDA"_s, u"CITY"_s, u"4WHEELER"_s, u"HMV"_s},
                                                {u"HONDA"_s, u"AMAZE"_s, u"4WHEELER"_s, u"LMV"_s}}));
}

TEST_F(VehicleMaster, MakesWithQuotesMatchExactlyAndDeleteReloadsTheMenu) {
    setState("KL");
    // Stored by an older program or an import: quotes the boxes would never take.
    addRow(u"O'NEIL"_s, u"X' OR '1'='1"_s, u"LMV"_s, u"CAR"_s);
    addRow(u"O'NEIL"_s, u"X"_s, u"LMV"_s, u"CAR"_s);
    addRow(u"ONEIL"_s, u"X"_s, u"LMV"_s, u"CAR"_s);
    // The quotes in this model would change the meaning of a statement put together from text. The
    // other two rows are near matches, one with the same make and one with the make without its
    // quote; both must remain after the delete.
    choose("CmdDel", u"O'NEIL"_s, u"X' OR '1'='1"_s);
    EXPECT_FALSE(child<QComboBox>("CmbCat")->isEnabled());
    prompter.expectQuestion(u"Do you want to delete?"_s, false);
    enter();
    EXPECT_EQ(topName(), QStringLiteral("FrmMaster")); // No keeps the screen
    prompter.expectQuestion(u"Do you want to delete?"_s, true).expectMessage(u"Data deleted"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(masterRows(), (QList<QStringList>{{u"O'NEIL"_s, u"X"_s, u"LMV"_s, u"CAR"_s},
                                                {u"ONEIL"_s, u"X"_s, u"LMV"_s, u"CAR"_s}}));
    EXPECT_EQ(topName(), QStringLiteral("FrmMasterOption"));
    EXPECT_EQ(focusedName(), QStringLiteral("CmbMake"));
    EXPECT_FALSE(child<QPushButton>("CmdOk")->isEnabled());
    auto* makes = child<QComboBox>("CmbMake");
    // After the delete the chooser starts afresh: no make is selected, Ok is disabled, and the
    // list has been read again. O'NEIL is still offered, because its model X remains, so there are
    // two makes.
    EXPECT_EQ(makes->currentIndex(), -1);
    EXPECT_EQ(makes->count(), 2);

    settle();
    makes->setCurrentIndex(makes->findText(u"O'NEIL"_s));
    enter();
    // Only X is left under O'NEIL; the deleted model is not offered any more.
    EXPECT_EQ(child<QComboBox>("CmbModel")->count(), 1);
}

TEST_F(VehicleMaster, ServiceConsoleChooserHandsTheRowToTheEditorAndGetsItsButtonBack) {
    setState("KL");
    ctx.serviceMode = ServiceMode::ServiceConsole;
    addRow(u"BAJAJ"_s, u"RE"_s, u"3WHEELER"_s, u"CAR"_s);
    // The console's Modify and Delete open the same chooser; the editor works in the mode of the button.
    for (const auto& [button, deleting] : {std::pair{"CmdModify", false}, std::pair{"CmdDelete", true}}) {
        SCOPED_TRACE(button);
        open(names::kService1, button);
        EXPECT_FALSE(opener->isEnabled());
        auto* make = child<QComboBox>("CmbMake");
        enter(); // nothing chosen: the focus stays
        EXPECT_EQ(focused(), make);
        // The make has a single model, so ENTER moves on to the model list with RE already
        // selected there.
        make->setCurrentIndex(0);
        enter();
        EXPECT_EQ(focusedName(), QStringLiteral("CmbModel"));
        EXPECT_EQ(child<QComboBox>("CmbModel")->currentText(), QStringLiteral("RE"));
        enter();
        ASSERT_EQ(focusedName(), QStringLiteral("CmdNext"));
        enter();
        ASSERT_EQ(topName(), QStringLiteral("FrmMaster"));
        EXPECT_EQ(child<QLineEdit>("TxtVmodel")->text(), QStringLiteral("RE"));
        EXPECT_EQ(child<QComboBox>("CmbCat")->isEnabled(), !deleting);
        // The editor has followed the chooser, but the console's button stays disabled through
        // both screens. It is enabled and focused again only when the editor is left.
        EXPECT_FALSE(opener->isEnabled());
        QTest::mouseClick(child<QPushButton>("CmdCnl"), Qt::LeftButton);
        EXPECT_TRUE(opener->isEnabled());
        EXPECT_EQ(focusedName(), QLatin1String(button));
        settle();
    }
    // The console's Add opens the editor by name for a new row.
    ctx.masterEditMode = MasterEditMode::Delete;
    open(names::kMaster, "CmdAdd");
    EXPECT_TRUE(child<QLineEdit>("TxtVmake")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdOk")->isEnabled());
}

TEST_F(VehicleMaster, DatabaseErrorIsShownInsteadOfDataStored) {
    setState("KL");
    // From here on writes to table master fail, so the question can still be answered with Yes and
    // the error comes at the storing itself.
    failWrites("master");
    open(names::kMaster);
    typeNewRow(QStringLiteral("eicher"), QStringLiteral("pro"), 1);
    prompter.expectQuestion(u"Do you want to add?"_s, true);
    // The question is matched exactly, but the error text is not, so further messages are allowed
    // and the last one is searched for the database's words.
    prompter.allowMessages(true);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_TRUE(prompter.shown().back().text.contains(u"disk I/O error"_s));
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    // The success message must not appear before or beside the error, the table must stay empty,
    // and the editor must stay open with the row.
    EXPECT_FALSE(prompter.shownTexts().contains(u"Data stored"_s));
    EXPECT_TRUE(masterRows().isEmpty());
    EXPECT_EQ(topName(), QStringLiteral("FrmMaster"));
}

TEST_F(VehicleMaster, RowWithoutMakeModelOrCategoryIsRefused) {
    setState("KL");
    struct Case {
        const char* clear; // the box emptied after the row was typed
        const char* message;
    };
    const Case cases[] = {
        {"TxtVmake", "Enter vehicle make"},
        {"TxtVmodel", "Enter vehicle model"},
        {"CmbCat", "Select vehicle category"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        open(names::kMaster);
        // The row is typed in full first and one field emptied afterwards, so in each round
        // exactly one value is missing and the message can be tied to it.
        typeNewRow(QStringLiteral("tata"), QStringLiteral("ace"), 1);
        if (QLatin1String(c.clear) == QLatin1String("CmbCat")) {
            // Index -1 clears the selection of the drop-down, which has no text to delete with
            // Backspace.
            child<QComboBox>("CmbCat")->setCurrentIndex(-1);
        } else {
            auto* box = child<QLineEdit>(c.clear);
            box->setFocus();
            box->selectAll();
            key(Qt::Key_Backspace);
        }
        // Alt+O presses "&Ok" a moment later; no question comes before the refusal.
        prompter.expectMessage(QLatin1String(c.message));
        // The access key works from any box, so the focus need not pass through the other fields
        // on its way to Ok. The check that follows waits, since the press is not finished when
        // keyClick returns.
        QTest::keyClick(focused(), Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.allConsumed(); }));
        EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
        // The refusal puts the focus on the field that is missing, so the operator can fill it at
        // once.
        EXPECT_EQ(focusedName(), QLatin1String(c.clear));
        EXPECT_TRUE(masterRows().isEmpty());
        QTest::mouseClick(child<QPushButton>("CmdCnl"), Qt::LeftButton);
        settle();
    }
}

TEST_F(VehicleMaster, MakesAndModelsCompareWithoutCase) {
    setState("KL");
    // Stored in small letters by the old program; the boxes type capitals.
    addRow(u"tata"_s, u"safari"_s, u"LMV"_s, u"CAR"_s);
    addRow(u"Tata"_s, u"Nano"_s, u"LMV"_s, u"CAR"_s);
    open(names::kMaster);
    typeNewRow(QStringLiteral("TATA"), QStringLiteral("SAFARI"), 1);
    prompter.expectQuestion(u"Do you want to add?"_s, true).expectMessage(u"Data already exits"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(masterRows().size(), 2);
    QTest::mouseClick(child<QPushButton>("CmdCnl"), Qt::LeftButton);
    settle();

    // One make in the chooser, both models under it, and the chosen row is found for Modify.
    open(names::kMasterMenu, "CmdMaster");
    QTest::mouseClick(child<QPushButton>("CmdMod"), Qt::LeftButton);
    auto* makes = child<QComboBox>("CmbMake");
    ASSERT_EQ(makes->count(), 1);
    EXPECT_EQ(makes->itemText(0), QStringLiteral("tata")); // as it was stored first
    makes->setCurrentIndex(0);
    enter();
    auto* models = child<QComboBox>("CmbModel");
    // Both models are listed under the spelling "tata", although Nano was stored with "Tata".
    ASSERT_EQ(models->count(), 2);
    models->setCurrentIndex(models->findText(u"safari"_s));
    // The first ENTER confirms the model and moves to Ok; the second presses it and opens the
    // editor.
    enter();
    enter();
    ASSERT_EQ(topName(), QStringLiteral("FrmMaster"));
    EXPECT_EQ(child<QComboBox>("CmbCat")->currentText(), QStringLiteral("LMV"));
    key(Qt::Key_Down);
    enter();
    prompter.expectQuestion(u"Do you want to modify?"_s, true).expectMessage(u"Data changed"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    // Only the category of safari changed, from LMV to HMV. The makes and models keep the spelling
    // they were stored in, and the Nano row is not touched although its make compares equal.
    EXPECT_EQ(masterRows(), (QList<QStringList>{{u"tata"_s, u"safari"_s, u"HMV"_s, u"CAR"_s},
                                                {u"Tata"_s, u"Nano"_s, u"LMV"_s, u"CAR"_s}}));
}

} // namespace
} // namespace fx::test
