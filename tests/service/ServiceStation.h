// A station for the service tools' tests: real encrypted working and archive databases, virtual time,
// scripted prompts, and tests with or without photos.
#pragma once

#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "TestImages.h"
#include "platform/report/ReportViewer.h"
#include "service/Archive.h"
#include "station/AppContext.h"

#include <QApplication>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace fx::test {

struct ServiceStation {
    TempStation station;
    VirtualClock clock{QDateTime(QDate(2024, 3, 20), QTime(9, 0))};
    ScriptedPrompter prompter;
    AppContext ctx{station.folder(), station.settings(), clock, prompter};

    ServiceStation() {
        const QString key = station.settings().databasePassword;
        ctx.mainDb = db::Connection::open(station.folder().mainDb(), key);
        ctx.imageDb = db::Connection::open(station.folder().imageDb(), key);
    }
    ~ServiceStation() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportViewer*>(w)) delete w;
    }
    QString key() const { return station.settings().databasePassword; }

    // A test dated `date`; with a photo unless told otherwise. Returns its serial number.
    QString addTest(const QDate& date, bool photo = true) {
        const qint64 id = station.insertReading({{QStringLiteral("Testdate"), date}});
        const QString serial =
            station.main().first(u"SELECT Serialno FROM reading WHERE rowid = ?"_s, {id}).text(0);
        if (photo)
            station.image().exec(u"INSERT INTO image1 (Jobno, Path, Photo) VALUES (?, ?, ?)"_s,
                                 {serial, QStringLiteral("photo/%1.jpg").arg(serial), jpegOf(Qt::red)});
        return serial;
    }

    // Serial numbers of the tests in one database of a pair, and those with a photo.
    static QSet<QString> serials(const QString& path, const QString& key, const char* sql) {
        QSet<QString> out;
        auto c = db::Connection::open(path, key);
        for (const db::Row& r : c->query(QString::fromLatin1(sql)))
            out.insert(r.text(0));
        return out;
    }
    QSet<QString> tests(const service::DatabasePair& p) const {
        return serials(p.main, key(), "SELECT Serialno FROM reading");
    }
    QSet<QString> photos(const service::DatabasePair& p) const {
        return serials(p.image, key(), "SELECT Jobno FROM image1");
    }
    service::DatabasePair working() const { return service::WorkingPair(station.folder()); }
    service::DatabasePair archive() const { return service::ArchivePair(station.folder()); }
};

} // namespace fx::test
