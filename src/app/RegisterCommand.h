// The chain's register from the administrator's terminal: fumetrix --register-init makes or upgrades the
// register's schema and adds centres with their roles; fumetrix --register-report prints the chain's
// monthly or yearly statement from it.
#pragma once

#include "app/CommandLine.h"

#include <cstdio>

namespace fx {

// 0 when the schema is of this program's version and every centre is added; 1 when the server failed; 2
// when a centre code, the connection string or the password file is refused.
int RunRegisterInit(const CommandLine& cl, std::FILE* out, std::FILE* err);

// 0 when the PDF is written; 1 when the server or the file failed; 2 when the period is not one.
int RunRegisterReport(const CommandLine& cl, std::FILE* out, std::FILE* err);

} // namespace fx
