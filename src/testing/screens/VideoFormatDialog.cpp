#include "testing/screens/VideoFormatDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace fx {

VideoFormatDialog::VideoFormatDialog(const QList<camera::VideoFormat>& formats, int current, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("VideoFormatDialog"));
    setWindowTitle(QStringLiteral("Video Format"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Picture format and resolution of the camera"), this));
    m_list->setObjectName(QStringLiteral("LstFormats"));
    for (const auto& f : formats)
        m_list->addItem(f.text());
    if (current >= 0 && current < m_list->count())
        m_list->setCurrentRow(current);
    else if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    m_list->setFocus();
}

int VideoFormatDialog::chosen() const {
    return m_list->currentRow();
}

void VideoFormatDialog::choose(QWidget* parent, const QList<camera::VideoFormat>& formats, int current,
                               std::function<void(std::optional<int>)> done) {
    if (formats.isEmpty()) {
        done(std::nullopt);
        return;
    }
    auto* d = new VideoFormatDialog(formats, current, parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, d, [d, done = std::move(done)](int result) {
        const int chosen = d->chosen();
        done(result == QDialog::Accepted && chosen >= 0 ? std::optional<int>(chosen) : std::nullopt);
    });
    d->open(); // window-modal, no event loop of its own
}

} // namespace fx
