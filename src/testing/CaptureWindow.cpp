/*
 * Works out the preview size from the state code and photo size, and keeps the driver offset as
 * text in the user's settings.
 */
#include "testing/CaptureWindow.h"

#include <QSettings>

namespace fx {

namespace {
const QString kOffsetKey = QStringLiteral("driver/index");
}

QSize CaptureWindowSize(const QString& stateCode, int photoWidthTwips, int photoHeightTwips) {
    if (stateCode.trimmed().compare(QStringLiteral("KL"), Qt::CaseInsensitive) == 0) return QSize(265, 190);
    // Integer division drops the remainder: 4010 by 3000 twips gives 250 by 200 pixels.
    return QSize(photoWidthTwips / 16, photoHeightTwips / 15);
}

int ReadDriverOffset(const QSettings& userSettings) {
    bool ok = false;
    const int v = userSettings.value(kOffsetKey, QStringLiteral("0")).toString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void WriteDriverOffset(QSettings& userSettings, int offset) {
    userSettings.setValue(kOffsetKey, QString::number(offset));
}

} // namespace fx
