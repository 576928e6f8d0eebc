/*
 * Runs the import of an old station and turns its outcome into terminal output and an exit code.
 * RunLegacyImport asks once whether the output is a terminal and passes that to TerminalProgress,
 * which the import then calls as its rows go in.
 */
#include "app/LegacyImportCommand.h"

#include <exception>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fx {

namespace {

constexpr int kProblemsShown = 50; // the rest are in the summary file

} // namespace

bool IsTerminal(std::FILE* f) {
#ifdef _WIN32
    return _isatty(_fileno(f)) != 0;
#else
    return isatty(fileno(f)) != 0;
#endif
}

void TerminalProgress::operator()(const legacy::Progress& p) {
    // Without a terminal, the calls within a table are dropped, so a log file gets one line for
    // each finished table.
    if (!m_inPlace && !p.tableDone) return;
    const QString line = QStringLiteral("%1  table %2/%3  %4: %5 of %6 rows")
                             .arg(p.database)
                             .arg(p.tableIndex)
                             .arg(p.tableCount)
                             .arg(p.table)
                             .arg(p.rows)
                             .arg(p.rowCount);
    const QByteArray text = line.toLocal8Bit();
    if (m_inPlace) {
        // Within a table the line only grows (its row count goes up), so rewriting it covers the last one.
        std::fprintf(m_out, "\r%s%s", text.constData(), p.tableDone ? "\n" : "");
    } else {
        std::fprintf(m_out, "%s\n", text.constData());
    }
    // A line ending without a newline can stay in the output buffer, so it is flushed to show at
    // once.
    std::fflush(m_out);
}

// The callback holds progress by reference, which works because progress outlives the import call.
// An exception derived from std::exception becomes exit code 1; others pass through to the caller.
int RunLegacyImport(const QString& oldFolder, const QString& stationDir, std::FILE* out, std::FILE* err,
                    const legacy::Opener& open) {
    TerminalProgress progress(out, IsTerminal(out));
    try {
        const legacy::ImportSummary sum = legacy::ImportLegacyStation(
            oldFolder, stationDir, [&progress](const legacy::Progress& p) { progress(p); }, open);
        std::fprintf(out, "%s", sum.text(kProblemsShown).toLocal8Bit().constData());
        std::fflush(out);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(err, "fumetrix: import refused: %s\n", e.what());
        return 1;
    }
}

} // namespace fx
