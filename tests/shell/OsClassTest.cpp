/*
 * Checks how a Windows version record turns into a system name, and how both the record and the
 * bare name turn into a class from 0 to 3. The table covers the record's platform, version
 * numbers, service pack text, product type and suite flags. A second test gives names directly, to
 * fix the order in which their parts are tried.
 */
#include "shell/OsClass.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx {
namespace {

using V = OsVersionInfo;

struct OsCase {
    V v;
    const char* name;
    int osClass;
};

TEST(OsClass, NamesAndClassesOfTheOldSystems) {
    // The class doesn't simply rise with the version: Windows 2000 is 0 while the older Me is 2.
    // For 4.10 the pack text decides: " " gives 98 with class 0, " A " gives 98 SE with class 1,
    // so spaces around the letter don't count.
    const OsCase cases[] = {
        {{V::Win9x, 4, 0, u" "_s, V::Workstation, 0}, "Microsoft Windows 95 ", 0},
        {{V::Win9x, 4, 0, u"B"_s, V::Workstation, 0}, "Microsoft Windows 95 OSR2 ", 0},
        {{V::Win9x, 4, 0, u"C"_s, V::Workstation, 0}, "Microsoft Windows 95 OSR2 ", 0},
        {{V::Win9x, 4, 10, u" "_s, V::Workstation, 0}, "Microsoft Windows 98 ", 0},
        {{V::Win9x, 4, 10, u" A "_s, V::Workstation, 0}, "Microsoft Windows 98 SE ", 1},
        {{V::Win9x, 4, 90, u" "_s, V::Workstation, 0}, "Microsoft Windows Me ", 2},
        {{V::WinNT, 3, 51, u""_s, V::Workstation, 0}, "Microsoft Windows NT 3 ", 0},
        {{V::WinNT, 4, 0, u"Service Pack 6"_s, V::Workstation, 0}, "Microsoft Windows NT 4 ", 0},
        {{V::WinNT, 5, 0, u"Service Pack 4"_s, V::Workstation, 0}, "Microsoft Windows 2000 ", 0},
        {{V::WinNT, 5, 1, u""_s, V::Workstation, V::kSuitePersonal}, "Microsoft Windows XP Home Edition ", 3},
        {{V::WinNT, 5, 1, u"Service Pack 2"_s, V::Workstation, 0}, "Microsoft Windows XP Professional ", 3},
        {{V::WinNT, 5, 1, u""_s, V::Server, 0}, "Microsoft Windows XP Server ", 3},
        {{V::WinNT, 5, 1, u""_s, V::Server, V::kSuiteEnterprise}, "Microsoft Windows XP Advanced Server ", 3},
        {{V::WinNT, 5, 1, u""_s, V::DomainController, V::kSuiteDatacenter},
         "Microsoft Windows XP DataCenter Server ",
         3},
        {{V::WinNT, 6, 1, u""_s, V::Workstation, 0}, "", 0}, // every Windows after XP
        {{V::WinNT, 10, 0, u""_s, V::Workstation, 0}, "", 0},
        {{V::Win32s, 3, 1, u""_s, V::Workstation, 0}, "Microsoft Win32s ", 0},
    };
    for (const OsCase& c : cases) {
        EXPECT_EQ(OsName(c.v).toStdString(), c.name);
        EXPECT_EQ(OsClass(c.v), c.osClass) << c.name;
    }
}

TEST(OsClass, ClassTestsThePartsOfTheNameInOrder) {
    EXPECT_EQ(OsClassOfName(QStringLiteral("Microsoft Windows 98 SE ")), 1);
    EXPECT_EQ(OsClassOfName(QStringLiteral("Microsoft Windows XP Home Edition ")), 3); // "me" is lower case
    // Holds both "Me" (2) and "XP" (3); the result 2 shows that "Me" is tried first.
    EXPECT_EQ(OsClassOfName(QStringLiteral("Me XP")), 2);
}

} // namespace
} // namespace fx
