// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserDecimalSeparator.h"

#include <QLocale>

namespace plimtok {

// Asks the system locale on each call: a comma is returned as it is, U+066B becomes '.'.
char UserDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    // The size is tested first, so an empty string is never indexed.
    if (point.size() == 1 && point[0].unicode() < 0x80)
        return static_cast<char>(point[0].unicode());
    return '.';
}

} // namespace plimtok
