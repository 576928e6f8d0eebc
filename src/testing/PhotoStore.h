// The test's photo in the image database (table image1): stored under the certificate serial number.
#pragma once

#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace fx {

// Adds a row to <schema>.image1 with the JPEG's bytes (Photo), its path (Path) and the serial number (Jobno).
// `schema` names the image database on the connection: "main" when it is the image database itself, or the
// name it was ATTACHed under, so the storing step can keep the photo in the record's transaction.
// Returns false, storing nothing, when the file is missing or empty. Database errors throw db::DbError; a
// file that exists but cannot be read throws std::runtime_error (the test must not be stored without its
// photo silently). The picture files are not deleted here: call ClearPhotoFolder once the transaction has
// committed, so a failed store can be tried again with the same photo.
bool StorePhoto(db::Connection& conn, const QString& schema, const QString& jpgPath, const QString& serialNo);

// The stored photo of a serial number (the first row), or nullopt when there is none.
std::optional<QByteArray> LoadPhoto(db::Connection& conn, const QString& schema, const QString& serialNo);

} // namespace fx
