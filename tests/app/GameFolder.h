// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScratchFolder.h"

#include <QString>

#include <string>
#include <vector>

namespace plimtok::test {

// A scratch game folder holding the shipped pictures and an empty
// "Rating.dat", made the current directory for the life of the object.
class GameFolder {
  public:
    GameFolder();

    QString path() const { return folder_.path(); }
    QByteArray ratingBytes() const;
    // The lines of "Rating.dat", read back as the game reads them.
    std::vector<std::string> ratingLines() const;

  private:
    ScratchFolder folder_;
};

} // namespace plimtok::test
