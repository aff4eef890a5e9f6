// Arbitrary bytes as a journal: the reader never takes damage for data, the entries it
// gives back frame again to the same bytes, and a state they replay to comes back whole
// through a snapshot of it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/journal_entries.h"
#include "log/log_text.h"

#include "fuzz_check.h"

namespace {

using namespace qx0z;

using fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes after a valid header, so that the fuzzer spends its time on the entries.
    std::string bytes = journal::header() + std::string(reinterpret_cast<const char*>(data), size);
    journal::Decoded decoded = journal::decode(bytes);
    check(decoded.status != journal::ReadStatus::empty && decoded.status != journal::ReadStatus::notJournal);

    std::string framed = journal::header();
    for (const journal::Entry& e : decoded.entries) framed += journal::encodeEntry(e.kind, e.payload);
    check(bytes.compare(0, framed.size(), framed) == 0);
    if (decoded.status == journal::ReadStatus::complete) check(framed == bytes);

    journal::JournalState start;
    start.log.logText = makeEmptyLogText();
    auto state = journal::replay(decoded.entries, start);
    if (!state) return 0;
    auto again = journal::replay({{journal::snapshot, journal::snapshotPayload(*state)}}, journal::JournalState{});
    check(again.has_value());
    check(journal::snapshotPayload(*again) == journal::snapshotPayload(*state));
    return 0;
}
