// Which old station system the program runs on, derived from the operating system's version information.
#pragma once

#include <QString>

namespace fx {

struct OsVersionInfo {
    enum Platform { Win32s, Win9x, WinNT, Other };
    enum ProductType { Workstation = 1, DomainController = 2, Server = 3 };
    static constexpr unsigned kSuiteEnterprise = 0x0002;
    static constexpr unsigned kSuiteDatacenter = 0x0080;
    static constexpr unsigned kSuitePersonal = 0x0200;

    Platform platform = Other;
    int major = 0;
    int minor = 0;
    QString servicePack; // the version's service-pack text ("A", "B", "C", "Service Pack 2", ...)
    int productType = Workstation;
    unsigned suiteMask = 0;
};

// "Microsoft Windows XP Professional " and the like; empty for a system the old program did not know.
QString OsName(const OsVersionInfo& v);
// 1 Windows 98 SE, 2 Windows Me, 3 Windows XP, 0 any other system.
int OsClassOfName(const QString& name);
inline int OsClass(const OsVersionInfo& v) {
    return OsClassOfName(OsName(v));
}
// The version information of the running system (this one is none of the old ones: class 0).
OsVersionInfo CurrentOsVersion();

} // namespace fx
