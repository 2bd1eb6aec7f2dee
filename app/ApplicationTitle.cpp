// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"

namespace plimtok {

// Keeps what follows the last "/", up to its first dot: "/opt/plimTOK.x86.bin" gives "Plimtok",
// while ".plimtok" gives an empty title.
QString ApplicationTitleFromPath(const QString& programPath) {
    QString name = programPath.section('/', -1);
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

} // namespace plimtok
