/*
 * Splits UTF-8 text into characters at its continuation bytes and decodes each one to a code
 * point. Code points inside the wide ranges count two columns and all others one. EllipsizedFront
 * uses the same count to keep as many trailing whole characters as fit after a one-column
 * ellipsis, walking back from the end.
 */
#include "cli/terminal_text.h"

#include <algorithm>
#include <vector>

namespace pitchloom::cli {

namespace {

// These are UTF-8 bytes. The code point is outside every wide range, so it counts as the one
// column that EllipsizedFront reserves for it.
constexpr char kEllipsis[] = "\u2026";

// Both ends are inclusive.
struct CodeRange {
    char32_t first;
    char32_t last;
};

// The wide ranges of Unicode's East Asian Width property that matter for names of files.
constexpr CodeRange kWideRanges[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

// A byte of the form 10xxxxxx continues a character, and any other byte starts one.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The code point of the UTF-8 sequence `bytes` (malformed sequences count as one column anyway).
char32_t CodePoint(std::string_view bytes) {
    // Callers pass at least one byte, because Characters never yields an empty piece.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    // An ASCII byte or a lone lead byte is returned as its own byte value.
    if (lead < 0x80 || bytes.size() == 1) return lead;
    // The lead's payload bits are chosen by sequence length. For example, "é" is 0xC3 0xA9: 0xC3 &
    // 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
    const int payloadBits = bytes.size() == 2 ? 5 : bytes.size() == 3 ? 4 : 3;
    char32_t code = lead & ((1u << payloadBits) - 1);
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        code = code << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    return code;
}

int ColumnsOfCodePoint(char32_t code) {
    for (const CodeRange& range : kWideRanges) {
        if (code >= range.first && code <= range.last) return 2;
    }
    return 1;
}

// The characters of `text`, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t start = 0;
    // Starting at 1 makes byte 0 always begin the first character, even a stray continuation byte.
    // Reaching i == size closes the last character. Empty text yields no characters.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || !IsContinuationByte(text[i])) {
            characters.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return characters;
}

}  // namespace

int ColumnsOfText(std::string_view text) {
    int columns = 0;
    for (std::string_view character : Characters(text)) {
        columns += ColumnsOfCodePoint(CodePoint(character));
    }
    return columns;
}

std::string EllipsizedFront(std::string_view text, int columns) {
    if (ColumnsOfText(text) <= columns) return std::string(text);
    const std::vector<std::string_view> characters = Characters(text);
    // A width of zero or less is treated as 1, which leaves room only for the ellipsis.
    int room = std::max(columns, 1) - 1;  // the ellipsis takes one
    std::size_t keepFrom = characters.size();
    // Characters are taken from the end while they fit, and the walk stops at the first one that
    // does not. For example, "abcdef" in 4 columns leaves room 3 and gives "…def".
    while (keepFrom > 0) {
        const int needed = ColumnsOfCodePoint(CodePoint(characters[keepFrom - 1]));
        if (needed > room) break;
        room -= needed;
        --keepFrom;
    }
    std::string shortened = kEllipsis;
    for (std::size_t i = keepFrom; i < characters.size(); ++i) shortened += characters[i];
    return shortened;
}

}  // namespace pitchloom::cli
