// fumetrix --import-legacy: the import with its progress on the terminal and its closing summary.
#pragma once

#include "legacy/LegacyImport.h"

#include <cstdio>

namespace fx {

// Prints the progress of the copy to `out`: one line per table, rewritten in place while its rows go in
// when `inPlace` (a terminal), else written once when the table is done.
class TerminalProgress {
public:
    TerminalProgress(std::FILE* out, bool inPlace) : m_out(out), m_inPlace(inPlace) {}
    void operator()(const legacy::Progress& p);

private:
    std::FILE* m_out;
    bool m_inPlace;
};

bool IsTerminal(std::FILE* f);

// Runs the import and prints the summary; returns the program's exit code (0 done, 1 refused or failed).
int RunLegacyImport(const QString& oldFolder, const QString& stationDir, std::FILE* out, std::FILE* err,
                    const legacy::Opener& open = legacy::OpenInReader);

} // namespace fx
