// Reading the old program's Jet 4 database files: tables, their columns and rows as stored, read only.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

namespace fx::jet {

// The column types of a Jet table.
enum class Type {
    Boolean,
    Byte,
    Integer,     // 16 bits
    LongInteger, // 32 bits
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    Memo,
    OleObject, // long binary
    ReplicationId,
    Decimal,
    Other,
};

QString typeName(Type t);

struct Column {
    QString name;
    Type type = Type::Text;
    int scale = 0; // Decimal only
};

// One value as stored. `value` is null, bool (Boolean), qint64 (Byte, Integer, LongInteger), double
// (Currency, Single, Double, and a DateTime's own day count since 30 December 1899), QString (Text, Memo,
// ReplicationId, Decimal digits) or QByteArray (Binary, OleObject). `error` says why a value could not be
// read; the value is then null.
struct Cell {
    QVariant value;
    QString error;
};

class Table {
public:
    virtual ~Table() = default;
    virtual QString name() const = 0;
    virtual const QVector<Column>& columns() const = 0;
    // The row count the file keeps for the table (deleted rows are not in it).
    virtual qint64 rowCount() const = 0;
    // The next row in stored order, one cell per column; false at the end.
    virtual bool next(QVector<Cell>& row) = 0;
};

class Database {
public:
    virtual ~Database() = default;
    // The user tables, in the order the file lists them (system tables left out).
    virtual QStringList tableNames() = 0;
    // Throws Error when the table cannot be read.
    virtual std::unique_ptr<Table> table(const QString& name) = 0;
    // The warnings the reading library wrote so far (counted, not shown).
    virtual qint64 warnings() const { return 0; }
};

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens an .mdb file for reading only (the file is never written). The database password is not needed:
// it is a field of the header that only Access itself checks. Throws Error when the file is missing or is
// not a Jet database.
std::unique_ptr<Database> openMdb(const QString& path);

// The bounds of the reader process below.
struct ReaderLimits {
    QString program; // the reader program; empty: $FX_MDB_READER, else fumetrix-mdb-reader beside this one
    int memoryMb = 1024;         // its address space (its resident size under a sanitizer)
    int silenceMs = 20000;       // stopped when it sends nothing for this long
    int cpuSeconds = 3600;       // of processor time in all
    qint64 maxWarnings = 100000; // stopped when the reading library writes more warnings than this
};

// Opens an .mdb file as openMdb does, but reads it in a process of its own (fumetrix-mdb-reader) within
// `limits`: a damaged file that makes the reading library crash, abort, loop or eat memory ends that process
// only, and the reading throws Error saying so and where it stopped (the table and the last row read). The
// tables come in the order tableNames() lists them; asking for one skips those before it.
std::unique_ptr<Database> openMdbInReader(const QString& path, const ReaderLimits& limits = {});

// The reader process itself (its main()): argv is FILE [MEMORY_MB CPU_SECONDS]. Limits its own memory and
// processor time, opens FILE with `open` and sends every table to the program that started it on standard
// output, in the form openMdbInReader reads. Returns the process's exit code.
int RunReader(int argc, char** argv, const std::function<std::unique_ptr<Database>(const QString&)>& open);

} // namespace fx::jet
