// A station's row written straight as JSON is the very text Qt's QJsonDocument made of it, for the values
// where the two could part: quotes, backslashes, control characters, text beyond ASCII and text that is no
// UTF-8 at all, nulls, blobs, integers at their limits and doubles large, small and negative. The register
// stores and compares that text, so a difference would show there as a changed test.
#include "sync/RowJson.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <limits>

namespace fx {
namespace {

// The row as the sync wrote it through Qt's JSON classes.
QByteArray qtJson(const db::Row& row) {
    QJsonObject json;
    for (int i = 0; i < row.size(); ++i) {
        const QVariant v = row.value(i);
        QJsonValue j;
        if (v.isNull())
            j = QJsonValue::Null;
        else if (v.typeId() == QMetaType::LongLong)
            j = QJsonValue(v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            j = QJsonValue(v.toDouble());
        else if (v.typeId() == QMetaType::QByteArray)
            j = QJsonValue(QString::fromLatin1(v.toByteArray().toBase64()));
        else
            j = QJsonValue(v.toString());
        json.insert(row.names().at(i), j);
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

TEST(RowJson, IsTheTextQtsJsonMadeOfTheRow) {
    QTemporaryDir dir;
    auto c = db::Connection::create(dir.filePath(QStringLiteral("rows.db")), QStringLiteral("k"));
    // Names in an order Qt's object changes (capitals first), and one beyond ASCII.
    c->exec(QStringLiteral("CREATE TABLE t (Zeta, alpha, Beta, \"_x\", \"b2\", \"Größe\", Remarks)"));
    const QVariant null;
    const double inf = std::numeric_limits<double>::infinity();
    const QVector<QVariant> cases = {
        QStringLiteral("plain"),
        QStringLiteral("a \"quoted\" back\\slash / slash"),
        QString::fromUtf8("tab\there\nnew\rline\bback\fform"),
        QString(QChar(0)) + QStringLiteral("nul, ") + QChar(1) + QChar(0x1f) + QChar(0x7f),
        QString::fromUtf8("Größe, café, ₹ 12, 漢字, 😀"),
        QString(),
        null,
        QByteArray("\x00\xff\x10 photo", 9),
        QByteArray(),
        qlonglong(0),
        qlonglong(-1),
        std::numeric_limits<qlonglong>::max(),
        std::numeric_limits<qlonglong>::min(),
        0.1,
        -0.0,
        1.0,
        2.5e-7,
        1e21,
        123456789012345678.0,
        3.141592653589793,
        -1.7976931348623157e308,
        5e-324,
        0.30000000000000004,
        42.0,
        inf,
    };
    for (int i = 0; i < cases.size(); ++i) {
        // Each case once in every column, the other columns varied around it.
        c->exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {cases[i], cases[(i + 1) % cases.size()], cases[(i + 2) % cases.size()],
                 cases[(i + 3) % cases.size()], cases[(i + 4) % cases.size()], cases[(i + 5) % cases.size()],
                 cases[(i + 6) % cases.size()]});
    }
    // Text that is not UTF-8 at all (an old import), stored as text.
    c->exec(QStringLiteral("INSERT INTO t VALUES (CAST(x'41ff42c0' AS TEXT), CAST(x'e282' AS TEXT), "
                           "CAST(x'eda080' AS TEXT), 1, 2, 3, 4)"));

    db::Statement st = c->prepare(QStringLiteral("SELECT 'ignored', * FROM t ORDER BY rowid"));
    const sync::RowJson writer(st.handle(), 1);
    EXPECT_EQ(writer.names(), (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"),
                                           QStringLiteral("Beta"), QStringLiteral("_x"), QStringLiteral("b2"),
                                           QString::fromUtf8("Größe"), QStringLiteral("Remarks")}));
    int rows = 0;
    while (st.step()) {
        ++rows;
        const db::Row all = st.row();
        QVector<QVariant> values;
        for (int i = 1; i < all.size(); ++i)
            values << all.value(i);
        const db::Row row(std::make_shared<const QStringList>(writer.names()), values);
        EXPECT_EQ(writer.json(st.handle()), qtJson(row)) << "row " << rows;
    }
    EXPECT_EQ(rows, cases.size() + 1);
}

} // namespace
} // namespace fx
