// A temporary station that signs its tests, with a photo for each in the image database: what a backup
// copies, big enough that a copy takes several steps.
#pragma once

#include "TempStation.h"
#include "store/RecordSeal.h"

#include <QByteArray>

namespace fx::test {

// The backup passphrase the owner keeps; the station's key is not the built-in one, so a backup that
// carried it in the clear would show it.
inline const QString kBackupPassphrase = QStringLiteral("owner's seven words for the backup");

inline StationSettings signingSettings() {
    StationSettings s;
    s.sealKey = seal::NewSealKey();
    s.sealSigningBegan = true;
    s.databasePassword = QStringLiteral("station-key-4f1d");
    s.backupPassphrase = kBackupPassphrase;
    return s;
}

struct SignedStation {
    TempStation st{signingSettings()};
    int stored = 0;
    explicit SignedStation(int tests = 0, int photoBytes = 8000) : m_photo(photoBytes, 'p') {
        seal::BeginSigning(st.main(), st.settings().sealKey, QString());
        // The station's history in one go; the tests stored later go one by one, as the program stores.
        st.main().begin();
        st.image().begin();
        for (int i = 0; i < tests; ++i)
            insert(st.main(), st.image());
        st.main().commit();
        st.image().commit();
    }
    static QString serial(int n) { return QStringLiteral("MH%1").arg(n, 6, 10, QLatin1Char('0')); }
    // What the storing step does: the test, its seal and its photo, each database in one transaction.
    QString store() { return storeInto(st.main(), st.image()); }
    QString storeInto(db::Connection& main, db::Connection& image) {
        db::Transaction t(main);
        const QString s = insert(main, image);
        t.commit();
        return s;
    }

private:
    QString insert(db::Connection& main, db::Connection& image) {
        const QString s = serial(++stored);
        main.exec(QStringLiteral("INSERT INTO reading (Serialno, Result, Kavg) VALUES (?, 'PASS', '1.20')"),
                  {s});
        seal::SealTest(main, st.settings().sealKey, s);
        image.exec(QStringLiteral("INSERT INTO image1 (Jobno, Path, Photo) VALUES (?, 'photo.jpg', ?)"),
                   {s, m_photo});
        return s;
    }

    QByteArray m_photo;
};

} // namespace fx::test
