// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace plimtok {

// The title the boxes carry, made from the program file's name: no folder,
// nothing from the first "." on, a capital first letter and the rest in
// lower case ("plimtok" gives "Plimtok").
QString ApplicationTitleFromPath(const QString& programPath);

} // namespace plimtok
