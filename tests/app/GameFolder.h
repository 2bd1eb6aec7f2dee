#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace plimtok::test {

// A scratch game folder holding the shipped pictures and an empty
// "Rating.dat", made the current directory for the life of the object.
class GameFolder {
  public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    QString path() const { return folder_.path(); }
    QByteArray ratingBytes() const;
    // The lines of "Rating.dat", read back as the game reads them.
    std::vector<std::string> ratingLines() const;

  private:
    QTemporaryDir folder_;
    QString previous_;
};

} // namespace plimtok::test
