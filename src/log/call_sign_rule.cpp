// Whether a call has the shape of a call sign the event accepts.
#include "log/call_sign_rule.h"

#include <cstddef>

namespace qx0z {

namespace {

constexpr std::size_t shortestCall = 4;
constexpr int mostSuffixLetters = 3;
// A "/" before this position is refused (it would cut into the prefix and district).
constexpr std::size_t firstSlashPosition = 5;

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Canadian two-letter prefixes, as inclusive ranges compared as text.
struct PrefixRange {
    std::string_view from, to;
};
constexpr PrefixRange canadianPrefixes[] = {
    {"CF", "CK"}, {"CY", "CZ"}, {"VA", "VG"}, {"VX", "VY"}, {"XJ", "XO"}, {"VO", "VO"},
};

bool isCanadianPrefix(std::string_view two) {
    for (const auto& r : canadianPrefixes)
        if (two >= r.from && two <= r.to) return true;
    return false;
}

// 1-based access; positions past the end read as nothing.
char at(std::string_view call, std::size_t pos) { return pos >= 1 && pos <= call.size() ? call[pos - 1] : '\0'; }

bool prefixDistrictAndSuffixPass(std::string_view call) {
    std::size_t windowStart;
    if (isDigit(at(call, 2))) {
        windowStart = 3;
    } else if (isDigit(at(call, 3))) {
        windowStart = 4;
    } else {
        return false;
    }
    int letters = 0;
    for (std::size_t i = windowStart; i < windowStart + 4; ++i)
        if (isLetter(at(call, i))) ++letters;
    return letters <= mostSuffixLetters;
}

bool slashesPass(std::string_view call) {
    if (call.back() == '/') return false;
    int counter = 0;
    for (std::size_t i = 1; i <= call.size(); ++i) {
        if (at(call, i) != '/') continue;
        if (i < firstSlashPosition) counter = 2;
        ++counter;
    }
    return counter <= 1;
}

// The first character is not counted, so the 4 of 4U is free; a "/" allows one more
// digit behind it.
bool digitsPass(std::string_view call) {
    int counter = 0;
    for (std::size_t i = 2; i <= call.size(); ++i) {
        char c = at(call, i);
        if (c == '/') --counter;
        if (isDigit(c)) {
            ++counter;
            if (counter > 1) counter = 3;
        }
    }
    return counter <= 1;
}

}  // namespace

bool classicCallShape(std::string_view call) {
    if (call.size() < shortestCall) return false;
    std::string_view prefix = call.substr(0, 2);
    char first = call[0];
    bool us = first == 'A' || first == 'K' || first == 'N' || first == 'W';
    if (prefix == "4U") {
        // United Nations calls have no district digit of their own.
    } else if (us || isCanadianPrefix(prefix)) {
        if (!prefixDistrictAndSuffixPass(call)) return false;
    } else {
        return false;
    }
    return slashesPass(call) && digitsPass(call);
}

namespace {

constexpr std::size_t shortestBaseCall = 3;  // a one-by-one call: W1A
constexpr std::size_t longestSuffix = 4;
constexpr std::size_t longestExtraPart = 4;  // KH6, QRP, MM
constexpr int mostSlashes = 2;

// Prefix, district digit, suffix: the prefix is one or two letters, a digit and one or
// two letters, or a letter and a digit; the district is the digit after it.
bool isBaseCall(std::string_view call) {
    if (call.size() < shortestBaseCall) return false;
    for (char c : call)
        if (!isLetter(c) && !isDigit(c)) return false;
    auto districtAfter = [&](std::size_t prefixLength) {
        if (prefixLength >= call.size() || !isDigit(call[prefixLength])) return false;
        std::string_view suffix = call.substr(prefixLength + 1);
        return !suffix.empty() && suffix.size() <= longestSuffix && isLetter(suffix.back());
    };
    std::size_t letters = 0;
    while (letters < call.size() && letters < 2 && isLetter(call[letters])) ++letters;
    if (letters > 0 && districtAfter(letters)) return true;                    // W1, KH6, VE3
    if (isLetter(call[0]) && isDigit(call[1]) && districtAfter(2)) return true;  // E51, A61
    if (isDigit(call[0])) {                                                     // 4X4, 3DA0
        std::size_t after = 1;
        while (after < call.size() && after < 3 && isLetter(call[after])) ++after;
        for (std::size_t end = after; end >= 2; --end)
            if (districtAfter(end)) return true;
    }
    return false;
}

bool isExtraPart(std::string_view part) {
    if (part.empty() || part.size() > longestExtraPart) return false;
    for (char c : part)
        if (!isLetter(c) && !isDigit(c)) return false;
    return true;
}

}  // namespace

bool everyCountryCallShape(std::string_view call) {
    int slashes = 0;
    for (char c : call) slashes += c == '/';
    if (slashes > mostSlashes) return false;
    bool base = false;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = call.find('/', start);
        std::string_view part = call.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (isBaseCall(part)) {
            base = true;
        } else if (!isExtraPart(part) || slashes == 0) {
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return base;
}

CallVerdict callFormatVerdict(std::string_view call, std::string_view ownCall, const RuleSet& rules) {
    if (!rules.callShape(call)) return CallVerdict::formatWrong;
    if (!ownCall.empty() && call == ownCall) return CallVerdict::ownCall;
    return CallVerdict::accepted;
}

std::string_view refusalText(CallVerdict verdict) {
    switch (verdict) {
    case CallVerdict::accepted: return {};
    case CallVerdict::formatWrong: return "CALL FORMAT WRONG";
    case CallVerdict::ownCall: return "NOT YOUR OWN CALL";
    }
    return {};
}

}  // namespace qx0z
