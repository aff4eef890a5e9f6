// What a QSO keeps beyond its 20-character record under a rule set with an exchange: a
// detail record of 20 characters beside it, in the same place of the details as the
// record in the log, and the exchange typed at entry that goes into it. Pure functions.
//
// Detail record: the UTC date as YYYYMMDD (8), the class received (3, "2A" as "2Ax"),
// the section received (3, "CT" as "CTx") and the frequency in kHz (6, "50313x"; fill
// only when no radio gave it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "log/rule_set.h"

namespace qx0z {

inline constexpr std::size_t qsoDetailLength = 20;

struct QsoDetail {
    std::string date;      // "YYYYMMDD"
    std::string qsoClass;  // "2A"
    std::string section;   // "CT"
    std::optional<std::int64_t> kilohertz;
    friend bool operator==(const QsoDetail&, const QsoDetail&) = default;
};

std::string detailRecord(const QsoDetail& detail);
// The fields of a detail record as they stand, the fill dropped; a field that is no
// number (the frequency) reads as not known.
QsoDetail readDetail(std::string_view record);
// Why `record` is not a detail record the program writes; empty when it is.
std::string detailMalformation(std::string_view record);

// The exchange as typed at entry: the class (1 to 99 transmitters, no leading zero, and
// a category letter) and then the section, with or without blanks ("2A CT", "2ACT").
struct Exchange {
    std::string qsoClass;
    std::string section;
};
enum class ExchangeVerdict { accepted, classWrong, sectionUnknown };
ExchangeVerdict readExchange(std::string_view typed, const RuleSet& rules, Exchange& exchange);
// The words of a refusal, as those of the call check: "SECTION NOT KNOWN".
std::string_view refusalText(ExchangeVerdict verdict);

}  // namespace qx0z
