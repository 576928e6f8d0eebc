#include "shell/screens/FrmBlack.h"

#include "data/DataEnvironment.h"
#include "platform/kiosk/Kiosk.h"
#include "shell/MDIForm1.h"
#include "shell/OsClass.h"
#include "shell/ScreenHelpers.h"
#include "shell/screens/FrmIniError.h"
#include "shell/screens/FrmWelcome.h"
#include "station/AppContext.h"
#include "store/Databases.h"
#include "store/RecordSeal.h"
#include "store/Upgrade.h"

#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcStartup, "fx.startup")

// The first start that keeps the station's chain signed from its beginning says so in the installation
// settings, where an edit made with the database key alone cannot take it back. Throws db::DbError.
void beginSigning(AppContext& c) {
    if (c.settings.sealSigningBegan || c.settings.sealKey.isEmpty()) return;
    const bool withArchive = QFileInfo::exists(c.folder.trashMainDb());
    if (withArchive)
        c.mainDb->attach(c.folder.trashMainDb(), QStringLiteral("arc"), c.settings.databasePassword);
    bool begun = false;
    try {
        begun = seal::BeginSigning(*c.mainDb, c.settings.sealKey,
                                   withArchive ? QStringLiteral("arc") : QString());
    } catch (const db::DbError&) {
        if (withArchive) c.mainDb->detach(QStringLiteral("arc"));
        throw;
    }
    if (withArchive) c.mainDb->detach(QStringLiteral("arc"));
    if (!begun) return;
    c.settings.sealSigningBegan = true;
    if (!c.settings.save(c.folder.iniPath())) c.settings.sealSigningBegan = false;
}

} // namespace

FrmBlack::FrmBlack(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmBlack"), parent) {
    setBackground(Qt::black);
    m_caption = MakeBoldLabel(this, QStringLiteral("Label1"), QStringLiteral("Initialising......"), 28);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    setEnabled(false); // nothing to type here while the start-up runs

    // The single-instance check ran before any window was shown (main); here the kiosk measures.
    ctx.osClass = OsClass(CurrentOsVersion());
    ctx.kiosk.on(ctx.osClass);

    m_timer = ctx.clock.createTimer();
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { runStartup(); });
    m_timer->start(500);
}

FrmBlack::~FrmBlack() = default;

void FrmBlack::runStartup() {
    AppContext& c = ctx();
    StationDatabases dbs = OpenDatabases(c.folder, c.settings.databasePassword);
    EnsureScreenMode();
    if (dbs.failed) {
        // Neither connection is kept: after a failed open nothing may write to either file.
        c.dbOpenFailed = true;
        c.mainDb.reset();
        c.imageDb.reset();
        auto* error = new FrmIniError(c);
        if (frame()) frame()->push(error, this);
        return;
    }
    c.dbOpenFailed = false;
    c.mainDb = std::move(dbs.main);
    c.imageDb = std::move(dbs.image);
    RunStartupUpgrade(*c.mainDb, c.prompter, c.profile);
    EnsureLookupIndexes(*c.imageDb, true);
    c.dataEnvironment = std::make_shared<data::DataEnvironment>(*c.mainDb);
    // The tests stored since the last start are checked against their seals; one that no longer verifies
    // was changed outside the program.
    int altered = 0;
    try {
        beginSigning(c);
    } catch (const db::DbError& e) {
        // A damaged archive: the next start tries again.
        qCWarning(lcStartup).noquote()
            << "signing could not begin, the next start tries again:" << e.message();
    }
    try {
        altered = seal::VerifyNewSeals(*c.mainDb, c.settings.sealKey, c.settings.sealSigningBegan);
    } catch (const db::DbError& e) {
        qCWarning(lcStartup).noquote()
            << "the seals of the tests stored since the last start could not be checked:" << e.message();
    }

    auto* welcome = new FrmWelcome(c);
    welcome->load();
    m_caption->clear();
    if (frame()) frame()->replace(this, welcome);
    welcome->startPromptCycle();
    if (altered > 0)
        c.prompter.message(
            QStringLiteral("%1 stored test(s) were changed outside the program: their records no "
                           "longer verify. fumetrix --verify lists them.")
                .arg(altered),
            PromptIcon::Warning);
}

} // namespace fx
