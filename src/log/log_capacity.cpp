// The capacity arithmetic and the texts of its three boxes.
#include "log/log_capacity.h"

#include <cmath>
#include <string>

namespace qx0z {

namespace {
constexpr std::int64_t tenthsPerWhole = 1000;
constexpr std::int64_t fullShare = 999;  // 99.9 % and more shows as 100.0
}  // namespace

std::int64_t bytesPerQsoOf(const RuleSet& rules) {
    return bytesPerQso + 2 * static_cast<std::int64_t>(rules.detailLength);
}

std::int64_t estimatedQsoCapacity(std::uint32_t startupFreeSpace, const RuleSet& rules) {
    const std::int64_t perQso = bytesPerQsoOf(rules);
    std::int64_t room = static_cast<std::int64_t>(startupFreeSpace) - capacityOverhead;
    std::int64_t whole = room >= 0 ? room / perQso : -((-room + perQso - 1) / perQso);
    return whole - capacitySlack;
}

std::int64_t remainingShareTenths(std::int64_t capacity, std::uint32_t freeNow, std::size_t logLength,
                                  const RuleSet& rules) {
    if (capacity < 1) return 0;
    std::int64_t remaining = static_cast<std::int64_t>(freeNow) - static_cast<std::int64_t>(logLength + APPEND_MARGIN);
    // Single precision, as the figure has always been worked out.
    float share =
        static_cast<float>(remaining) / (static_cast<float>(capacity) * static_cast<float>(bytesPerQsoOf(rules))) *
        tenthsPerWhole;
    return static_cast<std::int64_t>(std::floor(share));
}

std::uint32_t textStorageFor(const RuleSet& rules, std::uint32_t classicStorage) {
    // An append needs room for the text twice over and the margin: what is left beyond
    // the header's two copies and the margin holds the QSOs, each at its own cost.
    constexpr std::int64_t fixed = 2 * static_cast<std::int64_t>(LOG_HEADER_LENGTH) + APPEND_MARGIN;
    std::int64_t forQsos = static_cast<std::int64_t>(classicStorage) - fixed;
    if (forQsos <= 0) return classicStorage;
    return static_cast<std::uint32_t>(fixed + forQsos * bytesPerQsoOf(rules) / bytesPerQso);
}

FieldText availableMemoryField(std::uint32_t m) {
    int column = 23;
    if (m < 10000) column = 24;
    if (m < 1000) column = 25;
    if (m < 100) column = 26;
    if (m < 10) column = 27;
    return {column, std::to_string(m)};
}

FieldText remainingShareField(std::int64_t p) {
    std::string digits = std::to_string(p);
    if (p < 1) return {31, ".0"};
    if (p < 10) return {31, "." + digits};
    if (p < 100) return {30, digits.substr(0, 1) + "." + digits.substr(1)};
    if (p < fullShare) return {29, digits.substr(0, 2) + "." + digits.substr(2)};
    return {28, "100.0"};
}

FieldText qsoCapacityField(std::int64_t capacity) {
    int column = 30;
    if (capacity < 1000) column = 31;
    if (capacity < 100) column = 32;
    if (capacity < 10) column = 33;
    return {column, std::to_string(capacity < 1 ? 0 : capacity)};
}

}  // namespace qx0z
