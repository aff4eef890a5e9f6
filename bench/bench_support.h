// What the benchmarks share: a file system that takes everything and keeps nothing, for
// the states that never touch a file.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qx0z::bench {

class NoFiles : public FileSystem {
public:
    void probe(std::string_view) override {}
    std::string readFile(std::string_view, std::size_t) override { return {}; }
    void writeFile(std::string_view, std::string_view) override {}
    Listing list(std::string_view) override { return {}; }
};

}  // namespace qx0z::bench
