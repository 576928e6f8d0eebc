/*
 * Saves each picture as it arrives and remembers just its path, names and size, so the images need
 * not stay in memory. The index is built at the end from those entries, so finish() belongs after
 * the last add(). Findings meet their pictures by path: Finding::shot has to equal Shot::file, or
 * the finding is counted but listed nowhere.
 */
#include "Gallery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace fx::gallery {

// Empties the folder with everything in it, so that no picture of an earlier run remains; dir must
// be a folder kept for the gallery alone.
GalleryWriter::GalleryWriter(QString dir) : m_dir(std::move(dir)) {
    QDir(m_dir).removeRecursively();
    QDir().mkpath(m_dir);
}

void GalleryWriter::add(const Shot& shot) {
    // The file name carries subfolders, as in 1024x768/new/FrmMenu.png, and save() does not create
    // them.
    const QString path = QDir(m_dir).filePath(shot.file);
    QDir().mkpath(QFileInfo(path).path());
    // Qt's quality runs the other way for PNG: 70 packs a screen into some tens of kilobytes, quickly.
    shot.image.convertToFormat(QImage::Format_RGB32).save(path, "PNG", 70);
    m_entries.push_back({shot.file, shot.screen, shot.state, shot.size});
}

void GalleryWriter::finish(const std::vector<Finding>& findings) {
    // One row per screen and state, one column per size: the same state at both sizes side by side.
    QMap<QString, QMap<QString, QString>> rows; // "screen — state" -> size -> file
    // Columns keep the order in which sizes first arrive, while the map sorts the rows by title.
    QStringList sizes;
    for (const Entry& e : m_entries) {
        const QString size = QStringLiteral("%1x%2").arg(e.size.width()).arg(e.size.height());
        if (!sizes.contains(size)) sizes << size;
        // A second picture of the same screen, state and size replaces the first in the table.
        rows[e.screen + QStringLiteral(" — ") + e.state][size] = e.file;
    }
    QMap<QString, QStringList> byShot;
    for (const Finding& f : findings)
        byShot[f.shot] << f.check + QStringLiteral(": ") + f.widget + QStringLiteral(" — ") + f.detail;
    auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString html = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Fumetrix screens</title><style>"
        "body{font-family:sans-serif;background:#222;color:#eee}td{vertical-align:top;padding:6px}"
        "img{width:640px;border:1px solid #888}h2{font-size:15px;margin:18px 0 4px}"
        "ul{color:#f99;font-size:12px;margin:2px 0}a{color:#9cf}</style></head><body>"
        "<h1>Fumetrix screens</h1><p>Every screen in the states an operator meets it; the pictures at full "
        "size open on a click. The checks' findings are listed under each picture.</p>");
    // Counts each finding on each picture, so one fault found at two sizes adds two here.
    html +=
        QStringLiteral("<p>%1 pictures, %2 findings.</p><table>").arg(m_entries.size()).arg(findings.size());
    html += QStringLiteral("<tr><th></th>");
    for (const QString& s : sizes)
        html += QStringLiteral("<th>%1</th>").arg(s);
    html += QStringLiteral("</tr>");
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        // The extra column is the empty cell that starts each picture row: two sizes span three.
        html += QStringLiteral("<tr><td colspan=\"%1\"><h2>%2</h2></td></tr><tr><td></td>")
                    .arg(sizes.size() + 1)
                    .arg(esc(it.key()));
        for (const QString& s : sizes) {
            const QString file = it.value().value(s);
            html += QStringLiteral("<td>");
            if (!file.isEmpty()) {
                // The path is relative to index.html, so the folder can be moved as a whole.
                html += QStringLiteral("<a href=\"%1\"><img src=\"%1\" loading=\"lazy\"></a>").arg(esc(file));
                const QStringList found = byShot.value(file);
                if (!found.isEmpty()) {
                    html += QStringLiteral("<ul>");
                    for (const QString& f : found)
                        html += QStringLiteral("<li>%1</li>").arg(esc(f));
                    html += QStringLiteral("</ul>");
                }
            }
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>\n");
    QFile f(QDir(m_dir).filePath(QStringLiteral("index.html")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(html.toUtf8());
}

} // namespace fx::gallery
