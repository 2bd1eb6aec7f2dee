// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScratchFolder.h"

#include <QDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace plimtok::test {

// Moves the process into a temporary folder and back, and reads and writes whole files as raw
// bytes. The working directory is shared by the whole process, so two of these objects must end in
// reverse order of their making.
ScratchFolder::ScratchFolder() : previous_(QDir::currentPath()) {
    if (dir_.isValid())
        QDir::setCurrent(dir_.path());
}

ScratchFolder::~ScratchFolder() {
    // Left first, because dir_ is removed only after this body ends.
    QDir::setCurrent(previous_);
    // Tests lock the folder and what is in it; unlock all so it can go.
    namespace fs = std::filesystem;
    const fs::path root = dir_.path().toStdString();
    std::error_code ignored;
    // The root comes first, as a locked folder cannot be listed. The error_code forms keep the
    // destructor from throwing.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(root, ignored)) {
        // Changing permissions follows a link and would alter its target outside the folder.
        if (!entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

void WriteBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + fileName);
}

std::string ReadBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + fileName);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace plimtok::test
