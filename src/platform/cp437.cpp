// Turning CP437 bytes back into UTF-8, for terminals, spoolers and test messages.
#include "platform/cp437.h"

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

}  // namespace qx0z
