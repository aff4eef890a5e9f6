#include "log/club_run.h"

namespace qx0z {

std::string runIdText(std::uint64_t run) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, run >>= 4) text[static_cast<std::size_t>(i)] = digits[run & 15];
    return text;
}

std::optional<std::uint64_t> parseRunId(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t run = 0;
    for (char c : text) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) return std::nullopt;
        run = run << 4 | static_cast<std::uint64_t>(v);
    }
    return run;
}

}  // namespace qx0z
