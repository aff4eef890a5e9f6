// The figures of LOG CAPACITY: the storage there was at start-up, the share of it still
// free, and how many QSOs the log can hold in all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "log/field_text.h"
#include "log/log_text.h"

namespace qx0z {

// Every append builds the longer text beside the old one, so a QSO costs twice its 20
// characters; the header, the append margin and two QSOs of slack are kept back.
inline constexpr std::int64_t capacityOverhead = LOG_HEADER_LENGTH + APPEND_MARGIN;  // 1400
inline constexpr std::int64_t bytesPerQso = 2 * QSO_RECORD_LENGTH;                   // 40
inline constexpr std::int64_t capacitySlack = 2;

// What one QSO costs under `rules`: twice its record and its detail record.
std::int64_t bytesPerQsoOf(const RuleSet& rules);

// INT((startupFreeSpace - 1400) / 40) - 2, before any clamp: negative for a small store.
// Under a rule set with details a QSO costs their share too.
std::int64_t estimatedQsoCapacity(std::uint32_t startupFreeSpace, const RuleSet& rules = classicRules);

// The share of the capacity still free, in tenths of a per cent (INT, so 89.39 % is 893).
// 0 when the capacity is below 1, where there is nothing to share. `logLength` counts
// the details too.
std::int64_t remainingShareTenths(std::int64_t capacity, std::uint32_t freeNow, std::size_t logLength,
                                  const RuleSet& rules = classicRules);

// The text storage that holds as many QSOs under `rules` as `classicStorage` holds under
// the classic rules: each QSO's details on top of its record (401540 bytes, 9,999 QSOs,
// are 801480 under today's rules).
std::uint32_t textStorageFor(const RuleSet& rules, std::uint32_t classicStorage);

// The three boxes: digits right-aligned by the start column chosen from the value.
FieldText availableMemoryField(std::uint32_t startupFreeSpace);
FieldText remainingShareField(std::int64_t tenths);
FieldText qsoCapacityField(std::int64_t capacity);

}  // namespace qx0z
