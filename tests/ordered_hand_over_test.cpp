// The hand-over of the stream's messages from the library's delivery threads: a reading
// started again while the old one still delivers hands every message on once, in the
// stream's order, whatever order the two deliveries' messages come in.
#include "platform/nats/ordered_hand_over.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qx0z {
namespace {

TEST(OrderedHandOver, TwoDeliveriesOutOfOrderDropNone) {
    OrderedHandOver handOver;
    std::uint64_t first = handOver.beginDelivery();
    std::vector<std::uint64_t> handedOn;
    auto arrive = [&](std::uint64_t delivery, std::uint64_t sequence) {
        if (handOver.accept(delivery, sequence)) handedOn.push_back(sequence);
    };
    for (std::uint64_t s : {1, 2, 3}) arrive(first, s);
    // The reading stalls and starts again behind 3; the old delivery's thread still brings
    // 5 before the new one has brought 4. Taking 5 then would have dropped 4 for good.
    std::uint64_t second = handOver.beginDelivery();
    EXPECT_EQ(handOver.resumeAt(), 4u);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> arrivals = {
        {first, 5}, {second, 4}, {first, 6}, {second, 5}, {second, 6}, {second, 6}, {second, 7}};
    for (auto [delivery, sequence] : arrivals) arrive(delivery, sequence);
    EXPECT_EQ(handedOn, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace qx0z
