#include "masters/screens/FrmVehicleType.h"

#include "masters/VehicleTypeModel.h"
#include "masters/screens/Controls.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace fx {

namespace {

// The cell editor takes what a text box of the screen takes: no control characters, pasted text included,
// names at most as long as the table keeps them. A fee is typed freely and checked when it is taken, so
// that letters are refused with a word rather than dropped without one.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            box->setObjectName(QStringLiteral("CellEditor"));
            box->setMaxLength(index.column() == 0 ? masters::VehicleTypeModel::kNameLength : 10);
            FilterText(box, {});
        }
        return w;
    }
};

} // namespace

FrmVehicleType::FrmVehicleType(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmVehicleType"), parent) {
    setWindowTitle(QStringLiteral("VEHICLE CATEGORY"));
    auto* l = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("VEHICLE CATEGORY"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    l->addWidget(title);
    m_model = new masters::VehicleTypeModel(*ctx.mainDb, this);
    m_model->setErrorHandler(
        [this](const QString& text) { this->ctx().prompter.message(text, PromptIcon::Error); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new CellDelegate(m_grid));
    // As the old grid: the arrows move between cells, typing or F2 opens the cell, ENTER takes the edit and
    // ESC drops it; Tab leaves the grid for "Exit".
    m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::DoubleClicked);
    m_grid->setTabKeyNavigation(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_grid->horizontalHeader()->resizeSection(1, 160);
    m_exit = masters::MakeButton(this, "CmdExit", QStringLiteral("E&xit"));
    m_exit->setMinimumWidth(160);
    l->addWidget(m_grid);
    l->addWidget(m_exit, 0, Qt::AlignHCenter);
    applyButtonConventions();
    masters::ApplyMastersLook(this);
    try {
        m_model->load();
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
    }
    m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setFocus();
    // ESC on the grid reaches it only when no cell is open (an open cell's editor takes ESC itself).
    masters::KeyActions::on(m_grid, {{Qt::Key_Escape, [this] { closeSelf(); }}});
    masters::KeyActions::on(m_exit, {{Qt::Key_Escape, [this] { closeSelf(); }}});
    // The main screen reads the categories again when it is shown next.
    connect(m_exit, &QPushButton::clicked, this, [this] { closeSelf(); });
}

} // namespace fx
