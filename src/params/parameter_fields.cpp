// The 16 fields of the PARAMETERS screen as one table: where each stands, its help
// lines, and the handler that edits the working copy with the field's keys.
#include "params/parameter_fields.h"

#include <algorithm>

#include "log/log_text.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::size_t maxCallLength = 9;
constexpr int firstYear = 1993, lastYear = 9999;
constexpr int claimPoints = 100;
constexpr int pointsPerMessage = 10, maxMessagePoints = 100;
constexpr int helpTopRow = 17, helpBottomRow = 18, helpCol = 4;
constexpr int totalRow = 11, totalCol = 26, wideTotalCol = 25;
constexpr int countRow = 18, countCol = 36, wideCountCol = 35;
constexpr int timeRow = 12, timeCol = 10;

constexpr std::string_view leftArrow = "←"_cp;   // character 27, also the field marker
constexpr std::string_view rightArrow = "→"_cp;  // character 26

constexpr HelpLines callHelp{"  enter your  ", "   callsign   "};
constexpr HelpLines stepHelp{"    increase  ", "    decrease  ", {{{17, 6, rightArrow}, {18, 6, leftArrow}}}};
constexpr HelpLines setTimeHelp{"      or      ", "   set time   ", {{{17, 8, leftArrow}, {17, 13, rightArrow}}}};
constexpr HelpLines clockHelp{"      hour    ", "     minute   ", {{{17, 8, leftArrow}, {18, 7, rightArrow}}}};
constexpr HelpLines selectHelp{"      or      ", "    select    ", {{{17, 8, leftArrow}, {17, 13, rightArrow}}}};
constexpr HelpLines answerHelp{"    answer    ", "    Y or N    "};

constexpr std::string_view zoneCycle[] = {"UTC", "EDT", "CDT", "MDT", "PDT", "ADT", "HDT",
                                          "EST", "CST", "MST", "PST", "AST", "HST"};
constexpr std::string_view categoryCycle[] = {"A", "B", "C", "D", "E"};
constexpr std::string_view powerCycle[] = {"5W-BAT"_cp, "··150W"_cp, "·1500W"_cp};

// -1 for Left, +1 for Right, 0 for any other key.
int stepOf(const std::string& key) { return key == keys::Left ? -1 : key == keys::Right ? 1 : 0; }

void drawHelp(System& sys, const HelpLines& help) {
    writeAt(sys, helpTopRow, helpCol, help.top);
    writeAt(sys, helpBottomRow, helpCol, help.bottom);
    for (const auto& arrow : help.arrows)
        if (arrow.row != 0) writeAt(sys, arrow.row, arrow.col, arrow.glyph);
}

// Nothing for an empty call, so the "?" of the frame stays.
void showCall(ParametersEditor& ed, const FieldEntry& f) {
    const std::string& call = ed.work.ownCall;
    if (!call.empty()) writeAt(ed.sys, f.row, f.valueCol + 1 - static_cast<int>(call.size()), call);
}

void showText(ParametersEditor& ed, const FieldEntry& f) { writeAt(ed.sys, f.row, f.valueCol, ed.work.*f.text); }

void showYesNo(ParametersEditor& ed, const FieldEntry& f) {
    writeAt(ed.sys, f.row, f.valueCol, ed.work.bonusClaims[f.claim] != 0 ? "Y" : "N");
}

void showMessages(ParametersEditor& ed, const FieldEntry&) { showMessageCount(ed); }

// Editing happens only at the end of the call: there is no cursor inside it.
bool editCall(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    std::string& call = ed.work.ownCall;
    if (key == keys::Left || key == keys::Backspace) {
        if (call.empty()) {
            playTune(ed.sys, Tune::keyRejected);
            return true;
        }
        call.pop_back();
        // The dots fill in from the left as the call gets shorter.
        std::string shown = repeat("·"_cp, maxCallLength) + call;
        writeAt(ed.sys, f.row, f.valueCol + 1 - int(maxCallLength), std::string_view(shown).substr(call.size()));
        if (call.empty()) writeAt(ed.sys, f.row, f.valueCol, "?");
        return true;
    }
    if (keys::isCallCharacter(key)) {
        if (call.size() >= maxCallLength) {
            playTune(ed.sys, Tune::keyRejected);
            return true;
        }
        call += key;
        playTune(ed.sys, Tune::acknowledge);
        showCall(ed, f);
        return true;
    }
    return false;
}

// A year from a loaded file may be no number at all; stepping it lands on a limit rather
// than on a text shorter than the four cells it is shown in.
bool stepYear(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    int step = stepOf(key);
    if (step == 0) return false;
    int year = leadingNumber(ed.work.contestYear) + step;
    if (year < firstYear || year > lastYear) {
        year = std::clamp(year, firstYear, lastYear);
        playTune(ed.sys, Tune::keyRejected);
    } else {
        playTune(ed.sys, Tune::acknowledge);
    }
    ed.work.contestYear = decimal(year);
    showText(ed, f);
    return true;
}

// The first Left or Right freezes the clock at the current minute; after that Left
// steps the hour and Right the minute, forward only, each wrapping on its own.
bool setClock(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    int step = stepOf(key);
    if (step == 0) return false;
    if (!ed.clockBeingSet) {
        ed.newClockTime = ed.sys.platform.timeOfDay().substr(0, 5) + ":00";
        ed.clockBeingSet = true;
        drawHelp(ed.sys, clockHelp);
        playTune(ed.sys, Tune::keyAccepted);
    } else {
        int at = step < 0 ? 0 : 3;
        int wrap = step < 0 ? 24 : 60;
        int value = (ed.newClockTime[at] - '0') * 10 + (ed.newClockTime[at + 1] - '0') + 1;
        if (value >= wrap) value = 0;
        ed.newClockTime[at] = static_cast<char>('0' + value / 10);
        ed.newClockTime[at + 1] = static_cast<char>('0' + value % 10);
        playTune(ed.sys, Tune::acknowledge);
    }
    writeAt(ed.sys, f.row, f.valueCol, ed.newClockTime);
    return true;
}

// TIME ZONE, CATEGORY and POWER. A value outside the cycle (only a loaded file holds
// one) cannot be stepped: the keys go on to be refused.
bool stepCycle(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    int step = stepOf(key);
    if (step == 0) return false;
    std::string& value = ed.work.*f.text;
    auto found = std::find(f.cycle.begin(), f.cycle.end(), value);
    if (found == f.cycle.end()) return false;
    auto n = static_cast<int>(f.cycle.size());
    int next = (static_cast<int>(found - f.cycle.begin()) + step + n) % n;
    value = f.cycle[static_cast<std::size_t>(next)];
    playTune(ed.sys, Tune::acknowledge);
    showText(ed, f);
    return true;
}

bool answerClaim(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    if (key != "Y" && key != "N") return false;
    ed.work.bonusClaims[f.claim] = key == "Y" ? claimPoints : 0;
    playTune(ed.sys, Tune::acknowledge);
    showYesNo(ed, f);
    showBonusTotal(ed);
    return true;
}

// Redraws the count and the total when the claim changed. Besides the ordinary steps this
// covers a loaded claim between steps of ten being settled, so that the total shown,
// tested by the rules and committed stays the sum of the claims.
void redrawIfChanged(ParametersEditor& ed, int before) {
    if (ed.work.bonusClaims[messageCount] == before) return;
    showMessageCount(ed);
    showBonusTotal(ed);
}

// A loaded file may hold a claim between the steps of ten; the field settles it first.
void settleMessageClaim(ParametersEditor& ed) {
    int& claim = ed.work.bonusClaims[messageCount];
    int before = claim;
    if (claim < pointsPerMessage) claim = 0;
    if (claim > maxMessagePoints - 1) claim = maxMessagePoints;
    redrawIfChanged(ed, before);
}

bool stepMessages(ParametersEditor& ed, const FieldEntry&, const std::string& key) {
    int& claim = ed.work.bonusClaims[messageCount];
    int before = claim;
    if (key == keys::Left) {
        if (claim >= pointsPerMessage) {
            claim -= pointsPerMessage;
            playTune(ed.sys, Tune::acknowledge);
        } else {
            claim = 0;
            playTune(ed.sys, Tune::keyRejected);
        }
    } else if (key == keys::Right) {
        if (claim > maxMessagePoints - pointsPerMessage) {
            claim = maxMessagePoints;
            playTune(ed.sys, Tune::keyRejected);
        } else {
            claim += pointsPerMessage;
            playTune(ed.sys, Tune::acknowledge);
        }
    } else {
        return false;
    }
    redrawIfChanged(ed, before);
    return true;
}

constexpr FieldEntry yesNoClaim(int claim) {
    return {.row = 12 + claim, .valueCol = 36, .markerCol = 37, .help = &answerHelp, .handle = answerClaim,
            .show = showYesNo, .upperCaseKeys = true, .claim = claim};
}

}  // namespace

const std::array<FieldEntry, parameterFieldCount> parameterFields = {{
    {.row = 10, .valueCol = 17, .markerCol = 18, .help = &callHelp, .handle = editCall, .show = showCall,
     .upperCaseKeys = true},
    {.row = 11, .valueCol = 14, .markerCol = 18, .help = &stepHelp, .handle = stepYear, .show = showText,
     .text = &StationParameters::contestYear},
    {.row = 12, .valueCol = 10, .markerCol = 18, .help = &setTimeHelp, .clockHelp = &clockHelp,
     .handle = setClock, .show = nullptr},
    {.row = 13, .valueCol = 15, .markerCol = 18, .help = &selectHelp, .handle = stepCycle, .show = showText,
     .text = &StationParameters::timeZone, .cycle = zoneCycle},
    {.row = 14, .valueCol = 17, .markerCol = 18, .help = &selectHelp, .handle = stepCycle, .show = showText,
     .text = &StationParameters::category, .cycle = categoryCycle},
    {.row = 15, .valueCol = 12, .markerCol = 18, .help = &selectHelp, .handle = stepCycle, .show = showText,
     .text = &StationParameters::powerClass, .cycle = powerCycle},
    yesNoClaim(emergencyPower),
    yesNoClaim(mediaPublicity),
    yesNoClaim(publicPlace),
    yesNoClaim(infoBooth),
    yesNoClaim(messageToSm),
    yesNoClaim(wiawMessage),
    {.row = 18, .valueCol = 35, .markerCol = 37, .help = &stepHelp, .handle = stepMessages, .show = showMessages,
     .beforeKey = settleMessageClaim, .claim = messageCount},
    yesNoClaim(satellite),
    yesNoClaim(naturalPower),
    yesNoClaim(packet),
}};

void enterField(ParametersEditor& ed, int field) {
    ed.field = field;
    const FieldEntry& f = parameterFields[static_cast<std::size_t>(field)];
    drawHelp(ed.sys, ed.clockBeingSet && f.clockHelp ? *f.clockHelp : *f.help);
    setColours(ed.sys, pair2, Look::blink);
    writeAt(ed.sys, f.row, f.markerCol, leftArrow);
    setColours(ed.sys, pair2);
}

void eraseMarker(ParametersEditor& ed) {
    const FieldEntry& f = parameterFields[static_cast<std::size_t>(ed.field)];
    writeAt(ed.sys, f.row, f.markerCol, " ");
}

void drawPanelFoot(System& sys) {
    writeAt(sys, 19, 3, "├──────────────┤"_cp);
    writeAt(sys, 20, 4, "F1·update/exit"_cp);
}

void writeRunningTime(ParametersEditor& ed) { writeAt(ed.sys, timeRow, timeCol, ed.sys.platform.timeOfDay()); }

void idleUnderRunningTime(ParametersEditor& ed) {
    if (ed.clockBeingSet)
        idle(ed.sys);
    else
        idle(ed.sys, secondsToNext(ed.sys.platform.clock.secondsSinceMidnight(), 1));
}

void showBonusTotal(ParametersEditor& ed) {
    int total = 0;
    for (int claim : ed.work.bonusClaims) total += claim;
    ed.work.bonusTotal = total;
    writeAt(ed.sys, totalRow, 21, std::string(16, ' '));
    writeAt(ed.sys, totalRow, total > 99 ? wideTotalCol : totalCol, "( " + decimal(total).substr(0, 4) + " )");
}

void showMessageCount(ParametersEditor& ed) {
    int& claim = ed.work.bonusClaims[messageCount];
    writeAt(ed.sys, countRow, wideCountCol, "·"_cp);
    int col = countCol;
    if (claim > maxMessagePoints - 1) {
        int before = claim;
        claim = maxMessagePoints;
        col = wideCountCol;
        if (claim != before) showBonusTotal(ed);  // a loaded claim above 100
    }
    writeAt(ed.sys, countRow, col, decimal(claim / pointsPerMessage).substr(0, 2));
}

}  // namespace qx0z
