// Checks the named columns of a stored row against expected texts and numbers.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <utility>
#include <variant>
#include <vector>

namespace fx::test {

using Expected = std::variant<QString, double>;
using ExpectedColumns = std::vector<std::pair<QString, Expected>>;

// Compares what the named columns read as.
void expectColumns(const db::Row& row, const ExpectedColumns& expected);
// Also wants each value present (not NULL) and stored as the kind expected, text or number.
void expectStoredColumns(const db::Row& row, const ExpectedColumns& expected);

} // namespace fx::test
