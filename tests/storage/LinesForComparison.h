// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utf8.h"

#include <QStringList>

#include <string>
#include <vector>

namespace plimtok::test {

// Lines as Qt strings for QCOMPARE. Qt would quietly mend malformed UTF-8;
// such a line is marked so a comparison fails.
inline QStringList ToQt(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << (IsValidUtf8(line) ? "" : "<malformed UTF-8> ") + QString::fromStdString(line);
    return list;
}

} // namespace plimtok::test
