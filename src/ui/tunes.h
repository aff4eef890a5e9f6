// The eight tunes that confirm keys and events, and the strings two screens play directly.
#pragma once

#include <optional>
#include <string_view>

namespace qx0z {

struct System;

enum class Tune { keyAccepted, keyRejected, acknowledge, callCleared, dupe, success, warning, exit };

struct TuneEntry {
    Tune tune;
    std::string_view name;
    std::string_view musicString;
};

inline constexpr TuneEntry tuneTable[] = {
    {Tune::keyAccepted, "tuneKeyAccepted", "MB O4 B35 P64 B35"},
    {Tune::keyRejected, "tuneKeyRejected", "MB O2 C64>>C64<C64>C64<<C64"},
    {Tune::acknowledge, "tuneAcknowledge", "MB O4 E40"},
    {Tune::callCleared, "tuneCallCleared", "MB O4 C50 P60 C50 P15"},
    {Tune::dupe, "tuneDupe", "MB O4 E30 P40 E30 P40 E30 P40 E30 P40 E30 P40 E30 P40 E30 P40 E30 P15"},
    {Tune::success, "tuneSuccess", "MB O4 E30 P40 E10 P40 E30 P15"},
    {Tune::warning, "tuneWarning", "MF O4 E30 P40 E30 P40 E10 P40 E10 P40 E30 P40 E30 P15"},
    {Tune::exit, "tuneExit", "MB O4 E30 P40 E30 P40 E10 P40 E10 P40 E30 P40 E30 P15"},
};

// Played whatever the sound switch says.
inline constexpr std::string_view farewellSeven = "MF O4 E10 P40 E10 P40 E27 P40 E27 P40 E27 P10";
inline constexpr std::string_view farewellThree = "MF O4 E27 P40 E27 P40 E27 P40 E10 P40 E10 P08 P08";
inline constexpr std::string_view aboutFanfare[4] = {
    "MB O4 E10 P40 E30 P40 E30 P10 E30 P07",
    "MB O4 E30 P40 E10 P40 E10 P10 E30 P40 E10 P40 E30 P10",
    "MB O4 E10 P40 E10 P40 E10 P40 E10 P40 E30 P10",
    "MB O4 E10 P40 E30 P40 E10 P40 E10 P05",
};

std::string_view musicStringOf(Tune tune);
// The tune's name ("tuneDupe") for a music string, when it is one of the eight.
std::optional<std::string_view> tuneNameOf(std::string_view musicString);

// Hands the tune to the speaker when the sound is on.
void playTune(System& sys, Tune tune);

}  // namespace qx0z
