// Looking tunes up in the one table.
#include "ui/tunes.h"

#include "ui/system.h"

namespace qx0z {

std::string_view musicStringOf(Tune tune) {
    for (const auto& e : tuneTable)
        if (e.tune == tune) return e.musicString;
    return {};
}

std::optional<std::string_view> tuneNameOf(std::string_view musicString) {
    for (const auto& e : tuneTable)
        if (e.musicString == musicString) return e.name;
    return std::nullopt;
}

void playTune(System& sys, Tune tune) {
    if (sys.soundEnabled) sys.platform.speaker.play(musicStringOf(tune));
}

}  // namespace qx0z
