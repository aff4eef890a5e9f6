// The fields of the PARAMETERS screen as one table: where each stands, its help lines,
// and the handler that edits the working copy with the field's keys.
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
constexpr std::size_t maxSectionLength = 3;
constexpr int firstYear = 1993, lastYear = 9999;
constexpr int helpTopRow = 17, helpBottomRow = 18, helpCol = 4;
constexpr int totalRow = 11, totalCol = 26, wideTotalCol = 25;
constexpr int countCol = 36, wideCountCol = 35;
constexpr int timeRow = 12, timeCol = 10;
constexpr int firstClaimRow = 12;
constexpr int leftMarkerCol = 18, claimValueCol = 36, claimMarkerCol = 37;
constexpr int titleRow = 10, titleCol = 21;
// Where the dots before a value that ends in column 17 begin: after the label.
constexpr int classDotsCol = 9, sectionDotsCol = 11;

constexpr std::string_view sideGlyph = "║"_cp, shadowGlyph = "░"_cp;
constexpr std::string_view leftArrow = "←"_cp;   // character 27, also the field marker
constexpr std::string_view rightArrow = "→"_cp;  // character 26

const HelpLines callHelp{"  enter your  ", "   callsign   "};
const HelpLines stepHelp{"    increase  ", "    decrease  ", {{{17, 6, rightArrow}, {18, 6, leftArrow}}}};
const HelpLines setTimeHelp{"      or      ", "   set time   ", {{{17, 8, leftArrow}, {17, 13, rightArrow}}}};
const HelpLines clockHelp{"      hour    ", "     minute   ", {{{17, 8, leftArrow}, {18, 7, rightArrow}}}};
const HelpLines selectHelp{"      or      ", "    select    ", {{{17, 8, leftArrow}, {17, 13, rightArrow}}}};
const HelpLines answerHelp{"    answer    ", "    Y or N    "};
const HelpLines sectionHelp{"  enter your  ", "   section    "};

// The class: Left and Right step the transmitters, a letter takes the category.
HelpLines classHelp(const RuleSet& rules) {
    std::string letters = std::string(rules.categories.front()) + "-" + std::string(rules.categories.back());
    std::string bottom = "  letter " + letters;
    bottom.resize(14, ' ');
    return {"     number   ", bottom, {{{17, 5, leftArrow}, {17, 7, rightArrow}}}};
}

// -1 for Left, +1 for Right, 0 for any other key.
int stepOf(const std::string& key) { return key == keys::Left ? -1 : key == keys::Right ? 1 : 0; }

void drawHelp(System& sys, const HelpLines& help) {
    writeAt(sys, helpTopRow, helpCol, help.top);
    writeAt(sys, helpBottomRow, helpCol, help.bottom);
    for (const auto& arrow : help.arrows)
        if (arrow.row != 0) writeAt(sys, arrow.row, arrow.col, arrow.glyph);
}

const BonusClaimRule& claimOf(const ParametersEditor& ed, const FieldEntry& f) {
    return ed.sys.rules.bonusClaims[static_cast<std::size_t>(f.claim)];
}
int& claimPoints(ParametersEditor& ed, const FieldEntry& f) {
    return ed.work.bonusClaims[static_cast<std::size_t>(f.claim)];
}

// `value` right-aligned on column `lastCol`, the dots from `dotsCol` filling the left; an
// empty value shows a "?" in the last place.
void showRightAligned(System& sys, int row, int dotsCol, int lastCol, std::string_view value) {
    std::size_t width = static_cast<std::size_t>(lastCol - dotsCol + 1);
    std::string shown = value.empty() ? std::string("?") : std::string(value.substr(0, width));
    writeAt(sys, row, dotsCol, repeat("·"_cp, static_cast<int>(width - shown.size())) + shown);
}

// Nothing for an empty call, so the "?" of the frame stays.
void showCall(ParametersEditor& ed, const FieldEntry& f) {
    const std::string& call = ed.work.ownCall;
    if (!call.empty()) writeAt(ed.sys, f.row, f.valueCol + 1 - static_cast<int>(call.size()), call);
}

void showText(ParametersEditor& ed, const FieldEntry& f) { writeAt(ed.sys, f.row, f.valueCol, ed.work.*f.text); }

void showClass(ParametersEditor& ed, const FieldEntry& f) {
    showRightAligned(ed.sys, f.row, classDotsCol, f.valueCol, classText(ed.work));
}

void showSection(ParametersEditor& ed, const FieldEntry& f) {
    showRightAligned(ed.sys, f.row, sectionDotsCol, f.valueCol, ed.work.section);
}

void showYesNo(ParametersEditor& ed, const FieldEntry& f) {
    writeAt(ed.sys, f.row, f.valueCol, ed.work.bonusClaims[static_cast<std::size_t>(f.claim)] != 0 ? "Y" : "N");
}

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

// The section is typed like the call, letters only; the list is checked on F1.
bool editSection(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    std::string& section = ed.work.section;
    if (key == keys::Left || key == keys::Backspace) {
        if (section.empty()) {
            playTune(ed.sys, Tune::keyRejected);
            return true;
        }
        section.pop_back();
    } else if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
        if (section.size() >= maxSectionLength) {
            playTune(ed.sys, Tune::keyRejected);
            return true;
        }
        section += key;
        playTune(ed.sys, Tune::acknowledge);
    } else {
        return false;
    }
    showSection(ed, f);
    return true;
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

// Left and Right step the transmitters within the class's limits, refused at either end;
// a letter of the categories becomes the class's letter.
bool editClass(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    const RuleSet& rules = ed.sys.rules;
    if (int step = stepOf(key); step != 0) {
        int transmitters = ed.work.transmitters + step;
        if (transmitters < 1 || transmitters > rules.mostTransmitters) {
            ed.work.transmitters = std::clamp(transmitters, 1, rules.mostTransmitters);
            playTune(ed.sys, Tune::keyRejected);
        } else {
            ed.work.transmitters = transmitters;
            playTune(ed.sys, Tune::acknowledge);
        }
    } else if (std::find(rules.categories.begin(), rules.categories.end(), key) != rules.categories.end()) {
        ed.work.category = key;
        playTune(ed.sys, Tune::acknowledge);
    } else {
        return false;
    }
    showClass(ed, f);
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
    claimPoints(ed, f) = key == "Y" ? claimOf(ed, f).pointsEach : 0;
    playTune(ed.sys, Tune::acknowledge);
    showYesNo(ed, f);
    showBonusTotal(ed);
    return true;
}

// Redraws the count and the total when the claim changed. Besides the ordinary steps this
// covers a loaded claim between steps being settled, so that the total shown, tested by
// the rules and committed stays the sum of the claims.
void redrawIfChanged(ParametersEditor& ed, const FieldEntry& f, int before) {
    if (claimPoints(ed, f) == before) return;
    showClaimCount(ed, f);
    showBonusTotal(ed);
}

// A loaded file may hold a claim between the steps; the field settles it first.
void settleCountedClaim(ParametersEditor& ed, const FieldEntry& f) {
    const BonusClaimRule& rule = claimOf(ed, f);
    int& claim = claimPoints(ed, f);
    int before = claim;
    if (claim < rule.pointsEach) claim = 0;
    if (claim > rule.mostPoints() - 1) claim = rule.mostPoints();
    redrawIfChanged(ed, f, before);
}

bool stepCountedClaim(ParametersEditor& ed, const FieldEntry& f, const std::string& key) {
    const BonusClaimRule& rule = claimOf(ed, f);
    int& claim = claimPoints(ed, f);
    int before = claim;
    if (key == keys::Left) {
        if (claim >= rule.pointsEach) {
            claim -= rule.pointsEach;
            playTune(ed.sys, Tune::acknowledge);
        } else {
            claim = 0;
            playTune(ed.sys, Tune::keyRejected);
        }
    } else if (key == keys::Right) {
        if (claim > rule.mostPoints() - rule.pointsEach) {
            claim = rule.mostPoints();
            playTune(ed.sys, Tune::keyRejected);
        } else {
            claim += rule.pointsEach;
            playTune(ed.sys, Tune::acknowledge);
        }
    } else {
        return false;
    }
    redrawIfChanged(ed, f, before);
    return true;
}

FieldEntry claimField(const BonusClaimRule& rule, int claim) {
    int row = firstClaimRow + claim % claimsPerPage;
    if (rule.counted())
        return {.row = row, .valueCol = wideCountCol, .markerCol = claimMarkerCol, .help = stepHelp,
                .handle = stepCountedClaim, .show = showClaimCount, .beforeKey = settleCountedClaim, .claim = claim};
    return {.row = row, .valueCol = claimValueCol, .markerCol = claimMarkerCol, .help = answerHelp,
            .handle = answerClaim, .show = showYesNo, .upperCaseKeys = true, .claim = claim};
}

std::vector<std::string_view> powerLabels(const RuleSet& rules) {
    std::vector<std::string_view> labels;
    for (const PowerClass& p : rules.powerClasses) labels.push_back(p.label);
    return labels;
}

// The left column's labels from row 10, 18 characters from column 3.
std::vector<std::string> leftLabels(const RuleSet& rules) {
    std::vector<std::string> rows;
    rows.emplace_back(" CALL·········?   "_cp);
    rows.emplace_back(" YEAR······       "_cp);
    if (rules.keepsUtc()) {
        rows.emplace_back(" UTC······  :     "_cp);
    } else {
        rows.emplace_back(" TIME·····  :     "_cp);
        rows.emplace_back(" TIME ZONE··      "_cp);
    }
    if (rules.exchange) {
        rows.emplace_back(" CLASS·········   "_cp);
        rows.emplace_back(" SECTION······?   "_cp);
    } else {
        rows.emplace_back(" CATEGORY·····    "_cp);
    }
    rows.emplace_back(" POWER···         "_cp);
    return rows;
}

// A claim's line of the right column: its label, the dots and the value of no claim.
std::string claimLine(const BonusClaimRule& rule) {
    constexpr int labelAndDots = 15;
    return std::string(rule.label) + repeat("·"_cp, labelAndDots - static_cast<int>(rule.label.size())) +
           (rule.counted() ? "0" : "N");
}

int pageCount(const RuleSet& rules) { return (rules.bonusClaimCount() + claimsPerPage - 1) / claimsPerPage; }

// The right column's title, with the page ("1/2") when the claims take more than one.
std::string bonusTitle(const RuleSet& rules, int page) {
    if (pageCount(rules) < 2) return "  BONUS POINTS  ";
    return "BONUS POINTS " + std::to_string(page + 1) + "/" + std::to_string(pageCount(rules));
}

}  // namespace

std::vector<FieldEntry> parameterFieldsFor(const RuleSet& rules) {
    std::vector<FieldEntry> fields;
    fields.push_back({.row = 10, .valueCol = 17, .markerCol = leftMarkerCol, .help = callHelp, .handle = editCall,
                      .show = showCall, .upperCaseKeys = true});
    fields.push_back({.row = 11, .valueCol = 14, .markerCol = leftMarkerCol, .help = stepHelp, .handle = stepYear,
                      .show = showText, .text = &StationParameters::contestYear});
    fields.push_back({.row = 12, .valueCol = 10, .markerCol = leftMarkerCol, .help = setTimeHelp,
                      .clockHelp = clockHelp, .handle = setClock, .show = nullptr});
    if (!rules.keepsUtc())
        fields.push_back({.row = 13, .valueCol = 15, .markerCol = leftMarkerCol, .help = selectHelp,
                          .handle = stepCycle, .show = showText, .text = &StationParameters::timeZone,
                          .cycle = {rules.timeZones.begin(), rules.timeZones.end()}});
    if (rules.exchange) {
        fields.push_back({.row = 13, .valueCol = 17, .markerCol = leftMarkerCol, .help = classHelp(rules),
                          .handle = editClass, .show = showClass, .upperCaseKeys = true});
        fields.push_back({.row = 14, .valueCol = 17, .markerCol = leftMarkerCol, .help = sectionHelp,
                          .handle = editSection, .show = showSection, .upperCaseKeys = true});
    } else {
        fields.push_back({.row = 14, .valueCol = 17, .markerCol = leftMarkerCol, .help = selectHelp,
                          .handle = stepCycle, .show = showText, .text = &StationParameters::category,
                          .cycle = {rules.categories.begin(), rules.categories.end()}});
    }
    fields.push_back({.row = 15, .valueCol = 12, .markerCol = leftMarkerCol, .help = selectHelp, .handle = stepCycle,
                      .show = showText, .text = &StationParameters::powerClass, .cycle = powerLabels(rules)});
    for (int k = 0; k < rules.bonusClaimCount(); ++k)
        fields.push_back(claimField(rules.bonusClaims[static_cast<std::size_t>(k)], k));
    return fields;
}

std::vector<std::string> parametersFrame(const RuleSet& rules, int page) {
    const std::string side(sideGlyph), shadow(shadowGlyph);
    std::vector<std::string> left = leftLabels(rules);
    left.emplace_back("┌──────────────┐  "_cp);
    while (left.size() < 11) left.emplace_back("│              │  "_cp);
    left.emplace_back("└──────────────┘  "_cp);
    std::vector<std::string> right{bonusTitle(rules, page), std::string(16, ' ')};
    for (int row = 0; row < claimsPerPage; ++row) {
        int claim = page * claimsPerPage + row;
        right.push_back(claim < rules.bonusClaimCount() ? claimLine(rules.bonusClaims[static_cast<std::size_t>(claim)])
                                                        : std::string(16, ' '));
    }
    std::vector<std::string> rows;
    rows.emplace_back("╔═══════════════════════════════════╗"_cp);
    rows.emplace_back("║            PARAMETERS             ║░"_cp);
    rows.emplace_back("╟───────────────────────────────────╢░"_cp);
    for (std::size_t i = 0; i < left.size(); ++i) rows.push_back(side + left[i] + right[i] + " " + side + shadow);
    rows.emplace_back("╚═══════════════════════════════════╝░"_cp);
    rows.emplace_back("░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp);
    return rows;
}

void drawBonusPage(ParametersEditor& ed, int page) {
    ed.page = page;
    const std::vector<std::string> frame = parametersFrame(ed.sys.rules, page);
    constexpr int rightCol = 21, rightWidth = 16, frameTop = 7;
    writeAt(ed.sys, titleRow, titleCol, bonusTitle(ed.sys.rules, page));
    for (int row = firstClaimRow; row < firstClaimRow + claimsPerPage; ++row)
        writeAt(ed.sys, row, rightCol,
                std::string_view(frame[static_cast<std::size_t>(row - frameTop)]).substr(rightCol - 2, rightWidth));
    for (const FieldEntry& f : ed.fields)
        if (f.page() == page && f.show) f.show(ed, f);
}

void enterField(ParametersEditor& ed, int field) {
    ed.field = field;
    const FieldEntry& f = ed.current();
    if (f.page() >= 0 && f.page() != ed.page) drawBonusPage(ed, f.page());
    drawHelp(ed.sys, ed.clockBeingSet && f.clockHelp ? *f.clockHelp : f.help);
    setColours(ed.sys, pair2, Look::blink);
    writeAt(ed.sys, f.row, f.markerCol, leftArrow);
    setColours(ed.sys, pair2);
}

void eraseMarker(ParametersEditor& ed) {
    const FieldEntry& f = ed.current();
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
    for (int k = 0; k < ed.sys.rules.bonusClaimCount(); ++k) total += ed.work.bonusClaims[static_cast<std::size_t>(k)];
    ed.work.bonusTotal = total;
    writeAt(ed.sys, totalRow, 21, std::string(16, ' '));
    writeAt(ed.sys, totalRow, total > 99 ? wideTotalCol : totalCol, "( " + decimal(total).substr(0, 4) + " )");
}

void showClaimCount(ParametersEditor& ed, const FieldEntry& f) {
    if (f.page() != ed.page) return;
    const BonusClaimRule& rule = claimOf(ed, f);
    int& claim = claimPoints(ed, f);
    writeAt(ed.sys, f.row, wideCountCol, "·"_cp);
    int col = countCol;
    if (claim > rule.mostPoints() - 1) {
        int before = claim;
        claim = rule.mostPoints();
        if (claim != before) showBonusTotal(ed);  // a loaded claim above the most
    }
    std::string count = decimal(claim / rule.pointsEach).substr(0, 2);
    if (count.size() > 1) col = wideCountCol;
    writeAt(ed.sys, f.row, col, count);
}

}  // namespace qx0z
