// A station for the certificate viewer's tests: real encrypted databases, virtual time, scripted prompts.
#pragma once

#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "TestImages.h"
#include "certificates/screens/FrmReportshow.h"
#include "data/DataEnvironment.h"
#include "platform/report/ReportViewer.h"
#include "station/AppContext.h"

#include <QApplication>

#include <QImage>

#include <memory>

namespace fx::test {

struct ViewerStation {
    TempStation station;
    VirtualClock clock;
    ScriptedPrompter prompter;
    AppContext ctx{station.folder(), station.settings(), clock, prompter};

    explicit ViewerStation(const QString& state = QStringLiteral("KA")) {
        // The screen works on connections of its own, as the program's would be.
        const QString key = station.settings().databasePassword;
        ctx.mainDb = db::Connection::open(station.folder().mainDb(), key);
        ctx.imageDb = db::Connection::open(station.folder().imageDb(), key);
        ctx.dataEnvironment = std::make_unique<data::DataEnvironment>(*ctx.mainDb);
        setState(state);
    }
    // Report windows read through this station's data environment: they close with it.
    ~ViewerStation() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportViewer*>(w)) delete w;
    }
    db::Connection& main() { return *ctx.mainDb; }
    db::Connection& image() { return *ctx.imageDb; }

    void setState(const QString& state) {
        ctx.profile.StateCode = state;
        main().exec(QStringLiteral("UPDATE customer SET StateCode = ?"), {state});
    }
    qint64 insertReading(const QHash<QString, QVariant>& values) { return station.insertReading(values); }
    void insertPhoto(const QString& serial, const QByteArray& jpeg) {
        image().exec(QStringLiteral("INSERT INTO image1 (Jobno, Path, Photo) VALUES (?, ?, ?)"),
                     {serial, QStringLiteral("photo/%1.jpg").arg(serial), jpeg});
    }
    std::unique_ptr<cert::FrmReportshow> open(int mode, const QString& serial = {}) {
        request.mode =
            static_cast<ViewerMode>(mode); // the list numbers: 1 date range ... 4 the test just done
        request.currentSerial = serial;
        ctx.currentSerialNo = serial;
        auto screen = std::make_unique<cert::FrmReportshow>(ctx, request);
        screen->show();
        return screen;
    }

    ViewerRequest request; // dates and vehicle number of the next open()
};

} // namespace fx::test
