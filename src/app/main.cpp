// fumetrix [--station DIR] | --create-station DIR [--demo] | --import-legacy OLD_FOLDER DIR | --verify |
// --backup TARGET | --restore BACKUP DIR [--passphrase-file FILE] | --register-init URL |
// --register-report KIND PERIOD
#include "app/BackupCommand.h"
#include "app/CommandLine.h"
#include "app/DemoStation.h"
#include "app/LegacyImportCommand.h"
#include "app/RegisterCommand.h"
#include "app/RegisterScreens.h"
#include "app/SyncCommand.h"
#include "app/VerifyCommand.h"
#include "platform/clock/Clock.h"
#include "platform/files/OwnerOnly.h"
#include "platform/report/PageCheck.h"
#include "platform/ui/Fonts.h"
#include "shell/MDIForm1.h"
#include "shell/QtPrompter.h"
#include "shell/SingleInstance.h"
#include "shell/StationApplication.h"
#include "shell/screens/Startup.h"
#include "station/AppContext.h"
#include "store/RecordSeal.h"
#include "store/StationCreation.h"
#include "sync/BackgroundSync.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>

#include <cstdio>
#include <exception>

namespace {

int createStation(int argc, char** argv, const fx::CommandLine& cl) {
    // Making a station folder needs no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fumetrix"));
    try {
        if (cl.demo)
            fx::CreateDemoStation(cl.stationDir);
        else
            fx::createStation(cl.stationDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fumetrix: %s\n", e.what());
        return 1;
    }
    std::printf("station created in %s\n", qPrintable(cl.stationDir));
    return 0;
}

int importLegacy(int argc, char** argv, const fx::CommandLine& cl) {
    // Reading the old files and writing the new station needs no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fumetrix"));
    return fx::RunLegacyImport(cl.legacyDir, cl.stationDir, stdout, stderr);
}

} // namespace

int main(int argc, char** argv) {
    // Whatever the program writes (databases, photos, printed certificates, the lock file) is the station
    // owner's only.
    fx::files::RestrictNewFilesToOwner();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const fx::CommandLine cl = fx::CommandLine::parse(args);
    if (cl.action == fx::CommandLine::Invalid) {
        std::fprintf(stderr, "fumetrix: %s\n%s", qPrintable(cl.error), qPrintable(fx::CommandLine::usage()));
        return 2;
    }
    if (cl.action == fx::CommandLine::Create) return createStation(argc, argv, cl);
    if (cl.action == fx::CommandLine::ImportLegacy) return importLegacy(argc, argv, cl);
    if (cl.action == fx::CommandLine::Verify) {
        QCoreApplication app(argc, argv);
        return fx::RunVerify(cl.stationDir, stdout, stderr);
    }
    if (cl.action == fx::CommandLine::Sync) {
        QCoreApplication app(argc, argv);
        return fx::RunSync(cl.stationDir, stdout, stderr);
    }
    if (cl.action == fx::CommandLine::RegisterInit) {
        QCoreApplication app(argc, argv);
        return fx::RunRegisterInit(cl, stdout, stderr);
    }
    if (cl.action == fx::CommandLine::RegisterReport) {
        // The statements are laid out with the report fonts: a GUI application that never shows a window,
        // so it needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        fx::ui::useProgramFonts();
        return fx::RunRegisterReport(cl, stdout, stderr);
    }
    if (cl.action == fx::CommandLine::Backup) {
        QCoreApplication app(argc, argv);
        return fx::RunBackup(cl.stationDir, cl.target, stdout, stderr);
    }
    if (cl.action == fx::CommandLine::Restore) {
        QCoreApplication app(argc, argv);
        return fx::RunRestore(cl.target, cl.stationDir, cl.passphraseFile, stdout, stderr);
    }

    // Every event is delivered inside the guard: an error no step caught is shown and logged, and the
    // program goes on.
    fx::StationApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fumetrix"));
    QApplication::setOrganizationName(QStringLiteral("fumetrix"));
    // The button faces are set through the palette; Fusion draws them as set on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    fx::ui::useProgramFonts();

    const fx::StationFolder folder(cl.stationDir);
    fx::QtPrompter prompter(QString::fromLatin1(fx::kProgramTitle));
    // A second start on the same station ends before it shows anything; a lock that cannot be taken at all
    // ends the start too, with the reason.
    const fx::SingleInstance instance(folder.root());
    if (instance.anotherRunning()) return 0;
    if (instance.cannotLock()) {
        std::fprintf(stderr, "fumetrix: %s\n", qPrintable(instance.error()));
        prompter.message(instance.error(), fx::PromptIcon::Error);
        return 1;
    }

    fx::RealClock clock;
    fx::AppContext ctx(folder, fx::StationSettings::load(folder.iniPath()), clock, prompter);
    // A station restored without its keys would open with the wrong database key and make a new seal key:
    // it does not start until the keys are written in.
    if (ctx.settings.keysMissing) {
        const QString why = fx::KeysMissingMessage(folder);
        std::fprintf(stderr, "fumetrix: %s\n", qPrintable(why));
        prompter.message(why, fx::PromptIcon::Error);
        return 1;
    }
    // A station from before signing gets its key on its first start (owner-only, as the file is).
    if (ctx.settings.sealKey.isEmpty() && QFileInfo::exists(folder.iniPath())) {
        ctx.settings.sealKey = fx::seal::NewSealKey();
        if (!ctx.settings.save(folder.iniPath())) ctx.settings.sealKey.clear();
    }
    if (ctx.settings.pageCheck) fx::report::setPageCheckEnabled(true);
    // With a register set, every stored test goes there in the background; the first sync waits until the
    // start-up has settled. It ends after the frame (whose screens nudge it) and before the context.
    std::unique_ptr<fx::sync::BackgroundSync> registerSync;
    if (!ctx.settings.syncUrl.isEmpty()) {
        registerSync = std::make_unique<fx::sync::BackgroundSync>(folder, ctx.settings, clock);
        ctx.registerState.configured = true;
        registerSync->setOnChange([&ctx, &registerSync] { ctx.registerState = registerSync->state(); });
        ctx.testsChanged = [&registerSync] { registerSync->nudge(); };
        registerSync->start(20000);
    }
    fx::MDIForm1 frame(clock);
    prompter.setParent(&frame);
    fx::InstallStartup(ctx, frame);
    fx::RegisterScreens(ctx, frame);
    QObject::connect(&frame, &fx::MDIForm1::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    frame.start();
    return app.exec();
}
