// Building and reading detail records, and the exchange typed at entry.
#include "log/qso_details.h"

#include <algorithm>

namespace qx0z {

namespace {

constexpr char fill = 'x';
struct Field {
    std::size_t at, width;
};
constexpr Field dateField{0, 8}, classField{8, 3}, sectionField{11, 3}, kilohertzField{14, 6};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

void put(std::string& record, Field f, std::string_view value) {
    std::string field(value.substr(0, f.width));
    field.resize(f.width, fill);
    record.replace(f.at, f.width, field);
}

std::string_view fieldOf(std::string_view record, Field f) {
    return f.at < record.size() ? record.substr(f.at, f.width) : std::string_view();
}

// The characters before the fill.
std::string_view valueOf(std::string_view record, Field f) {
    std::string_view field = fieldOf(record, f);
    return field.substr(0, field.find(fill));
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Days in the month of a YYYYMMDD date, or 0 for no month.
int daysIn(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

int number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

bool isDate(std::string_view date) {
    if (date.size() != 8 || !allDigits(date)) return false;
    int month = number(date.substr(4, 2)), day = number(date.substr(6, 2));
    return day >= 1 && day <= daysIn(number(date.substr(0, 4)), month);
}

// Letters only, then fill: "CTx".
bool isLettersThenFill(std::string_view field, std::size_t leastLetters) {
    std::size_t letters = 0;
    while (letters < field.size() && isLetter(field[letters])) ++letters;
    return letters >= leastLetters && std::all_of(field.begin() + static_cast<std::ptrdiff_t>(letters), field.end(),
                                                  [](char c) { return c == fill; });
}

// 1 or 2 digits without a leading zero, a letter, then fill: "2Ax", "12A".
bool isClassThenFill(std::string_view field) {
    std::size_t digits = 0;
    while (digits < field.size() && isDigit(field[digits])) ++digits;
    if (digits < 1 || digits > 2 || field[0] == '0' || digits >= field.size() || !isLetter(field[digits])) return false;
    return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(digits + 1), field.end(),
                       [](char c) { return c == fill; });
}

}  // namespace

std::string detailRecord(const QsoDetail& d) {
    constexpr std::int64_t mostKilohertz = 999'999;  // six places
    std::string record(qsoDetailLength, fill);
    put(record, dateField, d.date);
    put(record, classField, d.qsoClass);
    put(record, sectionField, d.section);
    if (d.kilohertz && *d.kilohertz > 0 && *d.kilohertz <= mostKilohertz)
        put(record, kilohertzField, std::to_string(*d.kilohertz));
    return record;
}

QsoDetail readDetail(std::string_view record) {
    QsoDetail d;
    d.date = std::string(valueOf(record, dateField));
    d.qsoClass = std::string(valueOf(record, classField));
    d.section = std::string(valueOf(record, sectionField));
    std::string_view khz = valueOf(record, kilohertzField);
    if (allDigits(khz)) d.kilohertz = number(khz);
    return d;
}

std::string detailMalformation(std::string_view record) {
    if (record.size() != qsoDetailLength)
        return "detail record is not " + std::to_string(qsoDetailLength) + " characters";
    if (!isDate(fieldOf(record, dateField)))
        return "date \"" + std::string(fieldOf(record, dateField)) + "\" is no date";
    if (!isClassThenFill(fieldOf(record, classField)))
        return "class field \"" + std::string(fieldOf(record, classField)) + "\" is not 1A to 99F filled with x";
    if (!isLettersThenFill(fieldOf(record, sectionField), 2))
        return "section field \"" + std::string(fieldOf(record, sectionField)) + "\" is not letters filled with x";
    std::string_view khz = fieldOf(record, kilohertzField);
    std::string_view digits = khz.substr(0, khz.find(fill));
    std::string_view rest = khz.substr(digits.size());
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c == fill; }) ||
        !std::all_of(digits.begin(), digits.end(), isDigit))
        return "frequency field \"" + std::string(khz) + "\" is not kHz filled with x";
    return {};
}

ExchangeVerdict readExchange(std::string_view typed, const RuleSet& rules, Exchange& exchange) {
    // A blank after the class ends it ("2 CT" has no class letter); without one the class
    // ends after its letter ("2ACT").
    std::size_t first = typed.find_first_not_of(' ');
    std::string_view trimmed = first == std::string_view::npos ? std::string_view() : typed.substr(first);
    std::size_t blank = trimmed.find(' ');
    std::string qsoClass, section;
    std::size_t digits = 0;
    while (digits < trimmed.size() && isDigit(trimmed[digits])) ++digits;
    if (blank != std::string_view::npos) {
        qsoClass = std::string(trimmed.substr(0, blank));
        trimmed.remove_prefix(blank);
    } else {
        qsoClass = std::string(trimmed.substr(0, std::min(trimmed.size(), digits + 1)));
        trimmed.remove_prefix(qsoClass.size());
    }
    for (char c : trimmed)
        if (c != ' ') section += c;
    if (digits < 1 || digits > 2 || qsoClass[0] == '0' || qsoClass.size() != digits + 1)
        return ExchangeVerdict::classWrong;
    int transmitters = number(std::string_view(qsoClass).substr(0, digits));
    std::string letter = qsoClass.substr(digits);
    if (transmitters > rules.mostTransmitters ||
        std::find(rules.categories.begin(), rules.categories.end(), letter) == rules.categories.end())
        return ExchangeVerdict::classWrong;
    if (!rules.knowsSection(section)) return ExchangeVerdict::sectionUnknown;
    exchange = {qsoClass, section};
    return ExchangeVerdict::accepted;
}

std::string_view refusalText(ExchangeVerdict verdict) {
    switch (verdict) {
    case ExchangeVerdict::accepted: return {};
    case ExchangeVerdict::classWrong: return "CLASS FORMAT WRONG";
    case ExchangeVerdict::sectionUnknown: return "SECTION NOT KNOWN";
    }
    return {};
}

}  // namespace qx0z
