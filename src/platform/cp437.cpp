// Turning CP437 bytes back into UTF-8, for terminals, spoolers and test messages, and
// outside text into CP437 for the screen.
#include "platform/cp437.h"

#include <optional>

namespace qx0z {

// Looks each byte up as a code point and writes that as one to three UTF-8 bytes; byte 0 becomes a
// blank.
std::string cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    for (char ch : cp437) {
        auto b = static_cast<unsigned char>(ch);
        char32_t cp = b == 0 ? U' ' : cp437ToUnicode[b];
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Code point 0x2554 gives E2 95 94. There is no four-byte form, so table entries must
            // stay below 0x10000.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// The code point of the UTF-8 sequence at `at`, moving `at` past it; nothing for a
// sequence that is not UTF-8 (`at` then moves by one byte).
std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& at) {
    auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) > utf8.size()) return std::nullopt;
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(extra);
    return cp;
}

}  // namespace

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::optional<char32_t> cp = nextCodePoint(utf8, at);
        char byte = '?';
        if (cp && *cp >= 0x20 && *cp < 0x7F) {
            byte = static_cast<char>(*cp);
        } else if (cp && *cp >= 0x80) {
            for (int b = 0x80; b < 256; ++b)
                if (cp437ToUnicode[static_cast<std::size_t>(b)] == *cp) byte = static_cast<char>(b);
        }
        out += byte;
    }
    return out;
}

}  // namespace qx0z
