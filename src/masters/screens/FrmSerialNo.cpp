#include "masters/screens/FrmSerialNo.h"

#include "masters/screens/Controls.h"
#include "masters/screens/EnterKeys.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"
#include "store/SerialFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcSerialNo, "fx.masters")

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Shows the stored digit count, or nothing chosen when the list has no such entry.
void showDigits(QComboBox* box, const QString& stored) {
    bool ok = false;
    const double d = stored.trimmed().toDouble(&ok);
    box->setCurrentIndex(ok ? box->findText(QString::number(static_cast<int>(d))) : -1);
}

} // namespace

FrmSerialNo::FrmSerialNo(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmSerialNo"), parent) {
    m_preText = UsesSerialPreText(ctx.profile.StateCode);
    QVBoxLayout* layout = masters::CentredColumn(this, 480);
    if (m_preText) {
        buildPreTextFrame();
        layout->addWidget(m_preTextFrame);
    } else {
        buildFlagFrame();
        layout->addWidget(m_flagFrame);
    }
    applyButtonConventions();
    masters::ApplyMastersLook(this);
}

void FrmSerialNo::buildFlagFrame() {
    m_flagFrame = new QGroupBox(QStringLiteral("Serial Number Format"), this);
    m_flagFrame->setObjectName(QStringLiteral("FraFlags"));
    auto* l = new QVBoxLayout(m_flagFrame);
    auto check = [&](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, m_flagFrame);
        c->setObjectName(QLatin1String(name));
        l->addWidget(c);
        return c;
    };
    m_chkScode = check("ChkScode", QStringLiteral("State Code"));
    m_chkCcode = check("ChkCcode", QStringLiteral("Center Code"));
    m_chkYr = check("ChkYr", QStringLiteral("Current Year"));
    m_chkSno = check("ChkSno", QStringLiteral("Serial Number(0,1,2,....)"));
    m_chkSno->setChecked(true);
    // The running number is always part of the serial number: a click leaves it ticked.
    connect(m_chkSno, &QCheckBox::clicked, m_chkSno, [this] { m_chkSno->setChecked(true); });

    l->addWidget(new QLabel(QStringLiteral("No. Of digit for serial no."), m_flagFrame));
    m_combo1 = new QComboBox(m_flagFrame);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    for (int d = 2; d <= 6; ++d)
        m_combo1->addItem(QString::number(d));
    l->addWidget(m_combo1);
    l->addWidget(
        new QLabel(QStringLiteral("Printing order will be Statecode,Centercode,Currentyear, Serialnumber."),
                   m_flagFrame));
    m_cmdApply = button(m_flagFrame, "CmdApply", QStringLiteral("&Apply"));
    m_cmdCnl = button(m_flagFrame, "CmdCnl", QStringLiteral("&Cancel"));
    l->addWidget(m_cmdApply);
    l->addWidget(m_cmdCnl);

    SerialFormatRow row;
    try {
        row = ReadSerialFormatRow(*ctx().mainDb);
    } catch (const db::DbError& e) {
        qCWarning(lcSerialNo).noquote()
            << "the serial number format could not be read, no flag is set:" << e.message();
    }
    m_chkScode->setChecked(row.scodeFlag.trimmed() == QLatin1String("1"));
    m_chkCcode->setChecked(row.ccodeFlag.trimmed() == QLatin1String("1"));
    m_chkYr->setChecked(row.yearFlag.trimmed() == QLatin1String("1"));
    showDigits(m_combo1, row.digits);

    masters::EnterKeys::on(m_combo1, [this] { m_cmdApply->setFocus(); });
    masters::EnterKeys::on(m_cmdApply, {});
    masters::EnterKeys::on(m_cmdCnl, {});
    connect(m_cmdApply, &QPushButton::clicked, this, &FrmSerialNo::applyFlags);
    connect(m_cmdCnl, &QPushButton::clicked, this, &FrmSerialNo::finish);
}

void FrmSerialNo::buildPreTextFrame() {
    m_preTextFrame = new QGroupBox(QStringLiteral("Serial Number Format"), this);
    m_preTextFrame->setObjectName(QStringLiteral("FraPreText"));
    auto* l = new QVBoxLayout(m_preTextFrame);
    l->addWidget(new QLabel(QStringLiteral("Enter the PreText of serial number format"), m_preTextFrame));
    m_txtSno = new QLineEdit(m_preTextFrame);
    m_txtSno->setObjectName(QStringLiteral("TxtSno"));
    FilterText(m_txtSno, {});
    l->addWidget(m_txtSno);
    l->addWidget(new QLabel(QStringLiteral("No. Of digit for serial no."), m_preTextFrame));
    m_cbDigit = new QComboBox(m_preTextFrame);
    m_cbDigit->setObjectName(QStringLiteral("CbDigit"));
    for (int d = 1; d <= 6; ++d)
        m_cbDigit->addItem(QString::number(d));
    l->addWidget(m_cbDigit);
    m_cmdApply1 = button(m_preTextFrame, "CmdApply1", QStringLiteral("&Apply"));
    m_cmdCancel1 = button(m_preTextFrame, "CmdCancel1", QStringLiteral("&Cancel"));
    l->addWidget(m_cmdApply1);
    l->addWidget(m_cmdCancel1);

    try {
        const db::Row c = ctx().mainDb->first(QStringLiteral("SELECT serialno FROM customer"));
        if (!c.isEmpty()) {
            m_txtSno->setText(c.text(0));
            ctx().profile.SerialPrefix = c.text(0);
        }
        showDigits(m_cbDigit, ReadSerialFormatRow(*ctx().mainDb).digits);
    } catch (const db::DbError& e) {
        qCWarning(lcSerialNo).noquote() << "the serial pre-text could not be read:" << e.message();
    }

    masters::EnterKeys::on(
        m_txtSno, [this] { m_cbDigit->setFocus(); }, [this] { finish(); });
    masters::EnterKeys::on(
        m_cbDigit, [this] { m_cmdApply1->setFocus(); }, [this] { m_txtSno->setFocus(); });
    masters::EnterKeys::on(m_cmdApply1, {});
    masters::EnterKeys::on(m_cmdCancel1, {});
    connect(m_cmdApply1, &QPushButton::clicked, this, &FrmSerialNo::applyPreText);
    connect(m_cmdCancel1, &QPushButton::clicked, this, &FrmSerialNo::finish);
}

bool FrmSerialNo::refuseWhenFrozen() {
    bool frozen = true;
    try {
        frozen = NumberingFrozen(*ctx().mainDb);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return true;
    }
    if (frozen)
        ctx().prompter.message(QStringLiteral("Can be modify only if no test is conducted"),
                               PromptIcon::Error);
    return frozen;
}

void FrmSerialNo::applyFlags() {
    if (refuseWhenFrozen()) return;
    const SerialFlags flags{m_chkScode->isChecked(), m_chkCcode->isChecked(), m_chkYr->isChecked()};
    const int digits = m_combo1->currentIndex() < 0 ? 2 : m_combo1->currentText().toInt();
    QString preText;
    try {
        preText = StoredPreText(*ctx().mainDb);
        SaveSerialFlags(*ctx().mainDb, flags, digits);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    ctx().profile.SerialDigits = digits;
    // The prefix a restart builds from the saved format: one series before and after the next start.
    ctx().profile.SerialPrefix = PrefixFromFlags(flags, preText, ctx().profile, ctx().clock.today().year());
    ctx().prompter.message(QStringLiteral("Data Saved"), PromptIcon::Information);
    finish();
}

void FrmSerialNo::applyPreText() {
    if (refuseWhenFrozen()) return;
    const QString preText = m_txtSno->text().trimmed();
    const int digits = m_cbDigit->currentIndex() < 0 ? 2 : m_cbDigit->currentText().toInt();
    try {
        SaveSerialPreText(*ctx().mainDb, preText, digits);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    ctx().profile.SerialPrefix = preText;
    ctx().profile.SerialDigits = digits;
    ctx().prompter.message(QStringLiteral("Data Saved"), PromptIcon::Information);
    finish();
}

void FrmSerialNo::finish() {
    emit closed();
    closeSelf(); // the frame gives the focus back to the button that opened the screen
}

} // namespace fx
