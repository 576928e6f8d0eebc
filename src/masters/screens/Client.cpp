/*
 * Shows the station profile for editing and saves it on OK. The constructor builds the widgets,
 * probes the serial ports and fills the boxes from the profile in the AppContext; from then on the
 * widgets hold the edits. edit() gathers them into a ProfileEdit, changed() compares that with the
 * profile, and ok() saves it and reloads the profile. A list with nothing selected means "leave as
 * stored" all the way through, so stored values the lists do not offer survive a save. Return and
 * Escape walk through the boxes in the order of enterOrder().
 */
#include "masters/screens/Client.h"

#include "masters/ProfileEdit.h"
#include "masters/StateCodes.h"
#include "masters/screens/Controls.h"
#include "platform/serial/SystemPort.h"
#include "shell/PasswordStore.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"
#include "store/SerialFormat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcClient, "fx.masters")

constexpr int kPortCount = 4;

// A factory set in the context takes precedence, so every port this screen probes can be replaced
// from outside.
std::unique_ptr<serial::Port> makePort(AppContext& ctx) {
    if (ctx.makeMeterPort) return ctx.makeMeterPort();
    return std::make_unique<serial::SystemPort>();
}

// A port that opens, or that something else holds open, is there.
bool portPresent(serial::Port& port) {
    // The port is opened just to see whether it is there, and closed again at once so that it is
    // free for whoever uses it next.
    const serial::PortError err = port.open();
    if (err.ok()) port.close();
    return err.ok() || err.code == serial::kPortInUse;
}

// Items are the texts "1" to "12", which edit() turns back into numbers; the caller selects the
// stored month by text.
QComboBox* months(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (int m = 1; m <= 12; ++m)
        box->addItem(QString::number(m));
    return box;
}

// A text that is not in the list gives index -1 and clears the selection. A stored validity of 24
// months therefore shows as blank, and edit() leaves it out of the save.
void selectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
}

} // namespace

Client::Client(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("Client"), parent) {
    setWindowTitle(QStringLiteral("Customer History"));
    // Set before fill() and the key handling, which use it to decide whether the port and password
    // frames take part.
    m_service = ctx.serviceMode == ServiceMode::ServiceConsole;
    // The order matters: build() creates the widgets the later calls work on, and listPorts() must
    // add the ports before fill() can select the stored one.
    build();
    applyButtonConventions();
    masters::ApplyMastersLook(this);
    listPorts();
    fill();
    m_name->setFocus();
}

void Client::build() {
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Customer History"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    // One row counter shared by addRow and optionFrame, so widgets appear in the grid in the order
    // of the calls.
    int row = 0;
    auto addRow = [&](QLabel* label, QWidget* w) {
        g->addWidget(label, row, 0);
        g->addWidget(w, row, 1);
        ++row;
    };
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const std::vector<KeyRule> upper{UpperKey};
    m_name = masters::MakeBox(frame, "TxtName", 30, {LettersOnlyKey, UpperKey});
    m_address = masters::MakeBox(frame, "TxtAddress", 30, upper);
    m_address1 = masters::MakeBox(frame, "TxtAddress1", 30, upper);
    m_state = masters::MakeBox(frame, "TxtState", 30, upper);
    m_cbCode = new QComboBox(frame);
    m_cbCode->setObjectName(QStringLiteral("CbCode"));
    m_phone = masters::MakeBox(frame, "TxtPhoneno", 10, upper);
    m_code = masters::MakeBox(frame, "TxtCode", 15, upper);
    m_auth = masters::MakeBox(frame, "TxtAuthorisationNo", 15, upper);
    m_validity = months(frame, "CbValidity");
    m_bharatStage = months(frame, "CmbBharatStage");
    m_format = new QComboBox(frame);
    m_format->setObjectName(QStringLiteral("CbFormat"));
    m_licnum = masters::MakeBox(frame, "Textlicnum", 10, upper);
    m_licdate = masters::MakeBox(frame, "TxtLicdate", 10, upper);
    // These two labels are kept as members because showStateFrames() rewords them by state.
    m_lbCode = label("LbCode", QStringLiteral("Licence  Code"));
    m_lbAuth = label("LbAuthorisation", QString());

    addRow(label("LbName", QStringLiteral("Name")), m_name);
    addRow(label("LbAddress", QStringLiteral("Address")), m_address);
    addRow(label("LbAddress1", QString()), m_address1);
    addRow(label("LbState", QStringLiteral("State")), m_state);
    addRow(label("LbStateCode", QStringLiteral("State Code")), m_cbCode);
    addRow(label("LbPhone", QStringLiteral("Phone No.")), m_phone);
    addRow(m_lbCode, m_code);
    addRow(m_lbAuth, m_auth);
    addRow(label("LbValidity", QStringLiteral("BSIII And Before Validity Months")), m_validity);
    addRow(label("LbBharatStage", QStringLiteral("BSIV And Above Validity Months")), m_bharatStage);
    addRow(label("LbFormat", QStringLiteral("Date Format")), m_format);
    addRow(label("LbLicnum", QStringLiteral("Licence No.")), m_licnum);
    addRow(label("LbLicdate", QStringLiteral("Licence validity")), m_licdate);

    // Each pair of radio buttons has its own group box as parent, and Qt makes buttons of one
    // parent exclude each other; in a common parent, choosing a data entry option would clear the
    // RTO answer. The buttons are handed back through the references.
    auto optionFrame = [&](const char* name, const QString& caption, QRadioButton*& a, const char* aName,
                           const QString& aText, QRadioButton*& b, const char* bName, const QString& bText) {
        auto* box = new QGroupBox(caption, frame);
        box->setObjectName(QLatin1String(name));
        auto* l = new QHBoxLayout(box);
        a = new QRadioButton(aText, box);
        a->setObjectName(QLatin1String(aName));
        b = new QRadioButton(bText, box);
        b->setObjectName(QLatin1String(bName));
        l->addWidget(a);
        l->addWidget(b);
        g->addWidget(box, row++, 0, 1, 2);
        return box;
    };
    m_rto = optionFrame("FraRto", QStringLiteral("RTO Statement"), m_yes1, "OptYes1", QStringLiteral("Yes"),
                        m_no1, "OptNo1", QStringLiteral("No"));
    m_dataEntry = optionFrame("FraDataEntry", QStringLiteral("Data Entry"), m_yes2, "OptYes2",
                              QStringLiteral("After Test"), m_no2, "OptNo2", QStringLiteral("Before Test"));

    m_portFrame = new QGroupBox(QStringLiteral("Serial port Setting(For service engineer only)"), frame);
    m_portFrame->setObjectName(QStringLiteral("FraPort"));
    auto* pl = new QGridLayout(m_portFrame);
    m_port = new QComboBox(m_portFrame);
    m_port->setObjectName(QStringLiteral("Combo1"));
    // The port frame is the parent of both baud buttons, so they exclude each other apart from the
    // option pairs above.
    m_4800 = new QRadioButton(QStringLiteral("4800"), m_portFrame);
    m_4800->setObjectName(QStringLiteral("Opt4800"));
    m_9600 = new QRadioButton(QStringLiteral("9600"), m_portFrame);
    m_9600->setObjectName(QStringLiteral("Opt9600"));
    pl->addWidget(m_port, 0, 0, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("Baud rate"), m_portFrame), 1, 0, 1, 2);
    pl->addWidget(m_4800, 2, 0);
    pl->addWidget(m_9600, 2, 1);
    g->addWidget(m_portFrame, row++, 0, 1, 2);

    m_passwordFrame = new QGroupBox(frame);
    m_passwordFrame->setObjectName(QStringLiteral("FraPassword"));
    auto* wl = new QHBoxLayout(m_passwordFrame);
    // Stays empty when the screen is filled: text in it means a new password was typed.
    m_password = masters::MakePasswordBox(m_passwordFrame, "TxtPassword", 10, upper);
    wl->addWidget(new QLabel(QStringLiteral("Password"), m_passwordFrame));
    wl->addWidget(m_password);
    g->addWidget(m_passwordFrame, row++, 0, 1, 2);

    m_ok = masters::MakeButton(frame, "OKButton", QStringLiteral("&OK"));
    m_cancel = masters::MakeButton(frame, "CancelButton", QStringLiteral("&Cancel"));
    // OK and Cancel side by side in their own width, not stretched over the boxes' column.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_ok, m_cancel}) {
        b->setMinimumWidth(140);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    g->addLayout(buttons, row, 0, 1, 2);
    g->setColumnStretch(1, 1);
    outer->addWidget(frame, 0, Qt::AlignHCenter);
    frame->setMinimumWidth(760);
    outer->addStretch();

    // Return moves to the next box and Escape to the one before. `w` is captured by value, so each
    // handler keeps its own widget after the loop ends.
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_address, m_address1, m_state, m_cbCode,
                                                      m_phone, m_code, m_auth, m_validity, m_bharatStage,
                                                      m_format, m_licnum, m_licdate, m_port, m_password})
        masters::KeyActions::on(
            w, {{Qt::Key_Return, [this, w] { move(w, 1); }}, {Qt::Key_Escape, [this, w] { move(w, -1); }}});
    // OK is the last stop of the order, so it needs just the way back.
    masters::KeyActions::on(m_ok, {{Qt::Key_Escape, [this] { move(m_ok, -1); }}});
    // Connected before fill() runs, so selecting the stored code there already fires it;
    // showStateFrames() then sets the same visibility from that code.
    connect(m_cbCode, &QComboBox::currentTextChanged, this,
            [this](const QString& code) { m_dataEntry->setVisible(StateRules(code).hasDataEntryOption()); });
    connect(m_ok, &QPushButton::clicked, this, &Client::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
}

void Client::listPorts() {
    AppContext& c = ctx();
    // Ports 1 to 4 are probed one by one, each with a port object of its own. The number is stored
    // as item data, which fill() uses to find the stored port again.
    for (int n = 1; n <= kPortCount; ++n) {
        auto port = makePort(c);
        port->setCommPort(n);
        if (portPresent(*port)) m_port->addItem(QString::number(n), n);
    }
    // The meter may hang on a device of its own (a USB adapter): offered as it is configured.
    const QString device = c.settings.meterDevice.trimmed();
    // The device entry carries an invalid QVariant in place of a number, and that is how edit()
    // tells it from the numbered ports.
    if (!device.isEmpty()) {
        auto port = makePort(c);
        port->setDevice(device);
        if (portPresent(*port)) m_port->addItem(device, QVariant());
    }
}

void Client::fill() {
    const StationProfile& p = ctx().profile;
    const QString state = p.StateCode.trimmed();
    // A failed read is logged and not passed on: the rest of the profile can still be edited, and
    // the stored code is added to the list below.
    try {
        m_cbCode->addItems(masters::LoadStateCodes(*ctx().mainDb));
    } catch (const db::DbError& e) {
        qCWarning(lcClient).noquote()
            << "the state codes could not be read, the list stays empty:" << e.message();
    }
    // Adding items to an empty combo box selects the first one. Without this line a station with
    // no code would appear to have the first code of the list, and a save would store it.
    m_cbCode->setCurrentIndex(-1);
    if (!state.isEmpty()) {
        // A stored code missing from the table gets an entry, so that saving other fields does not
        // lose it. findText compares with case here, so a stored "kl" is listed beside "KL".
        if (m_cbCode->findText(state) < 0) m_cbCode->addItem(state);
        selectText(m_cbCode, state);
    }
    m_name->setText(p.StationName.trimmed());
    m_address->setText(p.AddressLine1.trimmed());
    m_address1->setText(p.AddressLine2.trimmed());
    m_state->setText(p.StateName);
    m_phone->setText(p.PhoneNo);
    m_code->setText(p.CentreCode);
    m_auth->setText(p.AuthorisationNo.trimmed());
    m_licnum->setText(p.LicenceNumber);
    m_licdate->setText(p.LicenceValidity);
    // If the stored port was not found, findData gives -1, nothing is selected and a save keeps
    // the stored number.
    m_port->setCurrentIndex(m_port->findData(p.CommPort));

    m_portFrame->setVisible(m_service);
    m_passwordFrame->setVisible(m_service);
    (p.Baud9600 == 1 ? m_9600 : m_4800)->setChecked(true);
    (p.MaduraiStatement == 1 ? m_yes1 : m_no1)->setChecked(true);
    (p.BmtcAfterTest == 1 ? m_yes2 : m_no2)->setChecked(true);
    showStateFrames(state);

    selectText(m_validity, QString::number(p.ValidityMonthsBS3));
    selectText(m_bharatStage, QString::number(p.ValidityMonthsBS4));
    // The list shows today's date written in each pattern instead of the pattern itself. Items are
    // added in the order of DateFormatOf, so a combo index is also a pattern index; edit() relies
    // on this.
    const QDate today = ctx().clock.today();
    for (int i = 0; !DateFormatOf(i).isEmpty(); ++i)
        m_format->addItem(masters::DateInPattern(today, DateFormatOf(i)));
    // Index -1, for a pattern that is none of the list's, leaves the box blank, and edit() then
    // passes the stored pattern on.
    m_format->setCurrentIndex(masters::DateFormatIndex(p.DateFormat));
}

// Asking for the RTO statement also changes what the licence code and authorisation boxes are
// called, so the wording and the frame hang on the same flag. enterOrder() later reads the
// visibility set here.
void Client::showStateFrames(const QString& code) {
    const StateRules rules(code);
    const bool tn = rules.asksRto();
    m_lbCode->setText(tn ? QStringLiteral("CenterCode") : QStringLiteral("Licence  Code"));
    m_lbAuth->setText(tn ? QStringLiteral("Authorisation Validity") : QStringLiteral("Test Station Code"));
    m_lbAuth->setVisible(rules.asksAuthorisation());
    m_auth->setVisible(rules.asksAuthorisation());
    m_rto->setVisible(tn);
    m_dataEntry->setVisible(rules.hasDataEntryOption());
}

// Built anew for each key press, because the authorisation box and the service-only widgets are
// not always part of it. The radio buttons are left out.
std::vector<QWidget*> Client::enterOrder() const {
    std::vector<QWidget*> order{m_name, m_address, m_address1, m_state, m_cbCode, m_phone, m_code};
    // isHidden() reports an explicit hide. isVisible() would also be false while the window itself
    // is not shown.
    if (!m_auth->isHidden()) order.push_back(m_auth);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_validity, m_bharatStage, m_format, m_licnum, m_licdate})
        order.push_back(w);
    if (m_service) {
        order.push_back(m_port);
        order.push_back(m_password);
    }
    order.push_back(m_ok);
    return order;
}

void Client::move(QWidget* from, int by) {
    const std::vector<QWidget*> order = enterOrder();
    const auto it = std::find(order.begin(), order.end(), from);
    // A widget that is not in the current order is ignored.
    if (it == order.end()) return;
    const auto i = it - order.begin();
    // Escape on the first box would lead out of the list, so it offers to leave the screen;
    // nothing is saved on this way out.
    if (by < 0 && i == 0) {
        if (ctx().prompter.ask(QStringLiteral("Do you want to exit?"))) closeSelf();
        return;
    }
    // The clamp holds the target inside the list: from index 3, the state box, Return gives 4, the
    // state code, while a step beyond OK stays on OK.
    const auto j = std::clamp<qsizetype>(i + by, 0, qsizetype(order.size()) - 1);
    order[j]->setFocus();
}

// Collects the widgets' contents without trimming, which SaveProfileEdit does. The password is not
// included; ok() adds its hash.
masters::ProfileEdit Client::edit() const {
    const StationProfile& p = ctx().profile;
    masters::ProfileEdit e;
    e.stationName = m_name->text();
    e.address1 = m_address->text();
    e.address2 = m_address1->text();
    e.stateName = m_state->text();
    e.stateCode = m_cbCode->currentText();
    e.phoneNo = m_phone->text();
    e.centreCode = m_code->text();
    e.authorisationNo = m_auth->text();
    e.licenceNumber = m_licnum->text();
    e.licenceValidity = m_licdate->text();
    e.dateFormat = m_format->currentIndex() >= 0 ? DateFormatOf(m_format->currentIndex()) : p.DateFormat;
    // Left unset when no month is selected, so the stored validity is kept and changed() does not
    // count it.
    if (m_validity->currentIndex() >= 0) e.validityBs3 = m_validity->currentText().toInt();
    if (m_bharatStage->currentIndex() >= 0) e.validityBs4 = m_bharatStage->currentText().toInt();
    // Option frames hidden for this state still answer, with the choice fill() made from the
    // profile.
    e.madurai = m_yes1->isChecked() ? 1 : 0;
    e.bmtc = m_yes2->isChecked() ? 1 : 0;
    e.baud9600 = m_9600->isChecked() ? 1 : 0;
    // Only a numbered port goes into the profile: a device path is an installation setting.
    if (m_service && m_port->currentIndex() >= 0 && m_port->currentData().isValid())
        e.commPort = m_port->currentData().toInt();
    return e;
}

// The RTO statement choice is not compared here; ok() deals with it separately.
bool Client::changed() const {
    const StationProfile& p = ctx().profile;
    const masters::ProfileEdit e = edit();
    // Both sides are trimmed because stored texts may carry blanks: an empty name is saved as " "
    // and must still equal an empty box.
    auto differs = [](const QString& typed, const QString& stored) {
        return typed.trimmed() != stored.trimmed();
    };
    // A selected date format is enough to make the result true, so ok() then asks even if nothing
    // was typed.
    return differs(e.stationName, p.StationName) || differs(e.address1, p.AddressLine1) ||
           differs(e.address2, p.AddressLine2) || differs(e.stateCode, p.StateCode) ||
           differs(e.stateName, p.StateName) || differs(e.phoneNo, p.PhoneNo) ||
           (e.commPort && *e.commPort != p.CommPort) || differs(e.centreCode, p.CentreCode) ||
           differs(e.authorisationNo, p.AuthorisationNo) || differs(e.licenceValidity, p.LicenceValidity) ||
           differs(e.licenceNumber, p.LicenceNumber) || m_format->currentIndex() >= 0 ||
           // Edits of these would otherwise be lost whenever the stored date format is none of the list's.
           (e.validityBs3 && *e.validityBs3 != p.ValidityMonthsBS3) ||
           (e.validityBs4 && *e.validityBs4 != p.ValidityMonthsBS4) || e.baud9600 != p.Baud9600 ||
           e.bmtc != p.BmtcAfterTest || (m_service && !m_password->text().isEmpty());
}

void Client::ok() {
    AppContext& c = ctx();
    if (changed()) {
        // Answering no skips the save and still closes the screen, dropping the edits.
        if (c.prompter.ask(QStringLiteral("Do you want to modify?"))) {
            masters::ProfileEdit e = edit();
            if (m_service && !m_password->text().isEmpty())
                e.passwordHash = HashSpecialPassword(m_password->text());
            try {
                masters::SaveProfileEdit(*c.mainDb, e);
            } catch (const db::DbError& err) {
                c.prompter.message(err.message(), PromptIcon::Error);
                // The screen stays open with everything typed, so the user can correct it or try
                // again. The profile in memory has not been touched yet.
                return;
            }
            // Done once the save has succeeded. The serial format is loaded after the profile
            // because it is given that profile, which must already hold the saved values.
            c.profile.MaduraiStatement = e.madurai;
            c.profile.Baud9600 = e.baud9600;
            c.profile.BmtcAfterTest = e.bmtc;
            c.profile.PreviousJob = 0;
            LoadStationProfile(*c.mainDb, c.profile);
            LoadSerialFormat(*c.mainDb, c.profile, c.clock);
            c.prompter.message(QStringLiteral("Record Updated"), PromptIcon::Information);
        }
    } else if (c.rules().choosesMaduraiStatement()) {
        // Reached when changed() found nothing: the RTO choice alone is saved without a question,
        // on stations whose rules offer it.
        const int madurai = m_yes1->isChecked() ? 1 : 0;
        try {
            masters::SaveMaduraiChoice(*c.mainDb, madurai);
        } catch (const db::DbError& err) {
            c.prompter.message(err.message(), PromptIcon::Error);
            return;
        }
        // Set after the write, so a failed save leaves the profile in step with the table.
        c.profile.MaduraiStatement = madurai;
    }
    closeSelf();
}

} // namespace fx
