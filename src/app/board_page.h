// The club board's page, its style, its script and its icon, built into the program from
// src/app/board/ (the build writes their bytes into a source of its own).
#pragma once

#include <string_view>

namespace qx0z {

extern const std::string_view boardPageHtml;
extern const std::string_view boardPageStyle;
extern const std::string_view boardPageScript;
extern const std::string_view boardPageIcon;

}  // namespace qx0z
