// The Jet reader on Access 2000/2003 sample files: tables, column types and values as stored, with and
// without a database password.
#include "platform/jet/JetReader.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using namespace fx;

namespace {

// Opens database files from the fixture folder and compares what comes back with values written
// out in the tests. The path runs from openMdb to a database, from there by name to a table, and
// on through next, row by row, until it returns false. A cell carries a value and an error text
// side by side. The folder is found through FX_SOURCE_DIR, so that variable must be set before the
// tests run.
QString sample(const char* name) {
    return qEnvironmentVariable("FX_SOURCE_DIR") + QStringLiteral("/tests/fixtures/legacy-mdb/") +
           QLatin1String(name);
}

// One row buffer serves the whole loop: appending shares its data, and Qt detaches the stored copy
// once the buffer is written again.
QVector<QVector<jet::Cell>> readAll(jet::Table& t) {
    QVector<QVector<jet::Cell>> rows;
    QVector<jet::Cell> row;
    while (t.next(row))
        rows << row;
    return rows;
}

// Day number counted from 30 December 1899, as a double: 1 January 1900 gives 2, 21 September 1974
// gives 27293.
double jetDay(const QDate& d) {
    return double(QDate(1899, 12, 30).daysTo(d));
}

} // namespace

TEST(JetReader, SamplesWithAndWithoutPasswordReadTheirThreeRows) {
    for (const char* file : {"V2000_with-password.mdb", "V2003_with-password.mdb", "V2000_no-password.mdb"}) {
        SCOPED_TRACE(file);
        auto db = jet::openMdb(sample(file));
        ASSERT_EQ(db->tableNames(), QStringList{QStringLiteral("Table1")});
        auto t = db->table(QStringLiteral("Table1"));
        // Fatal, because the checks below index columns 0 and 1.
        ASSERT_EQ(t->columns().size(), 2);
        EXPECT_EQ(t->columns()[0].name, QStringLiteral("ID"));
        EXPECT_EQ(t->columns()[0].type, jet::Type::LongInteger);
        EXPECT_EQ(t->columns()[1].name, QStringLiteral("Data"));
        EXPECT_EQ(t->columns()[1].type, jet::Type::Text);
        EXPECT_EQ(t->rowCount(), 3);
        const auto rows = readAll(*t);
        ASSERT_EQ(rows.size(), 3);
        const char* words[] = {"One", "Two", "Three"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i][0].value, QVariant(qint64(i + 1)));
            EXPECT_EQ(rows[i][1].value, QVariant(QString::fromLatin1(words[i])));
            EXPECT_TRUE(rows[i][0].error.isEmpty() && rows[i][1].error.isEmpty());
        }
    }
}

TEST(JetReader, EveryColumnTypeReadsAsStored) {
    auto db = jet::openMdb(sample("V2000_types.mdb"));
    // The extra parentheses are needed: braces do not shield commas from the preprocessor, which
    // would split the list into several macro arguments.
    EXPECT_EQ(db->tableNames(), (QStringList{u"Table1"_s, u"Table2"_s, u"Table3"_s, u"Table4"_s}));
    auto t = db->table(QStringLiteral("Table1"));
    QVector<jet::Type> types;
    for (const jet::Column& c : t->columns())
        types << c.type;
    using T = jet::Type;
    EXPECT_EQ(types, (QVector<T>{T::Text, T::Text, T::Byte, T::Integer, T::LongInteger, T::Double,
                                 T::DateTime, T::Currency, T::Boolean}));
    const auto rows = readAll(*t);
    ASSERT_EQ(rows.size(), 2);
    const QVector<QVariant> first{QStringLiteral("abcdefg"),
                                  QStringLiteral("hijklmnop"),
                                  qint64(2),
                                  qint64(222),
                                  qint64(333333333),
                                  444.555,
                                  jetDay(QDate(1974, 9, 21)),
                                  3.5,
                                  true};
    const QVector<QVariant> second{QStringLiteral("a"),
                                   QStringLiteral("b"),
                                   qint64(0),
                                   qint64(0),
                                   qint64(0),
                                   0.0,
                                   jetDay(QDate(1981, 12, 12)),
                                   0.0,
                                   false};
    // Both rows are walked by the length of the first list, so the two lists must keep the same
    // nine entries in column order.
    for (int c = 0; c < first.size(); ++c) {
        EXPECT_EQ(rows[0][c].value, first[c]) << c;
        EXPECT_EQ(rows[1][c].value, second[c]) << c;
    }

    // Table4 has no rows, so its second column's type can only be checked on the column itself.
    auto ids = db->table(QStringLiteral("Table4"));
    ASSERT_EQ(ids->columns().size(), 2);
    EXPECT_EQ(ids->columns()[1].type, T::ReplicationId);
    EXPECT_TRUE(readAll(*ids).isEmpty());
}

TEST(JetReader, MemoAndDecimalColumns) {
    auto db = jet::openMdb(sample("numeric.mdb"));
    auto t = db->table(QStringLiteral("test"));
    ASSERT_EQ(t->columns().size(), 7);
    EXPECT_EQ(t->columns()[0].type, jet::Type::Memo);
    EXPECT_EQ(t->columns()[1].type, jet::Type::Decimal);
    const auto rows = readAll(*t);
    ASSERT_EQ(rows.size(), 1);
    // Compared as text, whatever type the variant holds; a decimal given as "1.00" would fail
    // against "1".
    const QStringList want{u"some data"_s, u"1"_s, u"0"_s, u"0"_s, u"4"_s, u"-1"_s, u"1"_s};
    for (int c = 0; c < want.size(); ++c)
        EXPECT_EQ(rows[0][c].value.toString(), want[c]) << c;
}

TEST(JetReader, MissingOrForeignFileIsRefused) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two blocks of 4096 bytes, so the file is neither empty nor tiny and only its content is
    // wrong.
    f.write(QByteArray(8192, 'x'));
    // Closed before the reader opens it, since QFile may still hold written bytes in its buffer.
    f.close();
    EXPECT_THROW(jet::openMdb(dir.filePath(QStringLiteral("missing.mdb"))), jet::Error);
    EXPECT_THROW(jet::openMdb(text), jet::Error);
}
