// The screen gallery: every screen of the program opened on the real main frame, offscreen, in the states an
// operator meets it, rendered at the station sizes and checked for what makes a screen unreadable or
// unworkable from the keyboard.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace fx::gallery {

// What a check found on one widget of one screen. screen + check + widget name the finding; detail says
// what was measured (it may differ between sizes).
struct Finding {
    QString screen;
    QString check; // "text-fit", "overlap", "contrast", "background", "focus", "access-key"
    QString widget;
    QString detail;
    QString shot; // the picture it was found on

    QString key() const { return screen + QStringLiteral(" | ") + check + QStringLiteral(" | ") + widget; }
};

// One picture of the gallery.
struct Shot {
    QString file;   // e.g. "1024x768/new/FrmMenu.png"
    QString screen; // the screen's name
    QString state;  // "new station", "demo station, BR", "focus on CmdSave", "message box" ...
    QSize size;
    QImage image;
};

struct Options {
    std::vector<QSize> sizes{QSize(1024, 768), QSize(1920, 1080)};
    bool focusShots = false; // a picture for each focus stop too (the gallery; the test only checks them)
};

// Renders every screen at every size; onShot gets each picture as it is made. Returns what the checks found.
std::vector<Finding> RenderAll(const Options& options, const std::function<void(const Shot&)>& onShot);

// Writes the pictures under dir and dir/index.html showing them side by side.
class GalleryWriter {
public:
    explicit GalleryWriter(QString dir);
    void add(const Shot& shot);
    void finish(const std::vector<Finding>& findings);

private:
    QString m_dir;
    struct Entry {
        QString file, screen, state;
        QSize size;
    };
    std::vector<Entry> m_entries;
};

} // namespace fx::gallery
