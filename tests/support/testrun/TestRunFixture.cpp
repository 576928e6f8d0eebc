/*
 * Builds a whole station around a test and drives it by key presses and meter telegrams. The
 * constructor fills the database, loads the context from it, registers the screens and shows the
 * main one. A test then usually goes through reachEntryScreen(), fillEntry(), save() and
 * deliver(), with bytes passing through the FakePort that the context's port factory made last.
 * Screens, ports and helpers share one virtual clock, so waiting means advancing it, and the key
 * helpers depend on the frame being the active window.
 */
#include "TestRunFixture.h"

#include "meter/Telegrams.h"
#include "platform/camera/TestPatternCamera.h"
#include "shell/ScreenNames.h"
#include "shell/screens/FrmWelcome.h"
#include "store/RecordSeal.h"
#include "store/StationProfile.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/FrmTestOver.h"
#include "testing/screens/TestRunScreens.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx::test {

QByteArray telegram(const QByteArray& text) {
    return '#' + text + meter::kTerminator;
}

QByteArray block(const QByteArrayList& texts) {
    QByteArray out;
    for (const QByteArray& t : texts)
        out += telegram(t);
    return out;
}

QByteArray exampleBlock() {
    return block({"PT02705415481", "TS0", "TA006001", "TR040060010542547910067", "TR020060010542547410067",
                  "TR010090020541547445067"});
}

QByteArray verdictBlock(char ts, const QByteArray& avgKHundredths) {
    // The average must be three characters to keep TA as long as in exampleBlock(): '0' and "999"
    // give TS0 and TA060999.
    return block(
        {"PT02705415481", QByteArray("TS") + ts, "TA060" + avgKHundredths, "TR010600250541547445067"});
}

void FillEntryFromKeyboard(int bsIndex) {
    // The focus is looked up anew for each call, because Return moves it to the next field.
    auto type = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    type(u"RAVI KUMAR"_s);
    key(Qt::Key_Return);
    type(u"ka05mn1234"_s);
    key(Qt::Key_Return);
    type(u"E123"_s);
    key(Qt::Key_Return);
    type(u"C456"_s);
    key(Qt::Key_Return);
    type(u"45000"_s);
    key(Qt::Key_Return);
    type(u"TATA"_s);
    key(Qt::Key_Return);
    type(u"ACE"_s);
    key(Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down); // 4Wheeler
    key(Qt::Key_Return);
    key(Qt::Key_Return); // the year stays this year
    type(u"WHITE"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return); // the operator name came from the profile
    // Tamil Nadu's engine type and Bihar's address lines come before "Save".
    for (int i = 0; i < 3 && QApplication::focusWidget()->objectName() != QLatin1String("CmdSave"); ++i)
        key(Qt::Key_Return);
    // "Save" finds no Bharat stage and puts the focus on its box.
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("CbBS"));
    // One Down more than the index, since the box starts with nothing chosen: index 0 takes one
    // step, index 1 two.
    for (int i = 0; i <= bsIndex; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    // "Save" next, or first the owner's mobile number on a station printing the uniform certificate.
    const QString next = QApplication::focusWidget()->objectName();
    EXPECT_TRUE(next == QLatin1String("CmdSave") || next == QLatin1String("TxtMobile")) << next.toStdString();
}

TestRun::TestRun() {
    // The program gets a connection of its own, beside station.main(), which the fixture uses to
    // prepare and inspect the same database.
    ctx.mainDb = db::Connection::open(station.folder().mainDb(), station.settings().databasePassword);
    ctx.frame = &frame;
    ctx.settings.sealKey = seal::NewSealKey(); // as a created station has: every stored test is signed
    station.setCustomer(
        {{u"StateCode"_s, u"KA"_s}, {u"testcount"_s, 41}, {u"jobcount"_s, 17}, {u"CertFormat"_s, 0}});
    // FillEntryFromKeyboard() reaches 4Wheeler with three Downs, so a change to these rows must be
    // checked against that count.
    for (const auto& [name, fee] : std::vector<std::pair<const char*, int>>{
             {"2Wheeler", 50}, {"3Wheeler", 60}, {"4Wheeler", 100}, {"Bus", 150}})
        station.main().exec(u"INSERT INTO vehicletype VALUES (?, ?)"_s, {QString::fromLatin1(name), fee});
    station.main().exec(u"UPDATE fee SET Fee2W = 20, Fee3W = 30, Fee4W = 40, FeeBus = 60"_s);
    // The rows above are written before these loads, and the profile fields below are set after
    // them, so that loading cannot overwrite them.
    LoadStationProfile(*ctx.mainDb, ctx.profile);
    LoadFeeTotals(*ctx.mainDb, ctx.fees);
    ctx.profile.SerialPrefix = QStringLiteral("KA");
    ctx.profile.SerialDigits = 4;
    ctx.profile.TesterName = QStringLiteral("SURESH");
    ctx.cameras = std::make_unique<camera::TestPatternSystem>(clock);
    ctx.makeMeterPort = [this]() -> std::unique_ptr<serial::Port> {
        auto port = std::make_unique<serial::FakePort>(clock);
        // Read when the port is made: a test that wants a silent meter clears meterAnswers before
        // the screen asks for its port.
        if (meterAnswers) answerLikeTheMeter(*port);
        // The caller owns the port. The QPointer kept here turns null once the port is deleted, so
        // lastPort() can return null even when the list is not empty.
        ports << port.get();
        return port;
    };

    RegisterTestRunScreens(ctx, frame);
    // Plain widgets stand in for these two screens. Each opening is recorded in `opened`, and the
    // widget bears the screen's name, so topName() reports it.
    for (const char* name : {screens::kViewer, screens::kFitness}) {
        const QString n = QString::fromLatin1(name);
        const auto show = [this, n](QWidget* opener) {
            opened << n;
            auto* s = new QWidget;
            s->setObjectName(n);
            frame.push(s, opener);
        };
        // The viewer is opened with a request, which needs the typed registration; the request is
        // kept so that a test can examine it.
        if (n == QLatin1String(screens::kViewer))
            frame.registerScreen<ViewerRequest>(n, [this, show](const ViewerRequest& r, QWidget* opener) {
                viewerRequests.push_back(r);
                show(opener);
            });
        else
            frame.registerScreen(n, show);
    }
    frame.resize(1280, 900);
    frame.show();
    // Without an active window QApplication::focusWidget() is null, and the key helpers would have
    // nothing to type into.
    QApplication::setActiveWindow(&frame);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    welcome = new FrmWelcome(ctx);
    frame.push(welcome);
}

TestRun::~TestRun() {
    // Screens go before the context they point to.
    for (QWidget* s : frame.screens())
        frame.discard(s);
    // Carries out pending deleteLater() calls now, while the context and the frame still exist;
    // the members are destroyed only after this body.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRun::answerLikeTheMeter(serial::FakePort& port) {
    // By the defaults of reply(), each answer comes 20 ms of virtual time after its command, on
    // every try.
    port.reply("QCV", telegram("CV"))
        .reply("QCC", telegram("CC"))
        .reply("QMN", telegram("MN" + meter::kModelName))
        .reply("VT", telegram("VT4"));
}

FrmEntry* TestRun::reachEntryScreen() {
    const qsizetype before = ports.size();
    QTest::keyClick(welcome, Qt::Key_Return);
    EXPECT_EQ(topName(), QStringLiteral("Reading"));
    // Pressing Return must have made exactly one new port; otherwise there is no meter to play and
    // the caller gets null.
    if (ports.size() != before + 1) return nullptr;
    serial::FakePort* port = ports.back();
    // The meter answers the polling and is identified; then its block hands over.
    EXPECT_TRUE(clock.advanceUntil([port] { return port->count("QMN") > 0; }, 10000));
    // The wait above ends when QMN is written, but its reply is due 20 ms later and has to arrive
    // before the block does.
    clock.advance(500);
    port->deliver(exampleBlock());
    EXPECT_TRUE(clock.advanceUntil([this] { return topName() == QLatin1String("FrmEntry"); }, 5000));
    auto* entry = qobject_cast<FrmEntry*>(frame.topScreen());
    EXPECT_NE(entry, nullptr);
    return entry;
}

void TestRun::save() {
    // Both prompts are announced before the key press, because the key is handled inside
    // keyClick() and may raise them at once.
    prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
    prompter.expectMessage(QStringLiteral("Start the test in Fumetrix"));
    key(Qt::Key_Return);
    settle();
}

void TestRun::settle(qint64 maxMs) {
    clock.runUntil(
        [this] {
            // Another screen on top also ends the wait, as the entry screen may have handed over
            // already.
            auto* entry = qobject_cast<FrmEntry*>(frame.topScreen());
            return !entry || !entry->exchangeBusy();
        },
        maxMs);
}

void TestRun::deliver(const QByteArray& bytes) {
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_NE(lastPort(), nullptr);
    // With no delay given, the bytes are handed over before this call returns; settle() then runs
    // what they set off.
    lastPort()->deliver(bytes);
    settle();
}

void TestRun::expectStoredAndOver() {
    // Advances by just the closing delay, so the block must have been handled already, as it is
    // after deliver().
    clock.advance(FrmEntry::kCloseDelayMs);
    EXPECT_EQ(topName(), QStringLiteral("FrmTestOver"));
}

void TestRun::key(Qt::Key k, Qt::KeyboardModifiers mods) {
    QWidget* w = focused();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, k, mods);
}

void TestRun::type(const QString& text) {
    QWidget* w = focused();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w, text);
}

QWidget* TestRun::focused() const {
    return QApplication::focusWidget();
}

QString TestRun::topName() const {
    return frame.topScreen() ? frame.topScreen()->objectName() : QString();
}

int TestRun::readingRows() {
    // Counted over the fixture's connection, so rows written through ctx.mainDb show once they are
    // committed.
    return station.main().first(u"SELECT count(*) FROM reading"_s).value(0).toInt();
}

double TestRun::customerValue(const char* column) {
    // A column name cannot be bound as a parameter, so it is quoted as an identifier and put into
    // the text. Only numeric columns make sense here: text that is no number reads as 0.
    return station.main()
        .first(QStringLiteral("SELECT %1 FROM customer").arg(db::quoteIdent(QString::fromLatin1(column))))
        .value(0)
        .toDouble();
}

} // namespace fx::test
