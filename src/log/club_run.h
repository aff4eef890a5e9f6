// A run of the program as the club's messages and presence write it: 16 lower-case hex
// digits of the random id drawn at start (platform/posix/run_id.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx0z {

std::string runIdText(std::uint64_t run);
// The run of `text` when it is 16 lower-case hex digits.
std::optional<std::uint64_t> parseRunId(std::string_view text);

}  // namespace qx0z
