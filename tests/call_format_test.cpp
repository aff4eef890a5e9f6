// The call-sign check as a table of calls, one or more per rule, and the own call.
#include <gtest/gtest.h>

#include <string>

#include "logging/call_format.h"

namespace qx0z {
namespace {

constexpr auto ok = CallVerdict::accepted;
constexpr auto wrong = CallVerdict::formatWrong;
constexpr auto own = CallVerdict::ownCall;

TEST(CallFormat, ShapesOfTheAcceptedBlocks) {
    struct Case {
        std::string call;
        CallVerdict verdict;
        const char* why;
    };
    const Case cases[] = {
        // Length
        {"K9X", wrong, "three characters"},
        {"KA9", wrong, "three characters"},
        {"K9XY", ok, "four characters"},
        // US prefixes: one letter or two, one district digit, up to three suffix letters
        {"K9XYZ", ok, "LDLLL"},
        {"K9XYZA", wrong, "LDLLLL: four suffix letters"},
        {"WA9XYZ", ok, "LLDLLL"},
        {"WA9XYZA", wrong, "LLDLLLL: four suffix letters"},
        {"N0AB", ok, "N"},
        {"AA1ZZ", ok, "A"},
        {"KABCD", wrong, "no district digit"},
        {"WAB9C", wrong, "digit in the fourth place"},
        // Canadian prefixes, both ends of each range
        {"VE3ABC", ok, "VE"},
        {"VH3AB", wrong, "VH is outside VA..VG"},
        {"VO1AB", ok, "VO"},
        {"CF1AB", ok, "CF"},
        {"CK1AB", ok, "CK"},
        {"CE1AB", wrong, "below CF"},
        {"CL1AB", wrong, "above CK"},
        {"CY0AB", ok, "CY"},
        {"CZ1AB", ok, "CZ"},
        {"CX1AB", wrong, "below CY"},
        {"VA1AB", ok, "VA"},
        {"VG1AB", ok, "VG"},
        {"VX1AB", ok, "VX"},
        {"VY1AB", ok, "VY"},
        {"VW1AB", wrong, "below VX"},
        {"VZ1AB", wrong, "above VY"},
        {"XJ1AB", ok, "XJ"},
        {"XO1AB", ok, "XO"},
        {"XI1AB", wrong, "below XJ"},
        {"XP1AB", wrong, "above XO"},
        {"VE3ABCD", wrong, "Canadian with four suffix letters"},
        // Other first characters
        {"G3ABC", wrong, "a letter of no block"},
        {"2A1AB", wrong, "a digit other than 4"},
        {"4X1AB", wrong, "4 without U"},
        {"/K9AB", wrong, "slash first"},
        // United Nations: letters and at most one digit, no district rule
        {"4U1ITU", ok, "4U with one digit"},
        {"4UABC", ok, "4U without a digit"},
        {"4U1I2", wrong, "4U with two digits"},
        {"4UAB/1", ok, "4U with a portable digit"},
        // Slashes
        {"K9AB/5", ok, "LDLL/D"},
        {"WA9AB/5", ok, "LLDLL/D"},
        {"K9AB/MM", ok, "LDLL/LL"},
        {"K9AB/", wrong, "slash last"},
        {"K9/AB", wrong, "slash at position 3"},
        {"K/9AB", wrong, "slash at position 2"},
        {"K9A/5", wrong, "LDL/D: slash at position 4"},
        {"K9AB/5/6", wrong, "two slashes"},
        {"K9AB/56", wrong, "two digits behind the slash"},
        {"K9ABCD/X", wrong, "four letters in the window before the slash"},
        // Digits after the first character
        {"K99AB", wrong, "LDDLL"},
        {"WA9A1", wrong, "LLDLD"},
        {"K9A1B", wrong, "a second digit in the suffix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call + ": " + c.why);
        EXPECT_EQ(callFormatVerdict(c.call, ""), c.verdict);
    }
}

TEST(CallFormat, TheOwnCallIsRefusedOnlyWhenItsShapePasses) {
    struct Case {
        std::string call, ownCall;
        CallVerdict verdict;
    };
    const Case cases[] = {
        {"W9XYZ", "W9XYZ", own},
        {"W9XY", "W9XYZ", ok},         // compared as a whole
        {"W9XYZ/5", "W9XYZ", ok},
        {"XYZ1", "XYZ1", wrong},        // a malformed own call fails the shape first
        {"W9XYZ", "", ok},              // no own call set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call + " own " + c.ownCall);
        EXPECT_EQ(callFormatVerdict(c.call, c.ownCall), c.verdict);
    }
}

}  // namespace
}  // namespace qx0z
