// Arbitrary bytes as a message from the club's stream (the first line the subject, the
// rest the payload): whatever is believed encodes back to a message read the same (to the
// same bytes in the second form), and the worked indexes of both rule sets and the lookup
// over them take any run of such messages.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/club_index.h"
#include "log/club_message.h"
#include "logging/worked_lookup.h"

#include "fuzz_check.h"

namespace {

using namespace qx0z;

using fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ClubIndex index("A"), current("A", currentRules);
    index.markOwn({0, 1});
    // Several messages in one input, separated by a blank line each.
    while (!bytes.empty()) {
        std::size_t end = bytes.find("\n\n");
        std::string_view one = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 2);
        std::size_t newline = one.find('\n');
        if (newline == std::string_view::npos) continue;
        std::string_view subject = one.substr(0, newline), payload = one.substr(newline + 1);
        ClubDecoding read = readClubMessage(subject, payload);
        check(read.message.has_value() == (read.refusal == ClubRefusal::none));
        std::optional<ClubMessage>& m = read.message;
        if (!m) continue;
        // Believed: of its subject's station, and written again the same (the first
        // form is written again in the second, which reads back the same message).
        EncodedClubMessage again = encodeClubMessage(*m);
        check(again.subject == subject);
        check(decodeClubMessage(again.subject, again.payload) == m);
        if (payload.substr(0, 2) == "2 " && m->kind != ClubMessageKind::parameters) check(again.payload == payload);
        index.apply(*m);
        current.apply(*m);
        if (m->kind == ClubMessageKind::logged) {
            BandModeLabels labels;
            WorkedLookup lookup = lookUpWorkedInClub(makeEmptyLogText(), m->call, m->code, labels,
                                                     index.worked(m->call), 12 * 60);
            check(lookup.workedCount == static_cast<int>(index.worked(m->call).size()));
        }
    }
    int sum = 0;
    for (int n : index.bandModeCounts()) sum += n;
    check(sum == index.qsoCount());
    sum = 0;
    for (int n : current.bandModeCounts()) sum += n;
    check(sum == current.qsoCount());
    return 0;
}
