// The state-code screen and the category grid, worked from the keyboard.
#include "MastersStation.h"

#include "masters/VehicleTypeModel.h"
#include "masters/screens/FrmMaster.h"
#include "shell/ScreenNames.h"
#include "store/Upgrade.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

namespace names = fx::screens;

using StateCodes = MastersStation;

// Reads the codes in sorted order, whatever order they were stored in, so the expected lists must
// be written sorted too: a code starting with a quote comes before the letters, as in 'X, DL, KL,
// WB.
QStringList codes(db::Connection& c) {
    QStringList out;
    for (const db::Row& r : c.query(u"SELECT code FROM statecode ORDER BY code"_s))
        out << r.text(0);
    return out;
}

TEST_F(StateCodes, TypedCodeIsStoredInCapitalsOnceAndTheOnlyCodeCanBeDeleted) {
    // The table is emptied before the screen opens, so the screen starts without a code to show:
    // the text box, Next and Delete must all be disabled.
    station.main().exec(u"DELETE FROM statecode"_s);
    open(names::kNewState, "CmdNewState");
    auto* text = child<QLineEdit>("Text1");
    auto* ok = child<QPushButton>("CmdOK");
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdNext")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdDel")->isEnabled());

    // Both rounds type the same "tn". The first stores TN and returns to browsing, which is where
    // the second has to start; the second meets the stored TN and must be refused.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ok->setFocus();
        enter(); // "Ne&w"
        EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
        ASSERT_TRUE(text->hasFocus());
        type(QStringLiteral("tn"));
        EXPECT_EQ(text->text(), QStringLiteral("TN"));
        // The expected message is queued before ENTER, because the screen asks the prompter while
        // the key press is still being handled.
        if (round == 0) {
            prompter.expectMessage(u"New Code Added"_s);
            enter();
            EXPECT_EQ(ok->text(), QStringLiteral("Ne&w"));
            EXPECT_FALSE(text->isEnabled());
            EXPECT_TRUE(ok->hasFocus());
            EXPECT_TRUE(child<QPushButton>("CmdNext")->isEnabled());
        } else {
            prompter.expectMessage(u"Code already exists"_s);
            enter();
            EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
            // After a refusal the entry stays open with the focus in the box, so the operator can
            // correct the code; after a success the box is disabled and the focus returns to the
            // button.
            EXPECT_TRUE(text->hasFocus());
        }
        ASSERT_TRUE(prompter.allConsumed());
    }
    EXPECT_EQ(codes(station.main()), QStringList{u"TN"_s});

    QTest::mouseClick(child<QPushButton>("CmdNext"), Qt::LeftButton); // back to browsing: TN shown
    EXPECT_EQ(text->text(), QStringLiteral("TN"));
    // The question is answered with Yes, and only then may the second message follow. With the
    // only code gone, the box is empty and the three buttons have nothing left to act on.
    prompter.expectQuestion(u"Do you want to delete the code?"_s, true).expectMessage(u"Code deleted"_s);
    QTest::mouseClick(child<QPushButton>("CmdDel"), Qt::LeftButton);
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_TRUE(codes(station.main()).isEmpty());
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>("CmdDel")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdNext")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdPrev")->isEnabled());
}

TEST_F(StateCodes, ACodeStoredInSmallLettersIsTheSameCode) {
    station.main().exec(u"DELETE FROM statecode"_s);
    // Written straight to the table, because a code typed on the screen would be turned into
    // capitals before it was stored.
    station.main().exec(u"INSERT INTO statecode (code) VALUES ('kl')"_s); // as the old program kept it
    open(names::kNewState, "CmdNewState");
    enter(); // "Ne&w"
    type(QStringLiteral("kl"));
    prompter.expectMessage(u"Code already exists"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    // The refusal must also leave the stored spelling alone: the row still reads "kl" and no "KL"
    // stands beside it.
    EXPECT_EQ(codes(station.main()), QStringList{u"kl"_s});
}

TEST_F(StateCodes, NextAndPrevStopAtTheEnds) {
    station.main().exec(u"DELETE FROM statecode"_s);
    // Stored as KL, DL, WB, while the screen is expected to start on DL, which shows that browsing
    // follows the code and not the order of storing.
    for (const char* c : {"KL", "DL", "WB"})
        station.main().exec(u"INSERT INTO statecode VALUES (?)"_s, {QLatin1String(c)});
    open(names::kNewState);
    auto* text = child<QLineEdit>("Text1");
    EXPECT_EQ(text->text(), QStringLiteral("DL"));
    auto* next = child<QPushButton>("CmdNext");
    auto* prev = child<QPushButton>("CmdPrev");
    QStringList seen;
    // From DL the three Next clicks give KL, WB and again WB; the three Prev clicks give KL, DL
    // and again DL. At either end a further click keeps the code shown and does not wrap round.
    for (QPushButton* b : {next, next, next, prev, prev, prev}) {
        QTest::mouseClick(b, Qt::LeftButton);
        seen << text->text();
    }
    EXPECT_EQ(seen, (QStringList{u"KL"_s, u"WB"_s, u"WB"_s, u"KL"_s, u"DL"_s, u"DL"_s}));
    // A quote typed into a code is a value like any other.
    QTest::mouseClick(child<QPushButton>("CmdOK"), Qt::LeftButton);
    type(QStringLiteral("'x"));
    prompter.expectMessage(u"New Code Added"_s);
    enter();
    EXPECT_EQ(codes(station.main()), (QStringList{u"'X"_s, u"DL"_s, u"KL"_s, u"WB"_s}));
}

// Works the category grid through its cell editor and compares the result with the table itself,
// so a change that reached only the model would not pass. Column 0 of the grid is the name and
// column 1 the fee. The row after the last stored one is empty and takes a new category.
class Categories : public MastersStation {
protected:
    // Types into one cell of the grid as the operator does: F2, the text, ENTER.
    void edit(QTableView* grid, int row, int column, const QString& text) {
        grid->setFocus();
        // The cell must be current before F2, since the key opens the editor on the grid's current
        // cell.
        grid->setCurrentIndex(grid->model()->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(focused());
        // Without an editor this returns from edit() only; the calling test goes on, already
        // marked as failed.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Typing replaces the selected text, but an empty text types nothing and would leave the
        // old value, so the selection is deleted with Backspace.
        if (text.isEmpty()) key(Qt::Key_Backspace);
        type(text);
        enter();
        QCoreApplication::processEvents(); // the grid takes the edit in a queued call
    }
    // Reads the table in rowid order, which here is the order of storing, so a renamed or cleared
    // row keeps its place in the expected list.
    QList<QPair<QString, double>> rows() {
        QList<QPair<QString, double>> out;
        for (const db::Row& r : station.main().query(u"SELECT VType, Fee FROM vehicletype ORDER BY rowid"_s))
            out << qMakePair(r.text(0), r.value(1).toDouble());
        return out;
    }
};

TEST_F(Categories, GridEditsAndAddsRowsAndANamelessRowIsGoneAfterTheNextStart) {
    station.main().exec(u"DELETE FROM vehicletype"_s);
    station.main().exec(u"INSERT INTO vehicletype VALUES ('LMV', 200), ('HMV', 300)"_s);
    open(names::kVehicleType, "CmdFee");
    auto* grid = child<QTableView>("DataGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 3); // two rows and the empty one for a new category
    // Row 0, column 1 is the fee of LMV, which goes from 200 to 250.
    edit(grid, 0, 1, QStringLiteral("250"));
    prompter.expectMessage(masters::VehicleTypeModel::kFeeRefused);
    edit(grid, 1, 1, QStringLiteral("abc")); // not a number: refused
    ASSERT_TRUE(prompter.allConsumed());
    // Row 2 is the empty row, so this stores a new category; the spaces around the name are
    // dropped. The fee follows as a second edit of the row that now exists.
    edit(grid, 2, 0, QStringLiteral("  BUS  "));
    edit(grid, 2, 1, QStringLiteral("400"));
    // Three stored rows and a fresh empty one, which appeared because the former empty row was
    // filled.
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // Clearing the name of HMV does not delete the row at once: it stays in the table with an
    // empty name and its fee of 300.
    edit(grid, 1, 0, QString());
    EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{u"LMV"_s, 250}, {u""_s, 300}, {u"BUS"_s, 400}}));

    QTest::mouseClick(child<QPushButton>("CmdExit"), Qt::LeftButton);
    EXPECT_EQ(focusedName(), QStringLiteral("CmdFee"));
    // Plays the next program start. This run, and not the closing of the screen, removes the row
    // without a name.
    RunStartupUpgrade(station.main(), prompter, ctx.profile);
    EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{u"LMV"_s, 250}, {u"BUS"_s, 400}}));
}

TEST_F(Categories, ScreenCreatesAMissingTableEmpty) {
    // Dropped before the screen opens, so opening has to create the table. The one row the grid
    // then shows is the empty row for a new category.
    ctx.mainDb->exec(u"DROP TABLE vehicletype"_s);
    open(names::kVehicleType);
    EXPECT_TRUE(station.main().hasTable(u"vehicletype"_s));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(child<QTableView>("DataGrid1")->model()->rowCount(), 1);
}

TEST_F(Categories, FullListTakesNoNewRowAndAFailedWriteIsShown) {
    station.main().exec(u"DELETE FROM vehicletype"_s);
    // The names C0 to C49 fill grid rows 0 to 49, so row 50, edited below, is the empty one.
    for (int i = 0; i < 50; ++i)
        station.main().exec(u"INSERT INTO vehicletype VALUES (?, 10)"_s, {QStringLiteral("C%1").arg(i)});
    open(names::kVehicleType);
    auto* grid = child<QTableView>("DataGrid1");
    edit(grid, 50, 0, QStringLiteral("LAST"));
    EXPECT_EQ(grid->model()->rowCount(), 51); // the 51st is stored, no empty row follows

    failWrites("vehicletype");
    // The exact wording of the error is not fixed here, so messages are let through and the last
    // one is searched for the database's own text.
    prompter.allowMessages(true);
    edit(grid, 0, 0, QStringLiteral("NEW"));
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_TRUE(prompter.shown().back().text.contains(u"disk I/O error"_s));
    // The cell must show C0 again: a name that could not be written may not stay in the grid as if
    // it were stored.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("C0"));
}

TEST_F(Categories, TheKeyboardMovesEditsAndLeavesTheGrid) {
    station.main().exec(u"DELETE FROM vehicletype"_s);
    station.main().exec(u"INSERT INTO vehicletype VALUES ('4Wheeler', 200), ('BUS', 300)"_s);
    open(names::kVehicleType, "CmdFee");
    auto* grid = child<QTableView>("DataGrid1");
    ASSERT_EQ(focused(), grid);
    auto at = [grid] { return std::pair{grid->currentIndex().row(), grid->currentIndex().column()}; };

    // An arrow moves to the next cell and opens nothing; the fee typed there replaces the fee.
    key(Qt::Key_Right);
    EXPECT_EQ(at(), (std::pair{0, 1}));
    EXPECT_EQ(focused(), grid);
    // This 1 and the 50 typed next make 150. Had the editor opened with the old 200 kept, or had
    // the first key been lost, the stored fee below would be another number.
    QTest::keyClick(grid, '1'); // the first key opens the cell and goes into it
    EXPECT_EQ(focusedName(), QStringLiteral("CellEditor"));
    type(QStringLiteral("50"));
    enter();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), grid);
    // Left goes from (0, 1) back to the name column and Down to the next row, which gives (1, 0),
    // the BUS cell used by the next step.
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    EXPECT_EQ(at(), (std::pair{1, 0}));
    EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{u"4Wheeler"_s, 150}, {u"BUS"_s, 300}}));

    // F2 opens the cell; ESC drops what was typed and leaves the screen open.
    key(Qt::Key_F2);
    type(QStringLiteral("X"));
    key(Qt::Key_Escape);
    EXPECT_EQ(focused(), grid);
    EXPECT_EQ(topName(), QStringLiteral("FrmVehicleType"));
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("BUS"));

    // Tab leaves the grid for "Exit" and Shift+Tab comes back; ESC on the grid leaves the screen.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("CmdExit"));
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), grid);
    key(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("CmdFee"));
    // The same rows as before F2, so the X dropped with ESC never reached the table.
    EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{u"4Wheeler"_s, 150}, {u"BUS"_s, 300}}));
}

TEST_F(Categories, AFeeIsWholeRupeesInRangeOrRefusedWithAMessage) {
    station.main().exec(u"DELETE FROM vehicletype"_s);
    station.main().exec(u"INSERT INTO vehicletype VALUES ('LMV', 200)"_s);
    open(names::kVehicleType);
    auto* grid = child<QTableView>("DataGrid1");
    // No number, far too large, negative, not whole, one above the limit, and empty. Each is
    // refused with the same message and leaves 200 in the table, so every round starts from the
    // same fee.
    for (const char* fee : {"abc", "9999999999", "-50", "12.5", "100001", ""}) {
        SCOPED_TRACE(fee);
        prompter.expectMessage(masters::VehicleTypeModel::kFeeRefused);
        edit(grid, 0, 1, QLatin1String(fee));
        ASSERT_TRUE(prompter.allConsumed());
        EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
        EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{u"LMV"_s, 200}}));
    }
    // Both ends of the range belong to it: 0 and 100000 are stored, while 100001 was refused
    // above. Spaces around the digits are dropped. No message is queued, because none is due.
    for (const auto& [fee, stored] :
         {std::pair{"0", 0}, std::pair{"100000", 100000}, std::pair{" 75 ", 75}}) {
        edit(grid, 0, 1, QLatin1String(fee));
        EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{u"LMV"_s, double(stored)}}));
    }
    // A fee put in outside the program is no fee a test can be charged.
    station.main().exec(u"UPDATE vehicletype SET Fee = 9999999999"_s);
    loadProfile();
    EXPECT_EQ(ctx.categories.entries[0].fee, 0);
}

TEST_F(Categories, AClearedNameHidesNoLaterCategory) {
    station.main().exec(u"DELETE FROM vehicletype"_s);
    station.main().exec(u"INSERT INTO vehicletype VALUES ('LMV', 100), ('HMV', 200), ('BUS', 300)"_s);
    open(names::kVehicleType, "CmdFee");
    // The first of the three names is cleared, so the row without a name lies ahead of both rows
    // that must still be found.
    edit(child<QTableView>("DataGrid1"), 0, 0, QString());
    QTest::mouseClick(child<QPushButton>("CmdExit"), Qt::LeftButton);
    settle();
    // The main screen reads the categories again when it comes back; the master offers all that have a name.
    loadProfile();
    // The nameless row takes no place in the list: HMV moves up to entry 0 and BUS, with its fee
    // of 300, to entry 1.
    EXPECT_EQ(ctx.categories.loaded, 2);
    EXPECT_EQ(ctx.categories.entries[0].name, QStringLiteral("HMV"));
    EXPECT_EQ(ctx.categories.entries[1].fee, 300);
    ctx.masterEditMode = MasterEditMode::Add;
    open(names::kMaster);
    auto* cat = child<QComboBox>("CmbCat");
    QStringList offered;
    for (int i = 0; i < cat->count(); ++i)
        offered << cat->itemText(i);
    EXPECT_EQ(offered, (QStringList{u"HMV"_s, u"BUS"_s}));
}

} // namespace
} // namespace fx::test
