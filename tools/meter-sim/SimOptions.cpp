/*
 * Declares the simulator's switches, lets Qt parse the arguments and copies the outcome into one
 * SimOptions value, whose meter part later configures the meter and whose rest steers the line and
 * the timers. Text is converted leniently: a number that cannot be read becomes 0 rather than an
 * error, and a list of the wrong length leaves the earlier default in place. Options without a
 * default string are copied only when given, so the -1 markers in the struct keep meaning "off".
 */
#include "SimOptions.h"

#include <QCommandLineParser>

namespace fx::sim {

namespace {

// Empty pieces are dropped but unreadable ones count as 0, so the length tells callers how many
// values were typed: "60,,750" gives two numbers, "60,x,750" gives 60, 0, 750. An empty text gives
// an empty list.
QList<int> intList(const QString& text) {
    QList<int> out;
    for (const QString& p : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << p.trimmed().toInt();
    return out;
}

} // namespace

SimOptions parseSimOptions(const QCoreApplication& app) {
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral(
        "Smoke meter simulator. Keys on stdin: r result block, a aborted test, c calibration, q quit."));
    cl.addHelpOption();
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Create a symbolic link to the pseudo-terminal at PATH."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("Open this device instead of creating a pseudo-terminal."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption baud(QStringLiteral("baud"),
                                  QStringLiteral("Baud rate on a device (default 9600)."),
                                  QStringLiteral("N"), QStringLiteral("9600"));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("Model name answered to QMN (default FUMETRIXSM)."),
                                   QStringLiteral("NAME"), QStringLiteral("FUMETRIXSM"));
    const QCommandLineOption answerFrom(QStringLiteral("answer-from"),
                                        QStringLiteral("Answer QCV, QCC and QMN only from the N-th try."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption vclass(QStringLiteral("vehicle-class"),
                                    QStringLiteral("Class digit answered to VT (default 4)."),
                                    QStringLiteral("D"), QStringLiteral("4"));
    const QCommandLineOption shortVt(QStringLiteral("short-vt"),
                                     QStringLiteral("Answer VT with 3 characters only."));
    const QCommandLineOption autoResult(QStringLiteral("auto-result"),
                                        QStringLiteral("Send a result block S seconds after identification."),
                                        QStringLiteral("S"));
    const QCommandLineOption schedule(QStringLiteral("schedule"),
                                      QStringLiteral("Send result blocks at these seconds after start."),
                                      QStringLiteral("S,S,..."));
    const QCommandLineOption trials(QStringLiteral("trials"),
                                    QStringLiteral("Number of generated trials, 1..10 (default 4)."),
                                    QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption kValues(
        QStringLiteral("k"), QStringLiteral("K-values of the trials in 1/m (opacity follows from them)."),
        QStringLiteral("K,K,..."));
    const QCommandLineOption targets(QStringLiteral("targets"),
                                     QStringLiteral("Target oil temperature, idle and maximum speed."),
                                     QStringLiteral("OIL,IDLE,MAX"), QStringLiteral("60,750,2500"));
    const QCommandLineOption aborted(QStringLiteral("abort"),
                                     QStringLiteral("Every test is aborted at the meter."));
    const QCommandLineOption foreign(QStringLiteral("foreign"),
                                     QStringLiteral("The first N blocks carry a foreign character."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption split(QStringLiteral("split"),
                                   QStringLiteral("Send each block in two pieces, MS apart."),
                                   QStringLiteral("MS"));
    const QCommandLineOption trickle(
        QStringLiteral("trickle"),
        QStringLiteral(
            "Send each block up to its first trial's number, then one digit every MS for S seconds."),
        QStringLiteral("MS,S"));
    const QCommandLineOption calibration(QStringLiteral("calibration"),
                                         QStringLiteral("Calibration values set/measured (tenths)."),
                                         QStringLiteral("O1,K1,O2,K2"), QStringLiteral("500,120,498,119"));
    const QCommandLineOption calibrateAfter(QStringLiteral("calibrate-after"),
                                            QStringLiteral("Start the calibration exchange after S seconds."),
                                            QStringLiteral("S"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Milliseconds before each answer (default 20)."),
                                   QStringLiteral("MS"), QStringLiteral("20"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generated trials."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Log only the line's path."));
    // Registration is what makes an option known to the parser. One declared above but left out of
    // this list would be refused as unknown when a user passes it.
    for (const auto* o :
         {&link,       &device,   &baud,        &model,          &answerFrom, &vclass,  &shortVt,
          &autoResult, &schedule, &trials,      &kValues,        &targets,    &aborted, &foreign,
          &split,      &trickle,  &calibration, &calibrateAfter, &delay,      &seed,    &quiet})
        cl.addOption(*o);
    // Has to run after the registration and before the first value() or isSet(). It ends the
    // process itself on a bad command line, so the code below sees only known options.
    cl.process(app);

    SimOptions s;
    MeterOptions& o = s.meter;
    // For an absent option value() returns the default string of its declaration. Model,
    // answer-from, trials, baud and delay are assigned unconditionally, so those strings override
    // the initialisers in the structs, and changing such a default in the struct alone has no
    // effect.
    o.model = cl.value(model).toLatin1();
    o.answerFrom = cl.value(answerFrom).toInt();
    // Only the first character counts, so "42" gives class 4. The emptiness test is needed because
    // an explicitly empty value replaces the default string, and at(0) must not be called on an
    // empty string.
    o.vehicleClass = cl.value(vclass).isEmpty() ? '4' : cl.value(vclass).at(0).toLatin1();
    o.shortVt = cl.isSet(shortVt);
    o.trials = cl.value(trials).toInt();
    // When the option is repeated, value() returns the last one, so the K-values have to come in a
    // single list: "--k 1.2 --k 1.4" yields one trial value, 1.4.
    for (const QString& k : cl.value(kValues).split(QLatin1Char(','), Qt::SkipEmptyParts))
        o.kValues << k.toDouble();
    // Keeps the given list within the same limit of ten as generated trials; of twelve values the
    // last two are dropped.
    if (o.kValues.size() > 10) o.kValues.resize(10);
    // The three targets are taken together or not at all. "60,750" has two numbers, so the speeds
    // and the oil temperature all stay at the struct's defaults instead of being mixed.
    const QList<int> t = intList(cl.value(targets));
    if (t.size() == 3) {
        o.targetOil = t[0];
        o.targetIdle = t[1];
        o.targetMax = t[2];
    }
    o.aborted = cl.isSet(aborted);
    o.foreignBlocks = cl.value(foreign).toInt();
    o.seed = cl.value(seed).toUInt();
    // The same rule with four values, so the calibration list always keeps the length its default
    // has.
    const QList<int> cal = intList(cl.value(calibration));
    if (cal.size() == 4) o.calibration = cal;

    if (cl.isSet(link)) s.link = cl.value(link);
    if (cl.isSet(device)) s.device = cl.value(device);
    s.baud = cl.value(baud).toInt();
    s.verbose = !cl.isSet(quiet);
    s.replyDelayMs = cl.value(delay).toInt();
    // 0 is a valid setting and differs from leaving the option out: the simulator splits for any
    // value that is not negative.
    if (cl.isSet(split)) s.splitMs = cl.value(split).toInt();
    // Each part is checked on its own: "50" sets the interval and keeps the 20 seconds, while
    // "0,5" sets the duration but leaves trickling off. Only a positive interval may get through,
    // since the simulator divides by it.
    if (cl.isSet(trickle)) {
        const QList<int> tr = intList(cl.value(trickle));
        if (!tr.isEmpty() && tr[0] > 0) s.trickleMs = tr[0];
        if (tr.size() > 1 && tr[1] > 0) s.trickleForS = tr[1];
    }
    // Read as a fraction, so 1.5 means 1500 ms, whereas the schedule below takes whole seconds.
    if (cl.isSet(autoResult)) s.autoResultS = cl.value(autoResult).toDouble();
    s.scheduleS = intList(cl.value(schedule));
    if (cl.isSet(calibrateAfter)) s.calibrateAfterS = cl.value(calibrateAfter).toDouble();
    return s;
}

} // namespace fx::sim
