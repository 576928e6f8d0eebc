// The capture window's size on the entry screen, and the per-user driver offset.
#pragma once

#include <QSize>
#include <QString>

class QSettings;

namespace fx {

// Kerala stations always preview at 265 × 190 pixels; the others at the pass certificate's photo size
// (twips), its width divided by 16 and its height by 15.
QSize CaptureWindowSize(const QString& stateCode, int photoWidthTwips, int photoHeightTwips);

// The offset added to the station's camera choice: section "driver", key "index", "0" when missing.
// A value that is not a number counts as 0.
int ReadDriverOffset(const QSettings& userSettings);
void WriteDriverOffset(QSettings& userSettings, int offset);

} // namespace fx
