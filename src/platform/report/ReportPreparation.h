// Preparing a report as a continuation of the screen that asked for it, from its OK on: the screen's own
// groundwork (counting, work tables, filling the layout), the reading of the layout's data and the laying
// out of its pages all run a slice at a time between window events, and then the report shows in the report
// window. A report that takes longer than about a second shows a progress box; ESC there gives it up cleanly
// at the next slice.
#pragma once

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPrinter.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QProgressBar;

namespace fx::report {

class ReportViewer;

struct PreparationPace {
    int progressAfterMs = 1000; // the progress box shows once the report took this long
    int recordsPerSlice = 200;  // detail records laid out between two looks at the window events
    int sliceGapMs = 0;         // pause between two slices
};

// What a slice of groundwork says: call me again, here is the layout (in `layout`), or give the report up
// (the groundwork told the operator why, e.g. "No data found").
enum class Groundwork { More, Ready, GiveUp };
// One slice of the work before the layout reads its data; a DbError or other exception it throws is told
// to the operator and gives the report up.
using GroundworkSlice = std::function<Groundwork(std::unique_ptr<Layout>& layout)>;

class ReportPreparation final : public QObject {
    Q_OBJECT
public:
    using Pace = PreparationPace;

    // Starts preparing, owned by `opener` (the screen asking): if the opener goes, the preparation stops and
    // nothing shows. `done` runs once at the end with the window shown, or nullptr when given up (ESC) or
    // when reading the data failed (the error is told through the prompter).
    static ReportPreparation* start(std::unique_ptr<Layout> layout, ReportServices services, QString record,
                                    QWidget* opener, std::function<void(ReportViewer*)> done = {},
                                    Pace pace = {});
    // The same, with the screen's groundwork first: `work` is called as a continuation until it hands over
    // the layout or gives up.
    static ReportPreparation* start(GroundworkSlice work, ReportServices services, QString record,
                                    QWidget* opener, std::function<void(ReportViewer*)> done = {},
                                    Pace pace = {});
    ~ReportPreparation() override;

    // The progress box while it shows (tests press ESC on it); nullptr otherwise.
    QDialog* progressBox() const { return m_box; }
    void cancel();

private:
    ReportPreparation(GroundworkSlice work, ReportServices services, QString record, QWidget* opener,
                      std::function<void(ReportViewer*)> done, Pace pace);
    // Runs `slice` as the next continuation; a slice that throws is told and gives the report up.
    void next(void (ReportPreparation::*slice)());
    void groundwork();
    void readData();
    void step();
    void checkProgress(int done, int total);
    void showProgress();
    void giveUp();
    void finish(ReportViewer* shown);

    GroundworkSlice m_work;
    std::unique_ptr<Layout> m_layout;
    ReportServices m_services;
    QString m_record;
    QPointer<QWidget> m_opener;
    std::function<void(ReportViewer*)> m_done;
    Pace m_pace;
    std::unique_ptr<Composition> m_composition;
    qint64 m_startedMs = 0;
    QPointer<QDialog> m_box;
    QProgressBar* m_bar = nullptr;
    bool m_finished = false;
};

} // namespace fx::report
