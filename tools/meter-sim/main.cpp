// meter-sim: a smoke meter on a pseudo-terminal (or a given device) for tests, demos and training.
// It answers the station's commands, sends result blocks on a key, on a schedule or after
// identification, runs the calibration exchange, and can misbehave on purpose.
#include "Line.h"
#include "MeterModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace fx::sim;

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

void say(const QString& text) {
    std::fprintf(stdout, "meter-sim: %s\n", qPrintable(text));
    std::fflush(stdout);
}

QString printable(const QByteArray& b) {
    QString s = QString::fromLatin1(b);
    s.replace(QChar(26), QStringLiteral("<26>"));
    return s;
}

QList<int> intList(const QString& text) {
    QList<int> out;
    for (const QString& p : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << p.trimmed().toInt();
    return out;
}

// Keys are read only when stdin belongs to us: a pipe, or the terminal we run in the foreground of.
bool keysAvailable() {
    if (!isatty(STDIN_FILENO)) return true;
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("meter-sim"));

    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral(
        "Smoke meter simulator. Keys on stdin: r result block, a aborted test, c calibration, q quit."));
    cl.addHelpOption();
    const QCommandLineOption link("link", "Create a symbolic link to the pseudo-terminal at PATH.", "PATH");
    const QCommandLineOption device("device", "Open this device instead of creating a pseudo-terminal.",
                                    "PATH");
    const QCommandLineOption baud("baud", "Baud rate on a device (default 9600).", "N", "9600");
    const QCommandLineOption model("model", "Model name answered to QMN (default FUMETRIXSM).", "NAME",
                                   "FUMETRIXSM");
    const QCommandLineOption answerFrom("answer-from", "Answer QCV, QCC and QMN only from the N-th try.", "N",
                                        "1");
    const QCommandLineOption vclass("vehicle-class", "Class digit answered to VT (default 4).", "D", "4");
    const QCommandLineOption shortVt("short-vt", "Answer VT with 3 characters only.");
    const QCommandLineOption autoResult("auto-result", "Send a result block S seconds after identification.",
                                        "S");
    const QCommandLineOption schedule("schedule", "Send result blocks at these seconds after start.",
                                      "S,S,...");
    const QCommandLineOption trials("trials", "Number of generated trials, 1..10 (default 4).", "N", "4");
    const QCommandLineOption kValues("k", "K-values of the trials in 1/m (opacity follows from them).",
                                     "K,K,...");
    const QCommandLineOption targets("targets", "Target oil temperature, idle and maximum speed.",
                                     "OIL,IDLE,MAX", "60,750,2500");
    const QCommandLineOption aborted("abort", "Every test is aborted at the meter.");
    const QCommandLineOption foreign("foreign", "The first N blocks carry a foreign character.", "N", "0");
    const QCommandLineOption split("split", "Send each block in two pieces, MS apart.", "MS");
    const QCommandLineOption calibration("calibration", "Calibration values set/measured (tenths).",
                                         "O1,K1,O2,K2", "500,120,498,119");
    const QCommandLineOption calibrateAfter("calibrate-after",
                                            "Start the calibration exchange after S seconds.", "S");
    const QCommandLineOption delay("delay", "Milliseconds before each answer (default 20).", "MS", "20");
    const QCommandLineOption seed("seed", "Seed of the generated trials.", "N", "0");
    const QCommandLineOption quiet("quiet", "Log only the line's path.");
    for (const auto* o :
         {&link,       &device,      &baud,           &model,   &answerFrom, &vclass,  &shortVt,
          &autoResult, &schedule,    &trials,         &kValues, &targets,    &aborted, &foreign,
          &split,      &calibration, &calibrateAfter, &delay,   &seed,       &quiet})
        cl.addOption(*o);
    cl.process(app);

    MeterOptions o;
    o.model = cl.value(model).toLatin1();
    o.answerFrom = cl.value(answerFrom).toInt();
    o.vehicleClass = cl.value(vclass).isEmpty() ? '4' : cl.value(vclass).at(0).toLatin1();
    o.shortVt = cl.isSet(shortVt);
    o.trials = cl.value(trials).toInt();
    for (const QString& k : cl.value(kValues).split(QLatin1Char(','), Qt::SkipEmptyParts))
        o.kValues << k.toDouble();
    if (o.kValues.size() > 10) o.kValues.resize(10);
    const QList<int> t = intList(cl.value(targets));
    if (t.size() == 3) {
        o.targetOil = t[0];
        o.targetIdle = t[1];
        o.targetMax = t[2];
    }
    o.aborted = cl.isSet(aborted);
    o.foreignBlocks = cl.value(foreign).toInt();
    o.seed = cl.value(seed).toUInt();
    const QList<int> cal = intList(cl.value(calibration));
    if (cal.size() == 4) o.calibration = cal;
    const bool verbose = !cl.isSet(quiet);
    const int replyDelay = cl.value(delay).toInt();
    const int splitMs = cl.isSet(split) ? cl.value(split).toInt() : -1;

    MeterModel meter(o);
    std::unique_ptr<Line> line;
    QString error;
    if (cl.isSet(device)) {
        auto d = std::make_unique<DeviceLine>(cl.value(device), cl.value(baud).toInt());
        if (!d->open(&error)) {
            say(QStringLiteral("cannot open %1: %2").arg(cl.value(device), error));
            return 1;
        }
        line = std::move(d);
    } else {
        line = PtyLine::create(&error);
        if (!line) {
            say(QStringLiteral("no pseudo-terminal: %1").arg(error));
            return 1;
        }
    }
    QString linkPath;
    if (cl.isSet(link)) {
        linkPath = cl.value(link);
        QFile::remove(linkPath);
        if (!QFile::link(line->name(), linkPath)) {
            say(QStringLiteral("cannot create the link %1").arg(linkPath));
            return 1;
        }
    }
    say(QStringLiteral("line %1").arg(line->name()));
    if (!linkPath.isEmpty()) say(QStringLiteral("link %1").arg(linkPath));

    auto send = [&](const QByteArray& bytes) {
        if (bytes.isEmpty()) return;
        if (verbose) say(QStringLiteral("-> %1").arg(printable(bytes)));
        line->write(bytes);
    };
    auto sendLater = [&](const QByteArray& bytes, int ms) {
        QTimer::singleShot(ms, &app, [&send, bytes] { send(bytes); });
    };
    auto sendBlock = [&](const QByteArray& bytes) {
        if (splitMs < 0) return send(bytes);
        const qsizetype cut = bytes.size() / 2;
        send(bytes.left(cut));
        sendLater(bytes.mid(cut), splitMs);
    };

    QTimer autoTimer;
    autoTimer.setSingleShot(true);
    QObject::connect(&autoTimer, &QTimer::timeout, &app, [&] { sendBlock(meter.newBlock()); });

    CommandSplitter splitter;
    QObject::connect(line.get(), &Line::received, &app, [&](const QByteArray& bytes) {
        for (const QByteArray& cmd : splitter.feed(bytes)) {
            if (verbose) say(QStringLiteral("<- %1").arg(QString::fromLatin1(cmd)));
            const bool resend = cmd == "QRD";
            MeterModel::Reaction r = meter.command(cmd);
            QTimer::singleShot(replyDelay, &app,
                               [&, reply = r.reply, resend] { resend ? sendBlock(reply) : send(reply); });
            if (r.identified && cl.isSet(autoResult)) autoTimer.start(cl.value(autoResult).toDouble() * 1000);
        }
    });

    for (int s : intList(cl.value(schedule)))
        QTimer::singleShot(s * 1000, &app, [&] { sendBlock(meter.newBlock()); });
    if (cl.isSet(calibrateAfter))
        QTimer::singleShot(cl.value(calibrateAfter).toDouble() * 1000, &app,
                           [&] { send(meter.startCalibration()); });

    std::unique_ptr<QSocketNotifier> keys;
    if (keysAvailable()) {
        keys = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(keys.get(), &QSocketNotifier::activated, &app, [&] {
            char buf[64];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                keys->setEnabled(false); // end of input: keep serving the line
                return;
            }
            for (ssize_t i = 0; i < n; ++i) {
                switch (buf[i]) {
                case 'r':
                    sendBlock(meter.newBlock());
                    break;
                case 'a':
                    sendBlock(meter.newBlock(true));
                    break;
                case 'c':
                    send(meter.startCalibration());
                    break;
                case 'q':
                    app.quit();
                    break;
                default:
                    break;
                }
            }
        });
    }

    if (::pipe(g_signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGHUP, onSignal);
    }
    QSocketNotifier stopNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, [&] { app.quit(); });

    const int rc = app.exec();
    if (!linkPath.isEmpty()) QFile::remove(linkPath);
    return rc;
}
