// A station in the main frame for the masters screens: temp station, scripted prompter, virtual clock, the
// masters screens registered, and an opener screen whose buttons get the focus back.
#pragma once

#include "ScriptedPrompter.h"
#include "TempStation.h"

#include "data/DataEnvironment.h"
#include "masters/screens/RegisterMasterScreens.h"
#include "shell/MDIForm1.h"
#include "station/AppContext.h"
#include "store/StationProfile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace fx::test {

class MastersStation : public ::testing::Test {
protected:
    MastersStation() : ctx(station.folder(), station.settings(), clock, prompter), frame(clock) {
        ctx.mainDb = db::Connection::open(station.folder().mainDb(), station.settings().databasePassword);
        ctx.dataEnvironment = std::make_shared<data::DataEnvironment>(*ctx.mainDb);
        ctx.frame = &frame;
        RegisterMasterScreens(ctx, frame);
        frame.resize(1024, 768);
        frame.show();
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        opener = new QWidget;
        opener->setObjectName(QStringLiteral("Opener"));
        frame.push(opener);
    }
    ~MastersStation() override {
        ctx.dataEnvironment.reset();
        ctx.frame = nullptr;
    }

    // Loads the profile and categories as the main screen does.
    void loadProfile() {
        LoadStationProfile(*ctx.mainDb, ctx.profile);
        LoadVehicleCategories(*ctx.mainDb, ctx.categories);
    }
    // A button on the opener, focused, as the menu's button that opens a screen.
    QPushButton* openerButton(const char* name) {
        auto* b = opener->findChild<QPushButton*>(QLatin1String(name));
        if (!b) {
            b = new QPushButton(QLatin1String(name), opener);
            b->setObjectName(QLatin1String(name));
            b->show();
        }
        b->setFocus();
        return b;
    }
    // Opens a registered screen from the opener's button and returns the top screen.
    QWidget* open(const char* name, const char* button = "CmdOpen") {
        openerButton(button);
        EXPECT_TRUE(frame.openScreen(QLatin1String(name), opener)) << name;
        return frame.topScreen();
    }
    template <class T> T* child(const char* name) const {
        QWidget* top = frame.topScreen();
        T* c = top ? top->findChild<T*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    QString topName() const { return frame.topScreen() ? frame.topScreen()->objectName() : QString(); }
    // Keys go where the keyboard is.
    void key(int k) { QTest::keyClick(focused(), Qt::Key(k)); }
    void type(const QString& text) { QTest::keyClicks(focused(), text); }
    void enter() { key(Qt::Key_Return); }
    // Runs the deferred deletions of closed screens.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QVariant customer(const QString& column) {
        return station.main()
            .first(QStringLiteral("SELECT %1 FROM customer").arg(db::quoteIdent(column)))
            .value(0);
    }
    QVariant customerAt(int pos) {
        return station.main().first(QStringLiteral("SELECT * FROM customer")).value(pos);
    }
    // Every write to the table fails from now on, as a full disk or a locked file would make it.
    void failWrites(const char* table) {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            station.main().exec(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT "
                                               "RAISE(ABORT, 'disk I/O error'); END")
                                    .arg(QLatin1String(table), QLatin1String(op)));
    }

    TempStation station;
    VirtualClock clock{QDateTime(QDate(2024, 1, 31), QTime(9, 0))};
    ScriptedPrompter prompter;
    AppContext ctx;
    MDIForm1 frame;
    QWidget* opener = nullptr;
};

} // namespace fx::test
