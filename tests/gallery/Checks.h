// The checks over a rendered screen: text that does not fit, controls over each other, text too faint for
// what is painted behind it, a screen that lets the one under it show through, a focus that shows nothing.
#pragma once

#include "Gallery.h"

#include <QImage>
#include <QPoint>

class QWidget;

namespace fx::gallery {

// A widget's name in a finding: its objectName, else its class and text.
QString WidgetName(const QWidget* w);

// WCAG 2.1 contrast ratio of two colours (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

// The checks on the visible widgets of root (a screen or a message box), whose picture is image with root's
// top-left corner at origin. Findings are appended to out, named after screen.
void CheckLayout(const QString& screen, QWidget* root, const QImage& image, QPoint origin,
                 const QString& shot, std::vector<Finding>& out);

// The screen paints its whole area (nothing of the screen under it shows through).
void CheckBackground(const QString& screen, QWidget* root, const QString& shot, std::vector<Finding>& out);

// The focused widget shows the focus (the yellow face of the focused button or box).
void CheckFocusShown(const QString& screen, QWidget* focused, const QString& shot, std::vector<Finding>& out);

} // namespace fx::gallery
