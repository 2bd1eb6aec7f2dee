// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfKeywords.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

namespace plimtok {

namespace {

using enum RtfAction;

// Kept sorted by name, which the check below turns into a guarantee that no
// name is listed twice (the hash lookup would quietly find only one).
constexpr RtfKeyword Keywords[] = {
    {"aftncn", SkipDestination},
    {"aftnsep", SkipDestination},
    {"aftnsepc", SkipDestination},
    {"annotation", SkipDestination},
    {"ansi", DocumentPage, 1252},
    {"ansicpg", DocumentPageN},
    {"atnauthor", SkipDestination},
    {"atndate", SkipDestination},
    {"atnid", SkipDestination},
    {"atnparent", SkipDestination},
    {"atnref", SkipDestination},
    {"atntime", SkipDestination},
    {"atrfend", SkipDestination},
    {"atrfstart", SkipDestination},
    {"author", SkipDestination},
    {"bin", Binary},
    {"bkmkend", SkipDestination},
    {"bkmkstart", SkipDestination},
    {"bullet", Character, 0x2022},
    {"buptim", SkipDestination},
    {"category", SkipDestination},
    {"cell", Character, '\t'},
    {"colortbl", SkipDestination},
    {"comment", SkipDestination},
    {"company", SkipDestination},
    {"cpg", FontCodePage},
    {"creatim", SkipDestination},
    {"datafield", SkipDestination},
    {"deff", DefaultFont},
    {"doccomm", SkipDestination},
    {"docvar", SkipDestination},
    {"emdash", Character, 0x2014},
    {"emspace", Character, 0x2003},
    {"endash", Character, 0x2013},
    {"enspace", Character, 0x2002},
    {"f", Font},
    {"falt", SkipDestination},
    {"fcharset", FontCharset},
    {"filetbl", SkipDestination},
    {"fldinst", SkipDestination},
    {"fname", SkipDestination},
    {"fontemb", SkipDestination},
    {"fontfile", SkipDestination},
    {"fonttbl", FontTable},
    {"footer", SkipDestination},
    {"footerf", SkipDestination},
    {"footerl", SkipDestination},
    {"footerr", SkipDestination},
    {"footnote", SkipDestination},
    {"ftncn", SkipDestination},
    {"ftnsep", SkipDestination},
    {"ftnsepc", SkipDestination},
    {"generator", SkipDestination},
    {"header", SkipDestination},
    {"headerf", SkipDestination},
    {"headerl", SkipDestination},
    {"headerr", SkipDestination},
    {"info", SkipDestination},
    {"keywords", SkipDestination},
    {"ldblquote", Character, 0x201C},
    {"line", Character, '\n'},
    {"listoverridetable", SkipDestination},
    {"listtable", SkipDestination},
    {"listtext", SkipDestination},
    {"lquote", Character, 0x2018},
    {"ltrmark", Character, 0x200E},
    {"mac", DocumentPage, 10000},
    {"manager", SkipDestination},
    {"nestcell", Character, '\t'},
    {"nestrow", EndParagraph},
    {"nonshppict", SkipDestination},
    {"objclass", SkipDestination},
    {"objdata", SkipDestination},
    {"objname", SkipDestination},
    {"operator", SkipDestination},
    {"panose", SkipDestination},
    {"par", EndParagraph},
    {"pc", DocumentPage, 437},
    {"pca", DocumentPage, 850},
    {"pict", SkipDestination},
    {"plain", Plain},
    {"pn", SkipDestination},
    {"pntext", SkipDestination},
    {"pntxta", SkipDestination},
    {"pntxtb", SkipDestination},
    {"printim", SkipDestination},
    {"qmspace", Character, 0x2005},
    {"rdblquote", Character, 0x201D},
    {"revtbl", SkipDestination},
    {"revtim", SkipDestination},
    {"row", EndParagraph},
    {"rquote", Character, 0x2019},
    {"rsidtbl", SkipDestination},
    {"rtlmark", Character, 0x200F},
    {"rxe", SkipDestination},
    {"sect", EndParagraph},
    {"shpinst", SkipDestination},
    {"stylesheet", SkipDestination},
    {"subject", SkipDestination},
    {"tab", Character, '\t'},
    {"tc", SkipDestination},
    {"template", SkipDestination},
    {"title", SkipDestination},
    {"txe", SkipDestination},
    {"u", Unicode},
    {"uc", UnicodeSkip},
    {"upr", SkipDestination},
    {"userprops", SkipDestination},
    {"xe", SkipDestination},
    {"xmlnstbl", SkipDestination},
    {"zwbo", Character, 0x200B},
    {"zwj", Character, 0x200D},
    {"zwnj", Character, 0x200C},
};

// Compares neighbours with a strict less-than, so two equal names fail just as a wrong order does.
// It runs at compile time, through the assertion below.
constexpr bool IsSortedByName() {
    for (std::size_t i = 1; i < std::size(Keywords); ++i) {
        if (!(Keywords[i - 1].name < Keywords[i].name))
            return false;
    }
    return true;
}
static_assert(IsSortedByName(), "keep the keyword table sorted");

// Word processors write a control word every few characters, most of them
// ones this reader passes over; a hash table finds or rules one out in about
// one comparison.
constexpr std::uint32_t Hash(std::string_view name) {
    // The hash must give the same value while the table is built and when a word is looked up, so
    // both go through this one function.
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name) {
        // The cast keeps bytes above 0x7F from being sign-extended, which would flip the upper
        // bits of the hash where char is signed.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned arithmetic wraps modulo 2^32, so the overflow here is well defined and allowed
        // in a constant expression.
        hash *= 16777619u;
    }
    return hash;
}

// Being a power of two lets `& (Slots - 1)` stand in for a remainder; another size would leave
// some slots out of reach.
constexpr std::size_t Slots = 512; // a power of two, a quarter full
// At most 128 names fit before this fails and Slots has to be doubled. The empty slots are also
// what ends a search for an unknown word.
static_assert(std::size(Keywords) * 4 <= Slots);

// Built at compile time, each slot holding an index into Keywords or -1 when empty. Indexes rather
// than copies keep a slot at two bytes.
constexpr auto SlotTable = [] {
    std::array<std::int16_t, Slots> slots{};
    slots.fill(-1);
    for (std::size_t i = 0; i < std::size(Keywords); ++i) {
        std::size_t slot = Hash(Keywords[i].name) & (Slots - 1);
        // Two names may hash to the same slot; the later one moves on to the next free slot,
        // wrapping from 511 to 0 since 512 & 511 is 0. The loop ends because the table is never
        // full.
        while (slots[slot] >= 0)
            slot = (slot + 1) & (Slots - 1);
        slots[slot] = static_cast<std::int16_t>(i);
    }
    return slots;
}();

// Windows charset numbers and their code pages. ANSI (0) is Western
// European whatever the document's page, as word processors read it.
constexpr std::pair<int, int> CharsetPages[] = {
    {0, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
    {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

} // namespace

// Follows the same steps as the building of SlotTable: start at the hashed slot and walk on until
// the name or an empty slot turns up. An empty slot proves the word absent, because a listed name
// would have been placed there at the latest. Matching is exact, including case.
const RtfKeyword* FindRtfKeyword(std::string_view name) {
    for (std::size_t slot = Hash(name) & (Slots - 1); SlotTable[slot] >= 0;
         slot = (slot + 1) & (Slots - 1)) {
        const RtfKeyword& keyword = Keywords[SlotTable[slot]];
        // The names must be compared in full, since a slot reached by the walk may belong to a
        // different word.
        if (keyword.name == name)
            return &keyword;
    }
    return nullptr;
}

// A plain scan is enough for so short a list. Charset 204 gives 1251, while 1 is not listed and
// gives 0, on which RtfFontTable::pageFor keeps the document's page.
int CodePageForCharset(int charset) {
    for (const auto& [number, page] : CharsetPages) {
        if (number == charset)
            return page;
    }
    return 0;
}

} // namespace plimtok
