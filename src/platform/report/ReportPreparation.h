// Preparing a report as a continuation of the screen that asked for it: the layout reads its data, is laid
// out a slice at a time between window events, and then shows in the report window. A report that takes
// longer than about a second shows a progress box; ESC there gives the report up cleanly.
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
    ~ReportPreparation() override;

    // The progress box while it shows (tests press ESC on it); nullptr otherwise.
    QDialog* progressBox() const { return m_box; }
    void cancel();

private:
    ReportPreparation(std::unique_ptr<Layout> layout, ReportServices services, QString record,
                      QWidget* opener, std::function<void(ReportViewer*)> done, Pace pace);
    void readData();
    void step();
    void showProgress();
    void finish(ReportViewer* shown);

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
