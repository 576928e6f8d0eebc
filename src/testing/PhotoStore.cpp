/*
 * Keeps test photos as blobs in the image1 table of the given schema, or of main when none is
 * named, found again by the serial number in Jobno. When a serial number has several rows,
 * LoadPhoto takes the one with the lowest rowid.
 */
#include "testing/PhotoStore.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace fx {

namespace {
QString imageTable(const QString& schema) {
    return db::quoteIdent(schema.isEmpty() ? QStringLiteral("main") : schema) + QStringLiteral(".") +
           db::quoteIdent(QStringLiteral("image1"));
}
} // namespace

bool StorePhoto(db::Connection& conn, const QString& schema, const QString& jpgPath,
                const QString& serialNo) {
    const QFileInfo info(jpgPath);
    // A missing or empty file is no error and stores nothing, but one that is there and cannot be
    // read throws.
    if (!info.exists() || info.size() == 0) return false;
    QFile f(jpgPath);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(jpgPath, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();
    // A short read must not be stored as the whole photo.
    if (bytes.size() != info.size())
        throw std::runtime_error(QStringLiteral("cannot read %1 completely").arg(jpgPath).toStdString());
    conn.exec(
        QStringLiteral("INSERT INTO %1 (`Photo`, `Path`, `Jobno`) VALUES (?, ?, ?)").arg(imageTable(schema)),
        {bytes, info.absoluteFilePath(), serialNo});
    return true;
}

std::optional<QByteArray> LoadPhoto(db::Connection& conn, const QString& schema, const QString& serialNo) {
    const db::Row r = conn.first(
        QStringLiteral("SELECT `Photo` FROM %1 WHERE `Jobno` = ? ORDER BY rowid").arg(imageTable(schema)),
        {serialNo});
    // A row whose photo is null counts as no photo.
    if (r.isEmpty() || r.isNull(0)) return std::nullopt;
    return r.value(0).toByteArray();
}

} // namespace fx
