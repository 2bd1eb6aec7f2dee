// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <cstdio>

namespace plimtok::desktop {

// Every check reports a failure the same way: the reason on stderr, exit 1.
inline int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// A screenshot or picture from disk; a null image (said on stderr) when it
// cannot be read.
inline QImage load(const QString& path) {
    QImage image(path);
    if (image.isNull())
        std::fprintf(stderr, "cannot read the picture %s\n", qPrintable(path));
    return image;
}

} // namespace plimtok::desktop
