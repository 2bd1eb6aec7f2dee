// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"

#include "RatingText.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace plimtok::test {

// Fills a scratch folder with the pictures found under PLIMTOK_SOURCE_DIR and an empty rating
// file, then reads that file back as raw bytes or, from those, as decoded lines.
GameFolder::GameFolder() {
    const QString assets = qEnvironmentVariable("PLIMTOK_SOURCE_DIR") + "/assets";
    const QDir source(assets);
    const QStringList pictures = source.entryList({"*.bmp"}, QDir::Files);
    // With the variable unset the path is just "/assets"; stopping here names the folder instead
    // of leaving a test to fail later.
    if (pictures.isEmpty())
        throw std::runtime_error("no pictures in " + assets.toStdString());
    for (const QString& name : pictures)
        QFile::copy(source.filePath(name), folder_.filePath(name));
    QFile rating(folder_.filePath("Rating.dat"));
    rating.open(QIODevice::WriteOnly);
}

QByteArray GameFolder::ratingBytes() const {
    QFile file(folder_.filePath("Rating.dat"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

std::vector<std::string> GameFolder::ratingLines() const {
    const QByteArray bytes = ratingBytes();
    return ReadRatingLines(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace plimtok::test
