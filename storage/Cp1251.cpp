// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1251.h"

#include "CodePage.h"

#include <stdexcept>

namespace plimtok {

namespace {
const CodePage& LoadCp1251() {
    const CodePage& page = CodePage::ForNumber(1251);
    // Reading Cyrillic as Latin would quietly spoil every name on the next save.
    if (page.number() != 1251)
        throw std::runtime_error("iconv has no Windows-1251 converter (glibc's gconv modules)");
    return page;
}

const CodePage& Cp1251() {
    static const CodePage& page = LoadCp1251();
    return page;
}
} // namespace

std::string DecodeCp1251(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    Cp1251().decode(bytes, text);
    return text;
}

} // namespace plimtok
