// Quoting texts for JSON.
#include "log/json_text.h"

#include <cstdio>

namespace qx0z {

std::string jsonString(std::string_view utf8, JsonQuoting quoting) {
    std::string out = "\"";
    for (char c : utf8) {
        auto u = static_cast<unsigned char>(c);
        bool markup = c == '<' || c == '>' || c == '&' || c == '\'';
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || (markup && quoting == JsonQuoting::markupSafe)) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace qx0z
