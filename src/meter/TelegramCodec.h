// Decoding a result block of the meter into the trial values: the character check, the split into
// telegrams, the PT/TS/TA/TR decoders. Pure: the owning screen's receive state in, what to do out.
#pragma once

#include "station/TrialValues.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace fx::meter {

// What each screen that owns a link keeps of the meter's input.
struct ReceiveState {
    QByteArray receiveText; // the last read (what the parser works on)
    QByteArray telegram;    // the current telegram text, without "#" and terminator
    QByteArray code;        // its two-letter code
    int16_t FormatErrorCount = 0;
};

// What the screen has to do after a parse.
struct DecodeOutcome {
    bool decoded = false;                // false: the buffer was rejected
    bool sendResendRequest = false;      // write "QRD"
    std::optional<QString> summary;      // show at once in the message label
    std::optional<QString> errorMessage; // show in a box with the error icon
};

// At most this many rejected buffers are answered with "QRD"; after that the error box shows.
inline constexpr int kMaxResendRequests = 5;

DecodeOutcome SEPERATE_DATA(ReceiveState& state, TrialValues& tv);
// The receive text is a malformed buffer: counted, answered with "QRD" (or the error box after five).
DecodeOutcome rejectBuffer(ReceiveState& state);

// Decodes one TR telegram text into trial trialNo (its two characters as sent); trials outside 1..10
// store nothing.
void STORE_TRIAL_VALUE(QByteArrayView trialNo, QByteArrayView telegram, TrialValues& tv);

// Result + "  OPA : " + opacity + "    K-Val : " + K, numbers in their shortest form.
QString summaryLine(const TrialValues& tv);
QString shortestNumber(double v);

// The receive text carries each of the four codes of a result block (the parser is offered only these).
bool holdsResultCodes(QByteArrayView text);
// The last trial telegram of a block (trial 01) and its terminator have arrived.
bool blockComplete(QByteArrayView text);
// A block has begun (its first telegram, PT, is there) but not ended yet.
bool blockIncomplete(QByteArrayView text);

} // namespace fx::meter
