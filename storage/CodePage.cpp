// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <stdexcept>

namespace plimtok {

namespace {

constexpr int FallbackPage = 1252;

struct KnownPage {
    int number;
    const char* iconvName;
};

// The Windows code pages a document may name, by their iconv names. Any
// other number reads as the fallback without asking iconv: a document can
// name thousands of pages, and every failed iconv_open costs a search.
constexpr KnownPage KnownPages[] = {
    {437, "CP437"},        {737, "CP737"},        {775, "CP775"},         {850, "CP850"},
    {852, "CP852"},        {855, "CP855"},        {857, "CP857"},         {860, "CP860"},
    {861, "CP861"},        {862, "CP862"},        {863, "CP863"},         {864, "CP864"},
    {865, "CP865"},        {866, "CP866"},        {869, "CP869"},         {874, "CP874"},
    {932, "CP932"},        {936, "CP936"},        {949, "CP949"},         {950, "BIG5"},
    {1250, "CP1250"},      {1251, "CP1251"},      {1252, "CP1252"},       {1253, "CP1253"},
    {1254, "CP1254"},      {1255, "CP1255"},      {1256, "CP1256"},       {1257, "CP1257"},
    {1258, "CP1258"},      {1361, "JOHAB"},       {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"},
    {20866, "KOI8-R"},     {21866, "KOI8-U"},     {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},
    {28595, "ISO-8859-5"}, {28597, "ISO-8859-7"}, {28605, "ISO-8859-15"}, {65001, "UTF-8"},
};

// iconv_open's documented failure value, (iconv_t)-1.
// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv itself defines failure as this cast
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

iconv_t OpenConverter(int number) {
    for (const KnownPage& page : KnownPages) {
        if (page.number == number)
            return iconv_open("UTF-8", page.iconvName);
    }
    return NoConverter;
}

bool IsOpen(iconv_t converter) {
    return converter != NoConverter;
}

} // namespace

const CodePage& CodePage::ForNumber(int number) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;

    const auto load = [](int wanted) -> const CodePage* {
        if (auto found = pages.find(wanted); found != pages.end())
            return found->second.get();
        iconv_t converter = OpenConverter(wanted);
        if (!IsOpen(converter))
            return nullptr;
        std::unique_ptr<CodePage> page(new CodePage(wanted, converter));
        return pages.emplace(wanted, std::move(page)).first->second.get();
    };

    std::lock_guard lock(mutex);
    if (const CodePage* page = load(number))
        return *page;
    const CodePage* fallback = load(FallbackPage);
    if (!fallback)
        throw std::runtime_error("iconv knows no code page 1252");
    return *fallback;
}

CodePage::CodePage(int number, void* converter) : number_(number), converter_(converter) {
    buildTable();
}

CodePage::~CodePage() {
    iconv_close(static_cast<iconv_t>(converter_));
}

void CodePage::buildTable() {
    auto cd = static_cast<iconv_t>(converter_);
    for (int value = 0; value < 256; ++value) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(value);
        char* inPtr = &in;
        std::size_t inLeft = 1;
        Utf8Char& entry = table_[static_cast<std::size_t>(value)];
        char* outPtr = entry.bytes.data();
        std::size_t outLeft = entry.bytes.size();
        // The flush matters for Vietnamese (1258): iconv holds a letter back
        // in case a combining mark follows, and would never give it out.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno == EINVAL)
                return; // a lead byte: this page needs more than one byte a character
            std::string replacement;
            AppendUtf8(replacement, ReplacementChar);
            std::copy(replacement.begin(), replacement.end(), entry.bytes.begin());
            entry.length = static_cast<std::uint8_t>(replacement.size());
            continue;
        }
        entry.length = static_cast<std::uint8_t>(entry.bytes.size() - outLeft);
    }
    singleByte_ = true;
}

void CodePage::decode(std::string_view bytes, std::string& out) const {
    if (singleByte_) {
        // Through a buffer on the stack: appending to the string byte by
        // byte costs several times more.
        constexpr std::size_t Chunk = 1024;
        char decoded[3 * Chunk + 4];
        for (std::size_t start = 0; start < bytes.size(); start += Chunk) {
            const std::size_t end = std::min(bytes.size(), start + Chunk);
            std::size_t produced = 0;
            for (std::size_t i = start; i < end; ++i)
                produced += copyUtf8(static_cast<unsigned char>(bytes[i]), decoded + produced);
            out.append(decoded, produced);
        }
        return;
    }

    std::lock_guard lock(converterMutex_);
    auto cd = static_cast<iconv_t>(converter_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        AppendUtf8(out, ReplacementChar);
        if (error == EILSEQ) {
            ++inPtr, --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else {
            break; // cut off in the middle of a character
        }
    }
}

} // namespace plimtok
