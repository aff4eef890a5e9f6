// The music-string notation the speaker reads ("MB O4 E30 P40"), parsed into notes with
// whole-Hz pitches and whole-millisecond lengths.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace qx0z {

// One note or rest: it sounds for `soundMs` and is silent for `silentMs` after that.
// A rest has frequency 0 and sounds for 0 ms.
struct Note {
    int frequency = 0;  // Hz
    int soundMs = 0;
    int silentMs = 0;
    bool operator==(const Note&) const = default;
};

// Background strings are queued and the caller goes on; foreground strings hold the
// caller until they and everything queued before them have sounded.
enum class PlayMode { background, foreground };

struct MusicString {
    PlayMode mode = PlayMode::foreground;
    std::vector<Note> notes;
    bool operator==(const MusicString&) const = default;
};

// Reads the notation:
//   MB, MF     background, foreground (the last one in the string counts; neither means
//              foreground)
//   O0 .. O6   octave for the following notes; each string starts in octave 4, so a
//              string never depends on what was played before it
//   > <        one octave up or down, held within 0 .. 6
//   A .. G     a note, optionally sharp ("#" or "+") where the scale has one, followed
//              by its length 1 .. 64 (leading zeros allowed): 1/length of a whole note
//   P          a rest, followed by its length as for notes
//   blanks     between items, ignored
// The tempo is fixed at 120 quarter notes a minute, so length n lasts 2/n s, of which a
// note sounds 7/8. Anything else (a missing or out-of-range number, lengths, tempo,
// flats, dots, lower case, other M modes) makes the string unreadable: no value, and
// the player drops the whole string without a sound.
std::optional<MusicString> parseMusicString(std::string_view text);

// Hz of semitone 0 (C) .. 11 (B) in octave 0 .. 6: the octave-6 pitch halved once per
// octave below 6, rounded to the nearest Hz, halves upward.
int noteFrequency(int octave, int semitone);

// Milliseconds of a note or rest of length n (1 .. 64), and the part a note sounds.
int lengthMs(int n);
int soundingMs(int n);

}  // namespace qx0z
