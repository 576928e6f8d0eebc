#include "ColumnCheck.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace fx::test {

namespace {

void check(const db::Row& row, const ExpectedColumns& expected, bool stored) {
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(row.has(name));
        const QVariant got = row.value(name);
        if (stored) {
            ASSERT_FALSE(got.isNull());
        }
        if (const auto* text = std::get_if<QString>(&want)) {
            if (stored) {
                EXPECT_EQ(got.typeId(), QMetaType::QString);
            }
            EXPECT_EQ(got.toString(), *text);
        } else {
            if (stored) {
                EXPECT_NE(got.typeId(), QMetaType::QString);
            }
            EXPECT_DOUBLE_EQ(got.toDouble(), std::get<double>(want));
        }
    }
}

} // namespace

void expectColumns(const db::Row& row, const ExpectedColumns& expected) {
    check(row, expected, false);
}

void expectStoredColumns(const db::Row& row, const ExpectedColumns& expected) {
    check(row, expected, true);
}

} // namespace fx::test
