// The report window: a screen of the main frame showing a laid-out report, with page navigation, zoom
// and Print.
#pragma once

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPrinter.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace fx::report {

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    // Activates the layout (it becomes the current report: registered with the host, whose "Exit" item
    // shows), then lays it out over its data. `record` names the printed record in the PDF file name.
    ReportViewer(std::unique_ptr<Layout> layout, ReportServices services, QString record = {},
                 QWidget* parent = nullptr);
    // The same for a layout already laid out (ReportPreparation): `doc` is shown as it is.
    ReportViewer(std::unique_ptr<Layout> layout, Document doc, ReportServices services, QString record = {},
                 QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Creates the viewer and shows it through the host on top of `opener` (or as a window of its own
    // without a host). It deletes itself when closed.
    static ReportViewer* open(std::unique_ptr<Layout> layout, ReportServices services, QString record = {},
                              QWidget* opener = nullptr);
    static ReportViewer* open(std::unique_ptr<Layout> layout, Document doc, ReportServices services,
                              QString record = {}, QWidget* opener = nullptr);

    const Document& document() const { return m_doc; }
    Layout& layout() { return *m_layout; }
    int pageCount() const { return m_doc.pageCount(); }
    int currentPage() const { return m_page; } // 0-based
    void setPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom); // 1.0 = actual size on screen
    PrintResult print();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ReportViewer(std::unique_ptr<Layout> layout, std::optional<Document> doc, ReportServices services,
                 QString record, QWidget* parent);
    static ReportViewer* present(ReportViewer* v, ReportWindowHost* host, QWidget* opener);
    // The viewer's keys, handled as key events (not shortcuts, which need an active window: a station
    // without a window manager may never have one): pages, zoom, P to print, ESC to close.
    bool handleKey(QKeyEvent* e);
    void refresh();
    void finish();

    std::unique_ptr<Layout> m_layout;
    ReportServices m_services;
    QString m_record;
    Document m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_finished = false;

    QPushButton *m_first, *m_prev, *m_next, *m_last, *m_print;
    QLabel* m_pageLabel;
    QComboBox* m_zoomBox;
    QScrollArea* m_scroll;
    QLabel* m_pageView;
};

} // namespace fx::report
