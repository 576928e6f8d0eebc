// The state-code screen and the category grid, worked from the keyboard.
#include "MastersStation.h"

#include "masters/screens/MasterScreenNames.h"
#include "store/Upgrade.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

namespace fx::test {
namespace {

namespace names = masters::screens;

using StateCodes = MastersStation;

QStringList codes(db::Connection& c) {
    QStringList out;
    for (const db::Row& r : c.query("SELECT code FROM statecode ORDER BY code"))
        out << r.text(0);
    return out;
}

TEST_F(StateCodes, TypedCodeIsStoredInCapitalsOnceAndTheOnlyCodeCanBeDeleted) {
    station.main().exec("DELETE FROM statecode");
    open(names::kNewState, "CmdNewState");
    auto* text = child<QLineEdit>("Text1");
    auto* ok = child<QPushButton>("CmdOK");
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdNext")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdDel")->isEnabled());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ok->setFocus();
        enter(); // "Ne&w"
        EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
        ASSERT_TRUE(text->hasFocus());
        type(QStringLiteral("tn"));
        EXPECT_EQ(text->text(), QStringLiteral("TN"));
        if (round == 0) {
            prompter.expectMessage("New Code Added");
            enter();
            EXPECT_EQ(ok->text(), QStringLiteral("Ne&w"));
            EXPECT_FALSE(text->isEnabled());
            EXPECT_TRUE(ok->hasFocus());
            EXPECT_TRUE(child<QPushButton>("CmdNext")->isEnabled());
        } else {
            prompter.expectMessage("Code already exists");
            enter();
            EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
            EXPECT_TRUE(text->hasFocus());
        }
        ASSERT_TRUE(prompter.allConsumed());
    }
    EXPECT_EQ(codes(station.main()), QStringList{"TN"});

    QTest::mouseClick(child<QPushButton>("CmdNext"), Qt::LeftButton); // back to browsing: TN shown
    EXPECT_EQ(text->text(), QStringLiteral("TN"));
    prompter.expectQuestion("Do you want to delete the code?", true).expectMessage("Code deleted");
    QTest::mouseClick(child<QPushButton>("CmdDel"), Qt::LeftButton);
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_TRUE(codes(station.main()).isEmpty());
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>("CmdDel")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdNext")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CmdPrev")->isEnabled());
}

TEST_F(StateCodes, NextAndPrevStopAtTheEnds) {
    station.main().exec("DELETE FROM statecode");
    for (const char* c : {"KL", "DL", "WB"})
        station.main().exec("INSERT INTO statecode VALUES (?)", {QLatin1String(c)});
    open(names::kNewState);
    auto* text = child<QLineEdit>("Text1");
    EXPECT_EQ(text->text(), QStringLiteral("DL"));
    auto* next = child<QPushButton>("CmdNext");
    auto* prev = child<QPushButton>("CmdPrev");
    QStringList seen;
    for (QPushButton* b : {next, next, next, prev, prev, prev}) {
        QTest::mouseClick(b, Qt::LeftButton);
        seen << text->text();
    }
    EXPECT_EQ(seen, (QStringList{"KL", "WB", "WB", "KL", "DL", "DL"}));
    // A quote typed into a code is a value like any other.
    QTest::mouseClick(child<QPushButton>("CmdOK"), Qt::LeftButton);
    type(QStringLiteral("'x"));
    prompter.expectMessage("New Code Added");
    enter();
    EXPECT_EQ(codes(station.main()), (QStringList{"'X", "DL", "KL", "WB"}));
}

class Categories : public MastersStation {
protected:
    // Types into one cell of the grid as the operator does: F2, the text, ENTER.
    void edit(QTableView* grid, int row, int column, const QString& text) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(focused());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (text.isEmpty()) key(Qt::Key_Backspace);
        type(text);
        enter();
        QCoreApplication::processEvents(); // the grid takes the edit in a queued call
    }
    QList<QPair<QString, double>> rows() {
        QList<QPair<QString, double>> out;
        for (const db::Row& r : station.main().query("SELECT VType, Fee FROM vehicletype ORDER BY rowid"))
            out << qMakePair(r.text(0), r.value(1).toDouble());
        return out;
    }
};

TEST_F(Categories, GridEditsAndAddsRowsAndANamelessRowIsGoneAfterTheNextStart) {
    station.main().exec("DELETE FROM vehicletype");
    station.main().exec("INSERT INTO vehicletype VALUES ('LMV', 200), ('HMV', 300)");
    open(names::kVehicleType, "CmdFee");
    auto* grid = child<QTableView>("DataGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 3); // two rows and the empty one for a new category
    edit(grid, 0, 1, QStringLiteral("250"));
    edit(grid, 1, 1, QStringLiteral("abc")); // not a number: refused
    edit(grid, 2, 0, QStringLiteral("  BUS  "));
    edit(grid, 2, 1, QStringLiteral("400"));
    EXPECT_EQ(grid->model()->rowCount(), 4);
    edit(grid, 1, 0, QString());
    EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{"LMV", 250}, {"", 300}, {"BUS", 400}}));

    QTest::mouseClick(child<QPushButton>("CmdExit"), Qt::LeftButton);
    EXPECT_EQ(focusedName(), QStringLiteral("CmdFee"));
    RunStartupUpgrade(station.main(), prompter, ctx.profile);
    EXPECT_EQ(rows(), (QList<QPair<QString, double>>{{"LMV", 250}, {"BUS", 400}}));
}

TEST_F(Categories, ScreenCreatesAMissingTableEmpty) {
    ctx.mainDb->exec("DROP TABLE vehicletype");
    open(names::kVehicleType);
    EXPECT_TRUE(station.main().hasTable("vehicletype"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(child<QTableView>("DataGrid1")->model()->rowCount(), 1);
}

TEST_F(Categories, FullListTakesNoNewRowAndAFailedWriteIsShown) {
    station.main().exec("DELETE FROM vehicletype");
    for (int i = 0; i < 50; ++i)
        station.main().exec("INSERT INTO vehicletype VALUES (?, 10)", {QStringLiteral("C%1").arg(i)});
    open(names::kVehicleType);
    auto* grid = child<QTableView>("DataGrid1");
    edit(grid, 50, 0, QStringLiteral("LAST"));
    EXPECT_EQ(grid->model()->rowCount(), 51); // the 51st is stored, no empty row follows

    failWrites("vehicletype");
    prompter.allowMessages(true);
    edit(grid, 0, 0, QStringLiteral("NEW"));
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_TRUE(prompter.shown().back().text.contains("disk I/O error"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("C0"));
}

} // namespace
} // namespace fx::test
