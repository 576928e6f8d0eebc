// The deleted-data viewer: the archived tests in a grid with the photo of the current one; restore a date
// range, delete one test (Ctrl+D), or empty the archive.
#pragma once

#include "shell/Screen.h"

#include <memory>

class QDateEdit;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace fx::db {
class Connection;
}

namespace fx::service {

class ArchiveTests;
class MoveRun;

class FrmViewD final : public Screen {
    Q_OBJECT
public:
    explicit FrmViewD(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmViewD() override;
    bool moving() const { return m_run != nullptr; }

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    void showCurrentPhoto();
    void clearPhoto();
    void afterChange();
    void openDateFrame();
    void closeDateFrame();
    void restore();
    void restored(int moved, int total, bool stopped, const QString& error);
    void emptyArchive();
    void deleteCurrent();
    void setButtons(bool enabled);

    std::unique_ptr<db::Connection> m_archive, m_archiveImages;
    ArchiveTests* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_serial = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_empty = nullptr;
    QPushButton* m_exit = nullptr;
    QFrame* m_dateFrame = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    MoveRun* m_run = nullptr;
};

} // namespace fx::service
