// A station with the main frame, the main screen, test-pattern cameras and a scripted meter on virtual time,
// worked from the keyboard as the operator works a test.
#pragma once

#include "ColumnCheck.h"
#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "serial/FakePort.h"
#include "shell/MDIForm1.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QPointer>
#include <QStringList>
#include <vector>

#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace fx {
class FrmEntry;
class FrmWelcome;
} // namespace fx

namespace fx::test {

// "#" + text + terminator, and blocks of such telegrams.
QByteArray telegram(const QByteArray& text);
QByteArray block(const QByteArrayList& texts);
// Targets 027 °C, 0541 and 5481 rpm, PASS, averages 0.6 % and 0.01 1/m, trials 4, 2 and 1.
QByteArray exampleBlock();
// A one-trial block with the given verdict digit and average K in hundredths ("999" for aborted).
QByteArray verdictBlock(char ts, const QByteArray& avgKHundredths);

// Fills every entry field from the keyboard, into whatever has the focus, starting at the customer name
// (Bharat stage by index: 0 BSIII & before, 1 BSIV & above); ends with the focus on "Save".
void FillEntryFromKeyboard(int bsIndex = 0);

class TestRun : public ::testing::Test {
protected:
    TestRun();
    ~TestRun() override;

    // The meter answers every check, identifies itself and gives vehicle class 4.
    static void answerLikeTheMeter(serial::FakePort& port);

    // ENTER on the main screen, the meter answers and sends a block: the entry screen is up.
    FrmEntry* reachEntryScreen();
    void fillEntry(int bsIndex = 0) { FillEntryFromKeyboard(bsIndex); }
    // The entry screen has taken the block, stored it and, 200 ms later, handed over to the test-over screen.
    void expectStoredAndOver();
    // ENTER on "Save" with the prompts of a good run: the photo, then the meter's port; the exchange runs
    // until it waits for the block (or ends).
    void save();
    // Runs the virtual clock until the entry screen's exchange and receive handler wait for nothing.
    void settle(qint64 maxMs = 60000);
    // The meter sends bytes on the entry screen's port, and the screen has taken them.
    void deliver(const QByteArray& bytes);

    // Keys as the operator types them, into whatever has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void type(const QString& text);
    QWidget* focused() const;
    QString topName() const;
    template <class T = QWidget> T* control(const char* name) const {
        QWidget* top = frame.topScreen();
        return top ? top->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    serial::FakePort* lastPort() const { return ports.isEmpty() ? nullptr : ports.back().data(); }
    int readingRows();
    double customerValue(const char* column);

    TempStation station;
    VirtualClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
    ScriptedPrompter prompter;
    AppContext ctx{station.folder(), station.settings(), clock, prompter};
    MDIForm1 frame{clock};
    FrmWelcome* welcome = nullptr;
    QList<QPointer<serial::FakePort>> ports;
    QStringList opened; // screens the test run opened by name (the viewer, the fitness screen)
    std::vector<ViewerRequest> viewerRequests; // what the viewer was asked for each time it opened
    bool meterAnswers = true;
};

} // namespace fx::test
