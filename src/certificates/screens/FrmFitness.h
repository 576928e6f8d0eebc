// Bihar's vehicle-fitness checklist, filled in right after a commercial vehicle's test; "Save" stores it and
// the certificate viewer follows with the test.
#pragma once

#include "certificates/Fitness.h"
#include "shell/Screen.h"

#include <QVector>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace fx {
class MDIForm1;
}

namespace fx::cert {

class FrmFitness : public Screen {
    Q_OBJECT
public:
    explicit FrmFitness(AppContext& ctx, QWidget* parent = nullptr);

    // What "Save" would store now.
    FitnessEntry entry() const;

signals:
    // Saved: the viewer is up (mode 4) and this screen is done.
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void fillFromTest();
    void save();

    std::array<QLineEdit*, kFitnessFields> m_fields{};
    std::array<QCheckBox*, kFitnessChecks> m_checks{};
    std::array<QLineEdit*, kFitnessItems> m_remarks{};
    QLineEdit* m_letterNo = nullptr;
    QLineEdit* m_letterValid = nullptr;
    QCheckBox* m_legendOk = nullptr;
    QCheckBox* m_legendNa = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QVector<QWidget*> m_chain; // what Enter and Esc walk
    bool m_saved = false;
};

// Opens the screen on top of `opener` (the main screen after a test).
FrmFitness* openFitness(AppContext& ctx, QWidget* opener);
// Registers the screen with the frame under the name "FrmFitness".
void RegisterFitness(AppContext& ctx, MDIForm1& frame);

} // namespace fx::cert
