// Whether a file or folder can be read, written or entered by users other than its owner.
#pragma once

#include <QFileInfo>
#include <QString>

namespace fx::test {

inline bool OthersCanAccess(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFileInfo(path).permissions() & others) != 0;
}

} // namespace fx::test
