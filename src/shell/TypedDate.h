// Typing a date into a day picker ("dd/MM/yyyy" or "dd/MM/yy"): the digits are taken as typed, left to right,
// and the date is set only once all of them are in and make a date the picker allows; anything else is
// refused with a message. The picker's own section editing would fix each part as it comes (29/02 against a
// year without a 29 February becomes 28/02), so the typed date silently became another one.
#pragma once

class QDateEdit;
class QWidget;

namespace fx {

class Prompter;

// The refusal shown for a typed date that is not a date, or one outside the picker's range.
inline constexpr const char* kInvalidTypedDate = "Invalid date";

// Takes over the typing of `picker` (arrows, the calendar and setDate() work as before).
void TypeDatesAsTyped(QDateEdit* picker, Prompter& prompter);
// The same for every day picker on `screen`.
void TypeDatesAsTyped(QWidget* screen, Prompter& prompter);

} // namespace fx
