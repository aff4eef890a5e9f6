// A figure as its screen shows it: the text and the column where that text begins.
#pragma once

#include <string>

namespace qx0z {

struct FieldText {
    int column = 0;
    std::string text;  // "" leaves the field as it was drawn
    friend bool operator==(const FieldText&, const FieldText&) = default;
};

}  // namespace qx0z
