/*
 * Writes two kinds of export file: a PDF page of sheet pictures and a semicolon-separated text
 * file of tests. The PDF path encodes the chosen sheets as JPEG files and draws them read back;
 * the text path steps through the query and writes one line per row. Both write through QSaveFile,
 * so the target name changes only at commit, and both restrict the finished file to its owner
 * before they set the result's path, which is what marks success.
 */
#include "certificates/DocumentExport.h"

#include "platform/files/OwnerOnly.h"
#include "platform/report/DisplayFormat.h"
#include "store/StationProfile.h"

#include <QImageWriter>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace fx::cert {

namespace {

// Pictures keep the size they print at on Rpt_Bihar, in points.
constexpr QSizeF kCertificatePt{8787 / 20.0, 5669 / 20.0};
// Sizes are given in twentieths of a point: 8787 / 20 is 439.35 pt wide, and the certificate's
// 5669 / 20 is 283.45 pt high.
constexpr QSizeF kFitnessPt{8787 / 20.0, kFitnessPrintHeight / 20.0};

// A name made of the station's own values must still be one file inside its folder.
QString safeFileName(QString name) {
    // Path separators, characters Windows forbids and control characters become "-": "AB/12:3" is
    // saved as "AB-12-3".
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    return name.replace(unsafe, QStringLiteral("-"));
}

bool writeJpeg(const QImage& image, const QString& path, QString* error) {
    QImageWriter writer(path, "jpeg");
    writer.setQuality(65);
    if (writer.write(image)) return true;
    *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
    return false;
}

// A column the row lacks reads as a null value, so its text is empty and callers need no check of
// their own.
QVariant field(const db::Row& row, const QString& column) {
    return row.has(column) ? row.value(column) : QVariant();
}

QVariant field(const db::Row& row, const char* column) {
    return field(row, QString::fromLatin1(column));
}

// The month and year of the year of registration, as the entry screen stored it ("Mar,2019" in Tamil Nadu,
// a full date elsewhere, or a year alone: then the month stays empty).
std::pair<QString, QString> monthAndYear(const QString& text) {
    const QString t = text.trimmed();
    const QLocale c = QLocale::c();
    // The first format that parses wins: "Mar,2019" gives "3" and "2019". The C locale reads
    // English month names on every desktop.
    for (const char* f : {"MMM,yyyy", "MMM, yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "MMM/yyyy"}) {
        const QDate d = c.toDate(t, QLatin1String(f));
        if (d.isValid()) return {QString::number(d.month()), QString::number(d.year())};
    }
    // Parsed as a date, a year alone would fall on 1 January, so the month is returned empty
    // instead of as "1".
    const QDate y = c.toDate(t, QStringLiteral("yyyy"));
    if (y.isValid()) return {QString(), QString::number(y.year())};
    return {};
}

// A value may hold neither the separator nor a line break: either would shift every later field.
QString clean(QString v) {
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Builds one line of 40 fields: 17 leading ones, ten pairs of trial values and 3 closing ones. A
// reader finds a field by its place, so an absent or empty column must still yield an empty field.
QString tnLine(const db::Row& r, const QString& centreCode) {
    const auto text = [&r](const char* column) { return field(r, column).toString(); };
    const auto formatted = [&r](const char* column, const char* format) {
        return report::formatValue(field(r, column), QLatin1String(format));
    };
    const auto [month, year] = monthAndYear(text("yrreg"));
    QStringList f;
    f << centreCode << text("SERIALNO") << text("VEHICLENO") << month << year << text("KMSCOVERED")
      << text("vehicletype") << text("ENGTYPE") << text("MAKE") << text("MODEL") << QStringLiteral("DIESEL")
      << formatted("testdate", "dd/MM/yyyy") << text("testtime") << formatted("validtill", "dd/MM/yyyy")
      << text("SPECOT") << text("SPECMR") << text("RPMLIMITS");
    // With RecCount 7, trials 1 to 3 are filled (7 is below 10, 9 and 8) and trials 4 to 10 are
    // blank. A null RecCount reads 0 and fills all ten.
    const int recCount = field(r, "RecCount").toInt();
    for (int k = 1; k <= 10; ++k) {
        // Trial k was recorded when RecCount < 11 - k.
        if (recCount < 11 - k) {
            f << report::formatValue(field(r, QStringLiteral("K%1").arg(k)), QStringLiteral("#0.00"))
              << field(r, QStringLiteral("mr%1").arg(k)).toString();
        } else {
            // Two blanks stand for the pair, so the closing fields stay at places 38 to 40.
            f << QStringLiteral(" ") << QStringLiteral(" ");
        }
    }
    f << text("oavg") << formatted("KAVG", "#0.00") << text("CUSTOMERNAME");
    QString line;
    // Cleaning comes after formatting, so the only semicolons in the line are the ones added here,
    // one after the last field too.
    for (const QString& v : f)
        line += clean(v) + QLatin1Char(';');
    return line;
}

} // namespace

FileResult CreateWordFile(const BiharSheets& sheets, int choice, const QString& dataFolder,
                          const QString& serial, const QString& workRoot) {
    FileResult out;
    QTemporaryDir work(QDir(workRoot).filePath(QStringLiteral("fumetrix-document-XXXXXX")));
    if (!work.isValid()) {
        out.error = QStringLiteral("cannot create a temporary folder in %1").arg(workRoot);
        return out;
    }
    struct Picture {
        QString file;
        QRectF at;
    };
    QVector<Picture> pictures;
    if (wantsCertificate(choice)) {
        const QString f = work.filePath(QStringLiteral("certificate.jpg"));
        if (!writeJpeg(sheets.certificate, f, &out.error)) return out;
        pictures.push_back({f, QRectF(kDocCertificateAt, kCertificatePt)});
    }
    if (wantsFitness(choice)) {
        const QString f = work.filePath(QStringLiteral("fitness.jpg"));
        if (!writeJpeg(sheets.fitness, f, &out.error)) return out;
        // With both sheets the certificate ends at 100 + 283.45 = 383.45 pt, and the fitness sheet
        // starts below it at 390.
        pictures.push_back(
            {f, QRectF(choice == kBiharBoth ? kDocFitnessBelowAt : kDocFitnessAloneAt, kFitnessPt)});
    }
    // A choice that asks for neither sheet ends here, before the target file is opened.
    if (pictures.isEmpty()) {
        out.error = QStringLiteral("nothing to put into the document");
        return out;
    }

    // Only the serial is cleaned; the folder is used as given. A document already saved for this
    // serial is replaced at commit.
    const QString path = QDir(dataFolder).filePath(safeFileName(serial) + QStringLiteral(".pdf"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return out;
    }
    {
        // The writer lives in its own block so that it is finished with the file before the commit
        // below.
        QPdfWriter writer(&file);
        writer.setResolution(72); // one device unit per point
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(serial);
        writer.setCreator(QStringLiteral("Fumetrix Station"));
        QPainter p;
        if (!p.begin(&writer)) {
            // Cancelling discards what was written and leaves an earlier document of this serial
            // as it was.
            file.cancelWriting();
            out.error = QStringLiteral("%1: cannot start the document").arg(path);
            return out;
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const Picture& pic : pictures) {
            const QImage image(pic.file);
            if (image.isNull()) {
                // The painter must end before the writer it draws on is destroyed.
                p.end();
                file.cancelWriting();
                out.error = QStringLiteral("%1 cannot be read back").arg(pic.file);
                return out;
            }
            // The whole picture is scaled into its rectangle, so its printed size does not depend
            // on its pixel count.
            p.drawImage(pic.at, image);
        }
        p.end();
    }
    if (!file.commit()) {
        out.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return out;
    }
    // The document carries the owner's name and vehicle.
    files::MakeOwnerOnly(path);
    out.path = path;
    return out;
}

QString tnDataFileName(const QString& centreCode, const QDate& from, const QDate& to) {
    // Code "AB/1" for 1 to 31 March 2024 gives "AB-1-D-01032024-31032024.txt".
    return safeFileName(centreCode + QStringLiteral("-D-") + from.toString(QStringLiteral("ddMMyyyy")) +
                        QLatin1Char('-') + to.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt"));
}

FileResult CreateTnDataFile(db::Connection& main, const StationProfile& profile, const QString& folder,
                            const QDate& from, const QDate& to) {
    FileResult out;
    db::Statement st = main.prepare(
        QStringLiteral("SELECT * FROM reading WHERE Testdate BETWEEN ? AND ? ORDER BY serialno"));
    st.bindAll({from, to});
    // The first step comes before any file is opened, so an empty range leaves none behind. The
    // loop below therefore writes the current row first and steps afterwards.
    if (!st.step()) {
        out.error = QLatin1String(kNoData);
        return out;
    }
    const QString path = QDir(folder).filePath(tnDataFileName(profile.CentreCode, from, to));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return out;
    }
    // Lines end as the authority's programs read them, with CR LF.
    do {
        file.write((tnLine(st.row(), profile.CentreCode) + QStringLiteral("\r\n")).toUtf8());
    } while (st.step());
    // QSaveFile remembers a failed write, so the commit also reports errors from the loop above.
    if (!file.commit()) {
        out.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return out;
    }
    files::MakeOwnerOnly(path);
    out.path = path;
    return out;
}

} // namespace fx::cert
