/*
 * Turns version numbers, product type and suite bits into a display name, then reduces that name
 * to a small class number. The classification searches the name's text, so the wording built here
 * and the substrings looked for must change together. For instance, WinNT 5.1 on a workstation
 * with no suite bits gives "Microsoft Windows XP Professional ", which yields 3. A version with no
 * matching branch gives an empty name and so class 0.
 */
#include "shell/OsClass.h"

namespace fx {

namespace {

QString xpEdition(const OsVersionInfo& v) {
    if (v.productType == OsVersionInfo::Workstation)
        return (v.suiteMask & OsVersionInfo::kSuitePersonal) ? QStringLiteral("Home Edition ")
                                                             : QStringLiteral("Professional ");
    // Datacenter is tested before Enterprise, so a mask with both bits (0x0082) is named
    // DataCenter.
    if (v.suiteMask & OsVersionInfo::kSuiteDatacenter) return QStringLiteral("DataCenter Server ");
    if (v.suiteMask & OsVersionInfo::kSuiteEnterprise) return QStringLiteral("Advanced Server ");
    return QStringLiteral("Server ");
}

} // namespace

QString OsName(const OsVersionInfo& v) {
    switch (v.platform) {
    case OsVersionInfo::WinNT:
        if (v.major == 3) return QStringLiteral("Microsoft Windows NT 3 ");
        if (v.major == 4) return QStringLiteral("Microsoft Windows NT 4 ");
        if (v.major == 5 && v.minor == 0) return QStringLiteral("Microsoft Windows 2000 ");
        if (v.major == 5 && v.minor == 1) return QStringLiteral("Microsoft Windows XP ") + xpEdition(v);
        return {};
    case OsVersionInfo::Win9x:
        if (v.major == 4 && v.minor == 0) {
            const bool osr2 = v.servicePack.contains(u'C') || v.servicePack.contains(u'B');
            return QStringLiteral("Microsoft Windows 95 ") + (osr2 ? QStringLiteral("OSR2 ") : QString());
        }
        if (v.major == 4 && v.minor == 10)
            return QStringLiteral("Microsoft Windows 98 ") +
                   (v.servicePack.contains(u'A') ? QStringLiteral("SE ") : QString());
        if (v.major == 4 && v.minor == 90) return QStringLiteral("Microsoft Windows Me ");
        return {};
    case OsVersionInfo::Win32s:
        return QStringLiteral("Microsoft Win32s ");
    case OsVersionInfo::Other:
        break;
    }
    return {};
}

int OsClassOfName(const QString& name) {
    if (name.contains(QStringLiteral("98 SE"))) return 1;
    // Case matters here: "Microsoft Windows XP Home Edition " contains a lowercase "me" and would
    // become class 2 instead of 3 if case were ignored.
    if (name.contains(QStringLiteral("Me"), Qt::CaseSensitive)) return 2;
    if (name.contains(QStringLiteral("XP"))) return 3;
    return 0;
}

OsVersionInfo CurrentOsVersion() {
    return {};
}

} // namespace fx
