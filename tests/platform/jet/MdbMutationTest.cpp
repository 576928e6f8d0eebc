// Old files read in the reader process: the same tables and values as reading in the program itself, and
// damaged copies of the sample files (flipped bytes, cut files, zeroed and garbage pages) that end each in a
// refusal or a complete read, never in a crash, an abort or a loop of the program.
#include "platform/jet/JetReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace fx;

namespace {

QString mutationSample(const char* name) {
    return qEnvironmentVariable("FX_SOURCE_DIR") + QStringLiteral("/tests/fixtures/legacy-mdb/") +
           QLatin1String(name);
}

jet::ReaderLimits limits() {
    jet::ReaderLimits l;
    l.program = qEnvironmentVariable("FX_BINARY_DIR") + QStringLiteral("/bin/fumetrix-mdb-reader");
    l.memoryMb = 512;
    l.silenceMs = 3000;
    l.maxWarnings = 2000;
    return l;
}

struct Read {
    QStringList tables;
    QVector<QVector<QVector<jet::Cell>>> rows; // per table
};

Read readAll(jet::Database& db) {
    Read r;
    r.tables = db.tableNames();
    for (const QString& name : r.tables) {
        auto t = db.table(name);
        QVector<QVector<jet::Cell>> rows;
        QVector<jet::Cell> row;
        while (t->next(row))
            rows << row;
        r.rows << rows;
    }
    return r;
}

const char* const kSamples[] = {"V2000_with-password.mdb", "V2003_with-password.mdb", "V2000_no-password.mdb",
                                "numeric.mdb", "V2000_types.mdb"};

} // namespace

TEST(MdbReaderProcess, GivesWhatTheReaderInTheProgramGives) {
    for (const char* file : kSamples) {
        SCOPED_TRACE(file);
        auto here = jet::openMdb(mutationSample(file));
        auto apart = jet::openMdbInReader(mutationSample(file), limits());
        const Read a = readAll(*here), b = readAll(*apart);
        ASSERT_EQ(a.tables, b.tables);
        for (int t = 0; t < a.tables.size(); ++t) {
            ASSERT_EQ(a.rows[t].size(), b.rows[t].size()) << a.tables[t].toStdString();
            for (int r = 0; r < a.rows[t].size(); ++r)
                for (int c = 0; c < a.rows[t][r].size(); ++c) {
                    const jet::Cell &x = a.rows[t][r][c], &y = b.rows[t][r][c];
                    EXPECT_EQ(x.value, y.value);
                    EXPECT_EQ(x.value.typeId(), y.value.typeId());
                    EXPECT_EQ(x.value.isNull(), y.value.isNull());
                    EXPECT_EQ(x.error, y.error);
                }
        }
    }
    // Asking for a later table first skips the ones before it.
    auto apart = jet::openMdbInReader(mutationSample("V2000_types.mdb"), limits());
    auto t3 = apart->table(QStringLiteral("Table3"));
    EXPECT_EQ(t3->name(), QStringLiteral("Table3"));
    EXPECT_THROW(apart->table(QStringLiteral("Table1")), jet::Error); // gone by
}

TEST(MdbReaderProcess, AReaderThatCrashesOrIsMissingIsARefusalNamingWhere) {
    QTemporaryDir dir;
    // A "reader" that dies of a signal in the middle: the shell kills itself.
    const QString crasher = dir.filePath(QStringLiteral("crasher"));
    {
        QFile f(crasher);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nkill -SEGV $$\n");
    }
    QFile::setPermissions(crasher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    jet::ReaderLimits l = limits();
    l.program = crasher;
    try {
        jet::openMdbInReader(mutationSample("numeric.mdb"), l);
        FAIL() << "no refusal";
    } catch (const jet::Error& e) {
        EXPECT_NE(std::string(e.what()).find("crashed (signal 11"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("before the first table"), std::string::npos) << e.what();
    }
    // One that says nothing and never ends is stopped.
    const QString sleeper = dir.filePath(QStringLiteral("sleeper"));
    {
        QFile f(sleeper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec sleep 60\n");
    }
    QFile::setPermissions(sleeper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    l.program = sleeper;
    l.silenceMs = 300;
    try {
        jet::openMdbInReader(mutationSample("numeric.mdb"), l);
        FAIL() << "no refusal";
    } catch (const jet::Error& e) {
        EXPECT_NE(std::string(e.what()).find("sent nothing"), std::string::npos) << e.what();
    }
    // One that floods its warnings is stopped too, and they are counted rather than shown.
    const QString chatter = dir.filePath(QStringLiteral("chatter"));
    {
        QFile f(chatter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "#!/bin/sh\nwhile :; do echo 'mdb_col_to_string called on unsupported data type 0' >&2; done\n");
    }
    QFile::setPermissions(chatter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    l.program = chatter;
    l.silenceMs = 20000;
    try {
        jet::openMdbInReader(mutationSample("numeric.mdb"), l);
        FAIL() << "no refusal";
    } catch (const jet::Error& e) {
        EXPECT_NE(std::string(e.what()).find("more than 2000 warnings"), std::string::npos) << e.what();
    }
    l.program = dir.filePath(QStringLiteral("no-such-reader"));
    EXPECT_THROW(jet::openMdbInReader(mutationSample("numeric.mdb"), l), jet::Error);
}

// Damaged copies made with a fixed seed: each read ends, well within the limits, in a refusal that says what
// stopped it, or in a complete read (damage where no table lives changes nothing that is read).
TEST(MdbReaderProcess, DamagedCopiesEndInARefusalOrACompleteRead) {
    QTemporaryDir dir;
    QRandomGenerator rng(27028);
    constexpr int kPage = 4096;
    enum Damage { Flip, Cut, Zero, Garbage };
    const char* const kinds[] = {"flipped bytes", "cut", "zeroed page", "garbage page"};
    int refused = 0, copies = 0;
    for (const char* file : kSamples) {
        QFile in(mutationSample(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray original = in.readAll();
        const int pages = int(original.size() / kPage);
        for (int k = 0; k < 8; ++k) {
            QByteArray bytes = original;
            const Damage d = Damage(k % 4);
            // Half the damage lands in the first pages, where the header, the catalog and most table
            // definitions are; the rest anywhere.
            const int page = k < 4 ? int(rng.bounded(std::min(pages, 12))) : int(rng.bounded(pages));
            switch (d) {
            case Flip:
                for (int i = 0, n = int(rng.bounded(1, 24)); i < n; ++i)
                    bytes[page * kPage + int(rng.bounded(kPage))] ^= char(1 << rng.bounded(8));
                break;
            case Cut:
                bytes.truncate(page * kPage + int(rng.bounded(kPage)));
                break;
            case Zero:
                std::fill(bytes.begin() + page * kPage, bytes.begin() + (page + 1) * kPage, char(0));
                break;
            case Garbage:
                for (int i = 0; i < kPage; ++i)
                    bytes[page * kPage + i] = char(rng.bounded(256));
                break;
            }
            const QString path =
                dir.filePath(QStringLiteral("%1-%2.mdb").arg(copies++).arg(QLatin1String(file)));
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            out.close();
            SCOPED_TRACE(QStringLiteral("%1, %2 at page %3")
                             .arg(QLatin1String(file), QLatin1String(kinds[d]))
                             .arg(page)
                             .toStdString());
            try {
                auto db = jet::openMdbInReader(path, limits());
                readAll(*db);
            } catch (const jet::Error& e) {
                ++refused;
                EXPECT_GT(std::strlen(e.what()), 10u);
            }
        }
    }
    EXPECT_EQ(copies, 40);
    EXPECT_GE(refused, 10); // the run does hit what the reader needs
}

// Damage that such runs found to make the reading library loop writing warnings or eat memory until GLib
// aborts (read in the program itself, each of these hangs it or takes gigabytes and ends it). Read in the
// reader process, each ends in the reader stopped or dead, and a refusal that says which.
TEST(MdbReaderProcess, DamageThatMakesTheLibraryLoopOrAbortEndsOnlyTheReader) {
    constexpr int kPage = 4096;
    const struct Case {
        const char* file;
        qsizetype cutAt;               // -1: not cut
        int zeroPage;                  // -1: none
        std::vector<const char*> said; // one of these
    } cases[] = {
        // "mdb_col_to_string called on unsupported data type 0", without end
        {"V2000_no-password.mdb", 143344, -1, {"more than 2000 warnings"}},
        {"V2000_types.mdb", -1, 704, {"more than 2000 warnings"}},
        // "sequence error!", without end
        {"V2000_with-password.mdb", 247296, -1, {"more than 2000 warnings"}},
        // ever larger allocations: GLib aborts at the address-space limit (under a sanitizer, which leaves
        // that
        // limit out, the watch on the resident size stops it)
        {"V2000_with-password.mdb", 247808, -1, {"crashed (signal", "used more than 512 MB"}},
    };
    QTemporaryDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 cut at %2, page %3 zeroed")
                         .arg(QLatin1String(k.file))
                         .arg(k.cutAt)
                         .arg(k.zeroPage)
                         .toStdString());
        QFile in(mutationSample(k.file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        if (k.cutAt >= 0) bytes.truncate(k.cutAt);
        if (k.zeroPage >= 0)
            std::fill(bytes.begin() + k.zeroPage * kPage, bytes.begin() + (k.zeroPage + 1) * kPage, char(0));
        const QString path = dir.filePath(QStringLiteral("damaged.mdb"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        try {
            auto db = jet::openMdbInReader(path, limits());
            readAll(*db);
            ADD_FAILURE() << "read to the end";
        } catch (const jet::Error& e) {
            const std::string what = e.what();
            EXPECT_TRUE(std::any_of(k.said.begin(), k.said.end(), [&what](const char* s) {
                return what.find(s) != std::string::npos;
            })) << what;
        }
    }
}
