// Texts written into JSON: the one way the program quotes a text for a JSON reader.
#pragma once

#include <string>
#include <string_view>

namespace qx0z {

enum class JsonQuoting {
    plain,  // quotes, backslashes and control characters escaped; everything else as it is
    // Also <, >, & and ' escaped, so that no reader that mistakes the text for markup
    // (a page, a log viewer) ever finds markup in it; a JSON reader reads the same text.
    markupSafe,
};

// `utf8` as a JSON string, quotes included.
std::string jsonString(std::string_view utf8, JsonQuoting quoting = JsonQuoting::plain);

}  // namespace qx0z
