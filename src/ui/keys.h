// Keys as the screens compare them: one character, or character 0 and a scan code.
#pragma once

#include <string>
#include <string_view>

namespace qx0z::keys {

inline std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

inline const std::string F1 = extended(59);
inline const std::string F2 = extended(60);
inline const std::string F3 = extended(61);
inline const std::string F10 = extended(68);
inline const std::string Up = extended(72);
inline const std::string Left = extended(75);
inline const std::string Right = extended(77);
inline const std::string Down = extended(80);
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Backspace = "\b";
inline const std::string Space = " ";

inline bool isExtended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }
// a..z become A..Z; everything else is left as it is.
std::string upperCase(std::string key);
// A key that may stand in a call sign (after upperCase): A..Z, 0..9 and "/".
inline bool isCallCharacter(std::string_view key) {
    if (key.size() != 1) return false;
    char c = key[0];
    return c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

}  // namespace qx0z::keys
