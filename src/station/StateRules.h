// What the station's state changes in the program, in one place: the screens and statements ask these
// rules instead of comparing the state code themselves. The code is taken trimmed and in capitals, as the
// old database compared it.
#pragma once

#include "store/StationProfile.h"

#include <QString>

namespace fx {

class StateRules {
public:
    StateRules() = default;
    // A state code alone (a code being chosen on the customer screen): the profile's switches are off.
    explicit StateRules(const QString& code) : m_code(code.trimmed().toUpper()) {}
    explicit StateRules(const StationProfile& p)
        : m_code(p.StateCode.trimmed().toUpper()), m_madurai(p.MaduraiStatement != 0),
          m_previousJob(p.PreviousJob == 1), m_bmtc(p.BmtcAfterTest == 1) {}

    const QString& code() const { return m_code; }
    bool is(const char* code) const { return m_code == QLatin1String(code); }

    // ---- the station's own details
    bool asksAuthorisation() const { return is("TN") || is("WB"); } // authorisation or test station code
    bool asksRto() const { return is("TN"); }
    bool hasDataEntryOption() const { return is("KA"); }
    bool numbersFromFreePreText() const { return is("TN") || is("DL"); } // the serial prefix is typed freely
    bool choosesMaduraiStatement() const { return is("TN"); }

    // ---- the test
    bool asksEngineType() const { return is("TN"); }
    bool asksAddressAndVehicleMode() const { return is("BH"); } // and the mode chooses the fitness sheet
    bool showsJobNumber() const { return !is("DL"); }
    bool resumesPreviousJob() const { return is("TN") && m_previousJob; }
    bool bmtcAfterTest() const { return is("KA") && m_bmtc; }
    bool fitnessAfterCommercialTest() const { return is("BH"); }
    bool marksPreviousJob() const { return is("TN"); } // a stored test is the job to resume next time
    bool delhiCategories() const { return is("DL"); }  // vehicle master's Delhi category; no per-type counts
    // The entry screen's year of manufacture: a day, a month or a year.
    const char* yearPickerFormat() const {
        if (is("BH") || is("PY")) return "dd/MM/yyyy";
        if (is("TN")) return "MMM,yyyy";
        return "yyyy";
    }

    // ---- the certificate viewer
    bool viewerRemarks() const { return is("DL") || is("WB"); }
    bool cancelsTests() const { return is("DL") || is("GJ"); }
    bool refusesPrintOfCancelled() const { return is("DL"); }
    bool listsCancellations() const { return is("DL"); }
    bool writesTnDataFile() const { return is("TN"); }
    bool makesWordDocuments() const { return is("BH"); }    // F10, commercial vehicles
    bool photoOnlyOfTheNewTest() const { return is("TN"); } // and deleted when the operator leaves it
    bool checksKeralaTrials() const { return is("KL"); }
    bool printsColouredSheets() const { return is("BH"); }
    bool tamilNaduPositions() const { return is("TN"); }
    bool pressesWbPreCertificate() const { return is("WB"); }
    bool preprintedDelhiSheet() const { return is("DL"); }
    bool keralaFormats() const { return is("KL"); }
    bool editsRejectionPositions() const { return !is("DL"); }

    // ---- statements
    bool delhiReportMenu() const { return is("DL") || is("KA"); }
    bool maduraiStatement() const { return is("TN") && m_madurai; }
    bool singleMonthSummary() const { return is("KL") || maduraiStatement(); }
    bool karnatakaStatements() const { return is("KA"); }
    bool delhiStatements() const { return is("DL"); }
    bool keralaStatement() const { return is("KL"); }
    bool gujaratSummary() const { return is("GJ"); }
    bool westBengalSummary() const { return is("WB"); }

private:
    QString m_code;
    bool m_madurai = false;
    bool m_previousJob = false;
    bool m_bmtc = false;
};

} // namespace fx
