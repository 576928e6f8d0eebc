// The screen checks over every screen of the program. FX_SCREENS_DIR set: the pictures and index.html go
// there too (./dev screens).
#include "Gallery.h"
#include "Checks.h"
#include "OpenFindings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTabBar>

#include <cstdio>
#include <memory>

namespace fx::gallery {
namespace {

// Holds the findings against kOpenFindings in both directions by Finding::key(). The detail stays
// out of the comparison, so a listed fault still matches when its measurement changes.
TEST(ScreenGallery, EveryScreenIsReadableAndShowsItsFocus) {
    const QString dir = qEnvironmentVariable("FX_SCREENS_DIR");
    std::unique_ptr<GalleryWriter> writer;
    Options options;
    // Without a folder the writer stays null: the callback then just counts the pictures, and the
    // checks run all the same.
    if (!dir.isEmpty()) {
        writer = std::make_unique<GalleryWriter>(dir);
        options.focusShots = true;
    }
    int shots = 0;
    const std::vector<Finding> found = RenderAll(options, [&](const Shot& s) {
        ++shots;
        if (writer) writer->add(s);
    });
    if (writer) writer->finish(found);
    // A run that rendered nothing would otherwise pass: no pictures give no findings, and with an
    // empty open list neither loop below has anything to compare.
    EXPECT_GT(shots, 40);

    // These strings must be put together exactly as Finding::key() does it, separators included,
    // or no line would match. An entry with an empty screen name is skipped.
    QSet<QString> open;
    for (const OpenFinding& f : kOpenFindings)
        if (*f.screen)
            open << QStringLiteral("%1 | %2 | %3")
                        .arg(QLatin1String(f.screen), QLatin1String(f.check), QString::fromUtf8(f.widget));
    // Points into found, which must stay unchanged while this map is in use. The first finding of
    // a key wins, so a fault seen at both sizes is reported once, with the first one's detail and
    // picture.
    QMap<QString, const Finding*> seen;
    for (const Finding& f : found)
        if (!seen.contains(f.key())) seen.insert(f.key(), &f);
    // FX_GALLERY_LIST=1 prints every finding as a line of the open list.
    if (qEnvironmentVariableIsSet("FX_GALLERY_LIST"))
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it)
            std::printf("    {\"?\", \"%s\", \"%s\", \"%s\"}, // %s\n", qPrintable(it.value()->screen),
                        qPrintable(it.value()->check),
                        it.value()->widget.toUtf8().replace('"', "\\\"").constData(),
                        qPrintable(it.value()->detail));
    for (auto it = seen.constBegin(); it != seen.constEnd(); ++it)
        EXPECT_TRUE(open.contains(it.key()))
            << it.key().toStdString() << ": " << it.value()->detail.toStdString() << " (on "
            << it.value()->shot.toStdString() << ")";
    for (const QString& k : open)
        EXPECT_TRUE(seen.contains(k)) << "mended, remove it from OpenFindings.h: " << k.toStdString();
}

} // namespace
} // namespace fx::gallery

namespace fx::gallery {
namespace {

// The checks themselves, on a panel made to fail each of them once, beside controls that pass.
TEST(ScreenChecks, FindEachFaultAndPassTheGoodControls) {
    QWidget panel;
    panel.setObjectName(QStringLiteral("Panel"));
    panel.resize(400, 300);
    // The fill makes a label paint its own Window colour; without it the panel would show through
    // and bg would not reach the picture.
    auto label = [&](const char* name, const QString& text, QRect geo, QColor fg, QColor bg) {
        auto* l = new QLabel(text, &panel);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geo);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, fg);
        p.setColor(QPalette::Window, bg);
        l->setPalette(p);
        return l;
    };
    label("Good", QStringLiteral("Vehicle No."), {10, 10, 200, 24}, Qt::white, QColor(0, 0, 64));
    label("Cut", QStringLiteral("Year of original Regn."), {10, 40, 40, 24}, Qt::white, QColor(0, 0, 64));
    // Black on this blue has a ratio of about 1.31: the blue's luminance is near 0.0156, and
    // (0.0156 + 0.05) / 0.05 = 1.31.
    label("Faint", QStringLiteral("Make"), {10, 70, 200, 24}, Qt::black, QColor(0, 0, 128));
    auto* a = new QPushButton(QStringLiteral("Save"), &panel);
    a->setObjectName(QStringLiteral("CmdSave"));
    a->setGeometry(220, 10, 100, 30);
    // Shares a corner with CmdSave, which covers x 220 to 320 and y 10 to 40: from (300, 34) that
    // is 20 by 6 pixels. The finding is expected under the button's name.
    label("Under", QStringLiteral("Owner Mobile"), {300, 34, 120, 24}, Qt::white, QColor(0, 0, 64));
    auto* box = new QLineEdit(&panel);
    box->setObjectName(QStringLiteral("TxtPlain"));
    box->setGeometry(10, 120, 200, 26);
    auto* tabs = new QTabBar(&panel);
    tabs->setObjectName(QStringLiteral("TabCut"));
    // With no scroll buttons, two tabs in 120 pixels have to shorten their text.
    tabs->setElideMode(Qt::ElideRight);
    tabs->setUsesScrollButtons(false);
    tabs->addTab(QStringLiteral("Calibration printout"));
    tabs->addTab(QStringLiteral("Tools"));
    tabs->setGeometry(10, 160, 120, 28);
    panel.show();
    // Qt gives a widget the keyboard focus only inside the active window, so setFocus() below
    // depends on this.
    QApplication::setActiveWindow(&panel);

    std::vector<Finding> out;
    CheckLayout(QStringLiteral("Panel"), &panel, panel.grab().toImage(), QPoint(0, 0), QString(), out);
    CheckBackground(QStringLiteral("Panel"), &panel, QString(), out);
    box->setFocus();
    CheckFocusShown(QStringLiteral("Panel"), box, QString(), out);
    QStringList keys;
    for (const Finding& f : out)
        keys << f.check + QLatin1Char(' ') + f.widget;
    // Sorting makes the order of the checks irrelevant. Repeats are kept, so a fault reported
    // twice fails as surely as one on Good.
    keys.sort();
    EXPECT_EQ(
        keys.join(QStringLiteral(", ")).toStdString(),
        "background Panel, contrast Faint, focus TxtPlain, overlap CmdSave, text-fit Cut, text-fit TabCut");
    EXPECT_NEAR(ContrastRatio(Qt::white, QColor(0, 0, 64)), 19.55, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
}

} // namespace
} // namespace fx::gallery
