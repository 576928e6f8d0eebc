// The reader process's side of the stream: opens a file, sends its tables as frames of JetWire.h on
// standard output, and limits its own memory and processor time first (see RunReader).
#include "JetWire.h"
#include "platform/jet/JetReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define FX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FX_ASAN 1
#endif
#endif

namespace {

using namespace fx::jet;

void send(wire::Writer& w) {
    const QByteArray& f = w.frame();
    const char* p = f.constData();
    qsizetype left = f.size();
#ifndef _WIN32
    while (left > 0) {
        const ssize_t n = ::write(1, p, size_t(left));
        if (n <= 0) std::_Exit(4); // the program is gone
        p += n;
        left -= n;
    }
#else
    if (std::fwrite(p, 1, size_t(left), stdout) != size_t(left)) std::_Exit(4);
    std::fflush(stdout);
#endif
}

// The limits the program asks for (arguments 2 and 3); the address-space limit is left out under
// AddressSanitizer, which reserves a large shadow space at start.
void limitSelf(long memoryMb, long cpuSeconds) {
#ifndef _WIN32
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core); // a crash leaves no core file behind
    if (cpuSeconds > 0) {
        const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
        setrlimit(RLIMIT_CPU, &cpu);
    }
#ifndef FX_ASAN
    if (memoryMb > 0) {
        const rlimit as{rlim_t(memoryMb) << 20, rlim_t(memoryMb) << 20};
        setrlimit(RLIMIT_AS, &as);
    }
#else
    (void)memoryMb; // the program watches the reader's resident size instead
#endif
#else
    (void)memoryMb;
    (void)cpuSeconds;
#endif
}

} // namespace

namespace fx::jet {

int RunReader(int argc, char** argv, const std::function<std::unique_ptr<Database>(const QString&)>& open) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [MEMORY_MB CPU_SECONDS]\n", argc > 0 ? argv[0] : "reader");
        return 2;
    }
    limitSelf(argc > 2 ? std::atol(argv[2]) : 1024, argc > 3 ? std::atol(argv[3]) : 0);
    std::unique_ptr<Database> db;
    try {
        db = open(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        wire::Writer w(wire::Fatal);
        w.str(QString::fromUtf8(e.what()));
        send(w);
        return 3;
    }
    const QStringList names = db->tableNames();
    {
        wire::Writer w(wire::Tables);
        w.u32(quint32(names.size()));
        for (const QString& n : names)
            w.str(n);
        send(w);
    }
    for (const QString& name : names) {
        std::unique_ptr<Table> t;
        try {
            t = db->table(name);
        } catch (const std::exception& e) {
            wire::Writer w(wire::TableFailed);
            w.str(name).str(QString::fromUtf8(e.what()));
            send(w);
            continue;
        }
        {
            wire::Writer w(wire::Table);
            w.str(t->name()).i64(t->rowCount()).u32(quint32(t->columns().size()));
            for (const Column& c : t->columns())
                w.str(c.name).u32(quint32(c.type)).u32(quint32(c.scale));
            send(w);
        }
        QVector<Cell> row;
        quint32 inBatch = 0;
        wire::Writer batch(wire::Rows);
        batch.u32(0);
        const auto flush = [&] {
            if (inBatch == 0) return;
            batch.patchU32(0, inBatch);
            send(batch);
            batch = wire::Writer(wire::Rows);
            batch.u32(0);
            inBatch = 0;
        };
        while (t->next(row)) {
            for (const Cell& c : row)
                batch.cell(c);
            ++inBatch;
            if (batch.size() >= wire::kBatchBytes) flush();
        }
        flush();
        wire::Writer end(wire::TableEnd);
        send(end);
    }
    wire::Writer done(wire::Done);
    send(done);
    return 0;
}

} // namespace fx::jet
