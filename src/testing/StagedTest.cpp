#include "testing/StagedTest.h"

#include "station/TrialValues.h"
#include "testing/PhotoHash.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace fx {

namespace {

using flags::Flag;

QString num(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

// The trials the meter recorded, by number (1..10).
QVector<int> recordedTrials(const TrialValues& tv) {
    QVector<int> out;
    for (int n = 1; n <= TrialValues::kTrials; ++n)
        if (tv.hasTrial(n)) out << n;
    return out;
}

// Runs one check; a check that fails is logged and counts as finding nothing.
void runCheck(const char* what, const QString& serial, const std::function<void()>& check) {
    try {
        check();
    } catch (const db::DbError& e) {
        qWarning().noquote() << "flags of test" << serial << ": the" << what
                             << "check failed:" << e.message();
    } catch (const std::exception& e) {
        qWarning().noquote() << "flags of test" << serial << ": the" << what << "check failed:" << e.what();
    }
}

// A statement kept by the connection (the storing step runs it for every test), reset for a new use.
db::Statement& kept(db::Connection& c, const QString& name, const std::function<QString()>& sql) {
    db::Statement* st = c.kept(name);
    if (!st) st = &c.keep(name, sql());
    st->reset();
    return *st;
}

// Every value of a band of `bits` bits within `radius` bits of `value`.
QVector<int> bandNeighbours(int value, int bits, int radius) {
    QVector<int> out{value};
    std::function<void(int, int, int)> flip = [&](int v, int from, int left) {
        for (int bit = from; bit < bits; ++bit) {
            const int w = v ^ (1 << bit);
            out << w;
            if (left > 1) flip(w, bit + 1, left - 1);
        }
    };
    if (radius > 0) flip(value, 0, radius);
    return out;
}

QString vehicleOf(db::Connection& main, const QString& serial) {
    db::Statement& st = kept(main, QStringLiteral("flags.vehicle"), [] {
        return QStringLiteral("SELECT VehicleNo FROM reading WHERE Serialno = ? LIMIT 1");
    });
    st.bind(1, serial);
    const QString v = st.step() ? st.value(0).toString() : QString();
    st.reset();
    return v;
}

// Photo used again: the nearest photo of another vehicle's test in the window. Two hashes at most d bits
// apart differ in at most d / 7 bits in one of their seven bands, so each band is sought at the values within
// that many bits of its own: up to the default 6 bits the band's own value alone, one seek a band; further
// apart the seeks grow (11 a band up to 13 bits, 56 up to 15), and every such hash is still found. The
// candidates' hashes come from the indexes; only a photo near enough is read from its row.
std::optional<Flag> photoFlag(db::Connection& main, const FlagSettings& s, const FlagInput& in,
                              const QString& vehicleKey, quint64 hash) {
    const int radius = s.photoDistance / flags::kPhotoBands;
    QVector<int> values[flags::kPhotoBands];
    for (int band = 0; band < flags::kPhotoBands; ++band)
        values[band] = bandNeighbours(flags::photoBand(hash, band), flags::photoBandBits(band), radius);
    // One statement seeks every band: ?1 and ?2 are the window's days, the bands' values follow.
    db::Statement& st = kept(main, QStringLiteral("flags.photo.%1").arg(radius), [&] {
        QStringList parts;
        int pos = 3;
        for (int band = 0; band < flags::kPhotoBands; ++band) {
            QStringList marks;
            for (qsizetype i = 0; i < values[band].size(); ++i)
                marks << QStringLiteral("?%1").arg(pos++);
            parts << QStringLiteral(
                         "SELECT rowid, PhotoHash FROM flagsrecent WHERE %1 IN (%2) AND Testdate >= "
                         "?1 AND Testdate <= ?2")
                         .arg(flags::photoBandSql(band), marks.join(QLatin1Char(',')));
        }
        return parts.join(QStringLiteral(" UNION ALL "));
    });
    const QDate today = in.judgedAt.date();
    st.bind(1, today.addDays(-s.photoDays));
    st.bind(2, today);
    int pos = 3;
    for (const QVector<int>& band : values)
        for (int v : band)
            st.bind(pos++, v);
    QVector<std::pair<qint64, int>> near; // row, distance
    while (st.step()) {
        const int d = hammingDistance(hash, quint64(st.value(1).toLongLong()));
        if (d <= s.photoDistance) near.push_back({st.value(0).toLongLong(), d});
    }
    st.reset();
    // A photo equal in several bands is found by each.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    QString best;
    int bestDistance = 65;
    QDate bestDate;
    for (const auto& [row, d] : near) {
        db::Statement& rowSt = kept(main, QStringLiteral("flags.photo.row"), [] {
            return QStringLiteral("SELECT Serialno, Vehicle, Testdate FROM flagsrecent WHERE rowid = ?");
        });
        rowSt.bind(1, row);
        if (rowSt.step()) {
            const QString serial = rowSt.value(0).toString();
            if (serial != in.serialNo && rowSt.value(1).toString() != vehicleKey &&
                (d < bestDistance || (d == bestDistance && serial < best))) {
                best = serial;
                bestDistance = d;
                bestDate = QDate::fromString(rowSt.value(2).toString(), Qt::ISODate);
            }
        }
        rowSt.reset();
    }
    if (best.isEmpty()) return std::nullopt;
    return Flag{QLatin1String(flags::kPhoto),
                QStringLiteral("the photo is %1 of 64 bits from the photo of test %2 (vehicle %3, %4)")
                    .arg(bestDistance)
                    .arg(best, vehicleOf(main, best), bestDate.toString(QStringLiteral("dd/MM/yyyy")))};
}

// Same smoke: a test of another vehicle the same day whose every trial is within the tolerances of this
// test's. Its mean opacity is then within the opacity tolerance too: the day's index finds the candidates.
std::optional<Flag> smokeFlag(db::Connection& main, const FlagSettings& s, const FlagInput& in,
                              const QString& vehicleKey, double smoke) {
    const TrialValues& tv = in.trials;
    const QVector<int> trials = recordedTrials(tv);
    db::Statement& cand = kept(main, QStringLiteral("flags.smoke"), [] {
        return QStringLiteral(
            "SELECT Serialno, Vehicle FROM flagsrecent WHERE Testdate = ? AND Smoke >= ? AND "
            "Smoke <= ? ORDER BY Serialno");
    });
    cand.bindAll({in.judgedAt.date(), smoke - s.smokeOpacity - 1e-9, smoke + s.smokeOpacity + 1e-9});
    QStringList others;
    while (cand.step())
        if (cand.value(0).toString() != in.serialNo && cand.value(1).toString() != vehicleKey)
            others << cand.value(0).toString();
    cand.reset();
    for (const QString& other : others) {
        db::Statement& st = kept(main, QStringLiteral("flags.trials"), [] {
            QStringList cols{QStringLiteral("RecCount")};
            for (const char* p : {"O", "K", "ir", "mr"})
                for (int n = 1; n <= TrialValues::kTrials; ++n)
                    cols << QLatin1String(p) + QString::number(n);
            return QStringLiteral("SELECT %1, VehicleNo FROM reading WHERE Serialno = ? LIMIT 1")
                .arg(cols.join(QLatin1Char(',')));
        });
        st.bind(1, other);
        bool same = false;
        QString otherVehicle;
        if (st.step() && st.value(0).toInt() == tv.RecCount) {
            same = true;
            for (int n : trials) {
                const double o = st.value(n).toDouble(), k = st.value(10 + n).toDouble();
                const int ir = st.value(20 + n).toInt(), mr = st.value(30 + n).toInt();
                if (std::abs(o - tv.Opacity[n - 1]) > s.smokeOpacity + 1e-9 ||
                    std::abs(k - tv.KValue[n - 1]) > s.smokeK + 1e-9 ||
                    std::abs(ir - tv.IdleRpm[n - 1]) > s.smokeRpm ||
                    std::abs(mr - tv.MaxRpm[n - 1]) > s.smokeRpm) {
                    same = false;
                    break;
                }
            }
            otherVehicle = st.value(41).toString();
        }
        st.reset();
        if (same)
            return Flag{QLatin1String(flags::kSmoke),
                        QStringLiteral("all %1 trials as in test %2 (vehicle %3) the same day")
                            .arg(trials.size())
                            .arg(other, otherVehicle)};
    }
    return std::nullopt;
}

std::optional<Flag> retestFlag(db::Connection& main, const FlagSettings& s, const FlagInput& in,
                               const QString& vehicleKey) {
    db::Statement& st = kept(main, QStringLiteral("flags.retest"), [] {
        return QStringLiteral(
            "SELECT count(*) FROM flagsrecent WHERE Vehicle = ? AND Testdate = ? AND Serialno <> ?");
    });
    st.bindAll({vehicleKey, in.judgedAt.date(), in.serialNo});
    const qint64 earlier = st.step() ? st.value(0).toLongLong() : 0;
    st.reset();
    const qint64 nth = earlier + 1;
    if (nth <= s.retestsPerDay) return std::nullopt;
    return Flag{QLatin1String(flags::kRetest),
                QStringLiteral("test %1 of this vehicle number today (more than %2 a day)")
                    .arg(nth)
                    .arg(s.retestsPerDay)};
}

} // namespace

QVector<Flag> valueFlags(const TrialValues& tv, const FlagSettings& s, const QDateTime& startedAt,
                         const QDateTime& judgedAt) {
    QVector<Flag> out;
    QStringList opacityK, speed, oil;
    double trialSeconds = 0;
    for (int n : recordedTrials(tv)) {
        const int i = n - 1;
        const double expected = 100.0 * (1.0 - std::exp(-tv.KValue[i] * kOpticalLengthM));
        if (std::abs(expected - tv.Opacity[i]) > s.opacityKTolerance + 1e-9)
            opacityK << QStringLiteral("trial %1: %2 % where K %3 gives %4 %")
                            .arg(n)
                            .arg(num(tv.Opacity[i], 1), num(tv.KValue[i], 2), num(expected, 1));
        if (tv.MaxRpm[i] < tv.IdleRpm[i])
            speed << QStringLiteral("trial %1: maximum %2 rpm, idle %3 rpm")
                         .arg(n)
                         .arg(tv.MaxRpm[i])
                         .arg(tv.IdleRpm[i]);
        // 0 is a trial without an oil temperature (the meter sends none without its probe).
        if (tv.OilTemp[i] != 0 && tv.OilTemp[i] < s.minOilTemp - 1e-9)
            oil << QStringLiteral("trial %1: %2 °C").arg(n).arg(num(tv.OilTemp[i], 0));
        trialSeconds += tv.FlushTime[i];
    }
    if (!opacityK.isEmpty())
        out.push_back({QLatin1String(flags::kOpacityK),
                       opacityK.join(QStringLiteral("; ")) +
                           QStringLiteral(" (more than %1 % apart)").arg(num(s.opacityKTolerance, 1))});
    if (!speed.isEmpty()) out.push_back({QLatin1String(flags::kSpeed), speed.join(QStringLiteral("; "))});
    if (!oil.isEmpty())
        out.push_back(
            {QLatin1String(flags::kOilTemp),
             oil.join(QStringLiteral("; ")) + QStringLiteral(" (under %1 °C)").arg(num(s.minOilTemp, 0))});
    if (startedAt.isValid() && judgedAt.isValid()) {
        // The meter needs its fixed time for the whole procedure, and at least the time of the trials it
        // reports.
        const qint64 took = startedAt.secsTo(judgedAt);
        const double least = std::max<double>(s.minTestSeconds, trialSeconds);
        if (double(took) < least - 1e-9)
            out.push_back({QLatin1String(flags::kDuration),
                           QStringLiteral("ENTER to judgement %1 s; the meter takes at least %2 s")
                               .arg(took)
                               .arg(num(std::ceil(least), 0))});
    }
    return out;
}

flags::FlagRecord computeFlags(db::Connection& main, const FlagSettings& s, const FlagInput& in) {
    flags::FlagRecord r;
    r.serialNo = in.serialNo;
    r.testDate = in.judgedAt.date();
    r.vehicleKey = flags::vehicleKey(in.vehicleNo);
    const TrialValues& tv = in.trials;
    const QVector<int> trials = recordedTrials(tv);
    if (!trials.isEmpty()) {
        double sum = 0;
        for (int n : trials)
            sum += tv.Opacity[n - 1];
        r.smoke = sum / trials.size();
    }
    // Every look-up reads the rows of the recent days (the photo's window; the same smoke and the re-tests
    // look at the test's own day only), which the table must then hold.
    bool window = false;
    runCheck("recent window", in.serialNo, [&] {
        const QDate from = r.testDate.addDays(-std::max(s.photoDays, 0));
        try {
            flags::coverRecent(main, from);
        } catch (const db::DbError&) {
            // A station without the table (a backup from before it restored since the start): made now.
            if (main.hasTable(QLatin1String(flags::kRecentTable))) throw;
            flags::ensureRecentTable(main);
            flags::coverRecent(main, from);
        }
        window = true;
    });
    runCheck("photo", in.serialNo, [&] {
        r.photoHash = in.photoHash ? in.photoHash : photoFileHash(in.photoPath);
        if (!r.photoHash || !window) return;
        if (auto f = photoFlag(main, s, in, r.vehicleKey, *r.photoHash)) r.flags << *f;
    });
    if (r.smoke && window)
        runCheck("same-smoke", in.serialNo, [&] {
            if (auto f = smokeFlag(main, s, in, r.vehicleKey, *r.smoke)) r.flags << *f;
        });
    runCheck("values", in.serialNo, [&] { r.flags << valueFlags(tv, s, in.startedAt, in.judgedAt); });
    if (window)
        runCheck("re-test", in.serialNo, [&] {
            if (auto f = retestFlag(main, s, in, r.vehicleKey)) r.flags << *f;
        });
    return r;
}

void recordTestFlags(db::Connection& main, const QString& sealKey, const FlagSettings& s,
                     const FlagInput& in) noexcept {
    try {
        main.exec(QStringLiteral("SAVEPOINT testflags"));
    } catch (const db::DbError& e) {
        qWarning().noquote() << "flags of test" << in.serialNo << "not recorded:" << e.message();
        return;
    }
    try {
        const flags::FlagRecord r = computeFlags(main, s, in);
        flags::writeFlags(main, sealKey, r);
        main.exec(QStringLiteral("RELEASE testflags"));
        return;
    } catch (const db::DbError& e) {
        qWarning().noquote() << "flags of test" << in.serialNo << "not recorded:" << e.message();
    } catch (const std::exception& e) {
        qWarning().noquote() << "flags of test" << in.serialNo << "not recorded:" << e.what();
    } catch (...) {
        qWarning().noquote() << "flags of test" << in.serialNo << "not recorded";
    }
    main.tryExec(QStringLiteral("ROLLBACK TO testflags"));
    main.tryExec(QStringLiteral("RELEASE testflags"));
}

} // namespace fx
