// The two certificate position editors, Printersetting (pass) and RejPrintersetting (rejection): every
// printed item's X, Y and print check, the state presets, and saving the row.
#pragma once

#include "shell/Screen.h"
#include "station/StateRules.h"

#include <QColor>
#include <QHash>
#include <QVector>

#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fx {
class MDIForm1;
}

namespace fx::cert {

struct Preset;

class PositionEditor : public Screen {
    Q_OBJECT
public:
    ~PositionEditor() override;

    // Chooses a colour for a Bihar colour button: called with the current colour, it calls `chosen` once a
    // colour was picked (not at all when the choice is cancelled). The default opens the colour dialog.
    using ColourPicker =
        std::function<void(const QColor& current, std::function<void(const QColor&)> chosen)>;
    void setColourPicker(ColourPicker picker) { m_pickColour = std::move(picker); }

    // The "&Default" button: the preset of the station's state, or nothing for a state without one.
    void applyDefault();
    // The "&Ok" button: checks the limit, writes the row, reloads the in-memory copies, says "Data saved" and
    // closes.
    void save();

    // The colour numbers held for the Bihar sheets (red + 256 green + 65536 blue, as text).
    QString pucBackground() const { return m_pucBackground; }
    QString fitnessBackground() const { return m_fitnessBackground; }

signals:
    // The screen is done; its opener re-enables itself and takes the focus back.
    void closed();

protected:
    PositionEditor(AppContext& ctx, bool rejection, const QString& name, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Item;
    void build();
    void buildRow(QWidget* parent, QGridLayout* grid, int row, Item& item);
    void loadRow();
    void connectAids();
    void chainKeys();
    void fillPreset(const Preset& p);
    void keepInsidePhoto(QLineEdit* box);
    void pickColour(QPushButton* button, QString& held);
    void finish();
    Item* item(const char* xColumn);

    bool m_rejection;
    QString m_table;
    StateRules m_rules;
    QVector<Item*> m_items;
    QHash<QString, QLineEdit*> m_singles; // GAPY, PHOTOWIDTH, PHOTOHEIGHT
    QCheckBox* m_chkHeading = nullptr;
    QCheckBox* m_chkBorder = nullptr;
    QCheckBox* m_chkSno = nullptr;
    QRadioButton* m_optLandscape = nullptr;
    QRadioButton* m_optPortrait = nullptr;
    QPushButton* m_cmdApply = nullptr;
    QPushButton* m_cmdDefault = nullptr;
    QPushButton* m_cmdCnl = nullptr;
    QPushButton* m_cmdPucBc = nullptr;
    QPushButton* m_cmdFtBc = nullptr;
    QVector<QWidget*> m_chain; // ENTER moves down it, ESC up
    QVector<QLineEdit*> m_onPhotoX, m_onPhotoY;
    QLineEdit* m_photoSnoX = nullptr; // checked against the photo on losing the focus only
    QString m_pucBackground, m_pucForeground, m_fitnessBackground, m_fitnessForeground;
    ColourPicker m_pickColour;
    bool m_loading = false;
};

// The pass certificate's editor ("Pass Print Setting", table printersetting).
class Printersetting final : public PositionEditor {
    Q_OBJECT
public:
    explicit Printersetting(AppContext& ctx, QWidget* parent = nullptr);
};

// The rejection certificate's editor ("Rejected Print Setting", table rejprintersetting).
class RejPrintersetting final : public PositionEditor {
    Q_OBJECT
public:
    explicit RejPrintersetting(AppContext& ctx, QWidget* parent = nullptr);
};

// Opens an editor on the main frame's stack over `opener` (disabled until it closes, then focused again).
PositionEditor* openPositionEditor(AppContext& ctx, bool rejection, QWidget* opener);
// Registers both editors with the frame under their names, for the settings menu and the service console.
void RegisterPositionEditors(AppContext& ctx, MDIForm1& frame);

} // namespace fx::cert
