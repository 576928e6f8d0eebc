// A station on virtual time with test-pattern cameras, for the photo, preview and camera selection tests.
#pragma once

#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "platform/camera/TestPatternCamera.h"
#include "station/AppContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace fx::test {

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() {
        ctx.mainDb = db::Connection::open(station.folder().mainDb(), station.settings().databasePassword);
        ctx.profile.StateCode = QStringLiteral("KA");
        useTestPatterns({QStringLiteral("Pattern A")});
    }
    ~CameraFixture() override {
        for (auto& w : m_owned)
            delete w.data();
        flushDeletes();
    }

    void useTestPatterns(const QStringList& names) {
        ctx.cameras = std::make_unique<camera::TestPatternSystem>(clock, names);
    }
    // Screens still alive at the end of a test are deleted before the context they point to.
    template <class W> W* own(W* w) {
        m_owned.push_back(w);
        return w;
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempStation station;
    VirtualClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
    ScriptedPrompter prompter;
    AppContext ctx{station.folder(), station.settings(), clock, prompter};

private:
    std::vector<QPointer<QWidget>> m_owned;
};

} // namespace fx::test
