// The conventions every screen shares: button highlight, border shapes, labels, key filters, list stepping,
// waiting.
#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace fx {

class Clock;

inline const QColor kFocusFace{255, 255, 0}; // focused command button, chosen option
inline const QColor kButtonFace{192, 192, 192};
inline const QColor kScreenBackground{0, 0, 64}; // a screen's background unless it sets its own

// A focused command button is yellow with italic text; growPt makes its font that much larger while focused.
void GotFocusColour(QAbstractButton* button, int growPt = 0);
void LostFocusColour(QAbstractButton* button, int growPt = 0);
// Every control of the screen whose name contains "Cmd" gets the grey face.
void ButtonFaceReset(QWidget* screen);
// Installs GotFocusColour/LostFocusColour on every command button ("Cmd" in its name) of the screen.
void UseFocusColours(QWidget* screen, int growPt = 0);

// A rectangle border drawn over a panel (the old shape control); it lets clicks through.
QFrame* MakeBorderShape(QWidget* parent, const QString& name, const QColor& colour = Qt::white);
// Fits the shape just inside the frame: left 10, top 10, the frame's width - 10 and height - 10.
void FocusFrameSetup(QWidget* frame, QWidget* shape);
// The five shapes B1 … B5 of a screen, each 30 further in than the one before; all shown.
void NestedBorders(QWidget* screen);

// The bold, word-wrapped caption of a full-screen panel: pt points in the given colour, centred unless told.
QLabel* MakeBoldLabel(QWidget* parent, const QString& name, const QString& text, int pt,
                      const QColor& colour = Qt::white, Qt::Alignment align = Qt::AlignCenter);

// Key filters on character codes, as typed into a text box; 0 means the key is discarded.
int UpperKey(int ch);
int LettersOnlyKey(int ch); // A–Z, a–z, space and backspace pass
int DigitsOnlyKey(int ch);  // 0–9 and backspace pass
using KeyRule = int (*)(int);
// Applies the rules, in order, to every character typed into box (keys without a character, Enter, Esc,
// Delete and Ctrl combinations pass untouched; an Alt key that no access key took types nothing; characters
// outside the basic plane are refused).
// Example: FilterKeys(TxtName, {LettersOnlyKey, UpperKey}).
void FilterKeys(QWidget* box, std::vector<KeyRule> rules);
// FilterKeys, and a validator with the same rules, so that pasted, dropped and programmatically set text
// obeys them too: refused characters are left out, changed ones changed (text set from stored data as well).
// Control characters, line separators and characters outside the basic plane never get into the box, with
// or without rules. wholeValues (such as a "*****" placeholder) are kept as they are.
void FilterText(QLineEdit* box, std::vector<KeyRule> rules, QStringList wholeValues = {});
// The text a box with these rules would hold for `text` (what the validator makes of it).
QString ApplyKeyRules(const QString& text, const std::vector<KeyRule>& rules);

// Arrow keys in a pick list under a text box: select the entry above (below) and copy its text into the box.
// At the last loaded entry a list that fills itself in pages fetches the next page first.
void ListStepUp(QAbstractItemView* list, QLineEdit* box);
void ListStepDown(QAbstractItemView* list, QLineEdit* box);

} // namespace fx
