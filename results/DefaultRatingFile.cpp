// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultRatingFile.h"

#include <QDir>

namespace plimtok {

QString defaultRatingFile() {
    // As the launcher's shell does it: an empty variable counts as unset.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/plimtok/Rating.dat");
}

} // namespace plimtok
