// Composing row 25 and the panel from the slots' groups and handing them to the platform.
#include "ui/status_line.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace qx0z {

namespace {

struct FactRule {
    FactName name;
    Urgency urgency;
};

// The facts by importance, the most important first: row 25 shortens and then drops from
// the bottom of this table up.
constexpr FactRule factRules[] = {
    {FactName::journalNotWritten, Urgency::failure},
    {FactName::radioNotOpened, Urgency::failure},
    {FactName::radioLost, Urgency::failure},
    {FactName::clubOffline, Urgency::cutOff},
    {FactName::clubNotStored, Urgency::cutOff},
    {FactName::clubInUse, Urgency::inUse},
    {FactName::sharedBandMode, Urgency::sharedBandMode},
    {FactName::radioNotFollowed, Urgency::warning},
    {FactName::clubProblem, Urgency::warning},
    {FactName::clubRulesDiffer, Urgency::warning},
    {FactName::clubClock, Urgency::warning},
    {FactName::clubParameters, Urgency::warning},
    {FactName::clubIdClash, Urgency::warning},
    {FactName::clubDropped, Urgency::warning},
    {FactName::clubOpenServer, Urgency::warning},
    {FactName::printedTo, Urgency::plain},
    {FactName::radioTuned, Urgency::plain},
    {FactName::clubServers, Urgency::plain},
    {FactName::clubSending, Urgency::plain},
    {FactName::clubTotal, Urgency::plain},
    {FactName::clubScore, Urgency::plain},
    {FactName::clubStationsHeard, Urgency::plain},
    {FactName::clubStationTable, Urgency::plain},
};

// Each name once, and no fact more important than one more urgent.
consteval bool rulesInOrder() {
    for (std::size_t i = 0; i < std::size(factRules); ++i) {
        if (static_cast<std::size_t>(factRules[i].name) >= std::size(factRules)) return false;
        if (i > 0 && factRules[i].urgency < factRules[i - 1].urgency) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (factRules[j].name == factRules[i].name) return false;
    }
    return true;
}
static_assert(rulesInOrder());
static_assert(std::size(factRules) == static_cast<std::size_t>(FactName::clubStationTable) + 1,
              "a fact without a rule");

int rankOf(FactName name) {
    for (std::size_t i = 0; i < std::size(factRules); ++i)
        if (factRules[i].name == name) return static_cast<int>(i);
    assert(false && "the table holds every name");
    return static_cast<int>(std::size(factRules)) - 1;
}

Urgency urgencyOf(FactName name) { return factRules[rankOf(name)].urgency; }

constexpr std::string_view separator = "·"_cp;

// One more fact of `group` on row 25: the group's lead ahead of its first one, a
// separator between two.
void appendFact(std::string& text, const StatusGroup& group, std::string_view form) {
    if (text.empty() && !group.lead.empty()) text = group.lead;
    if (!text.empty()) text += separator;
    text += form;
}

// A fact of row 25 and the form it stands in there.
struct Placed {
    int group;
    int fact;
    int rank;
    Urgency urgency;
    int forms;
    int form = 0;
    bool shown = true;
};

class RowLayout {
public:
    explicit RowLayout(std::span<const StatusGroup> groups) : groups_(groups) {
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            const std::vector<StatusFact>& facts = groups[static_cast<std::size_t>(g)].facts;
            for (int f = 0; f < static_cast<int>(facts.size()); ++f) {
                const StatusFact& fact = facts[static_cast<std::size_t>(f)];
                if (fact.forms.empty()) continue;
                placed_.push_back({g, f, rankOf(fact.name), urgencyOf(fact.name), static_cast<int>(fact.forms.size())});
            }
        }
    }

    // Shortens and drops until the row is `width` wide at most, then lengthens again
    // what the room left over allows, the most important first.
    void fit(int width) {
        std::vector<Placed*> leastFirst;
        for (Placed& p : placed_) leastFirst.push_back(&p);
        std::stable_sort(leastFirst.begin(), leastFirst.end(), [](const Placed* a, const Placed* b) {
            return a->rank != b->rank ? a->rank > b->rank : a->fact > b->fact;
        });
        auto shorten = [&](auto applies) {
            for (Placed* p : leastFirst)
                while (applies(p->urgency) && width_() > width && p->form + 1 < p->forms) ++p->form;
        };
        // The most important fact stays, cut at the row's end if it must be.
        auto drop = [&](auto applies) {
            for (Placed* p : leastFirst)
                if (applies(p->urgency) && width_() > width && p != leastFirst.back()) p->shown = false;
        };
        auto plain = [](Urgency u) { return u == Urgency::plain; };
        auto warning = [](Urgency u) { return u == Urgency::warning; };
        shorten(plain);
        shorten(warning);
        shorten(isUrgent);
        drop(plain);
        drop(warning);
        // Urgent facts too many for the row: the least urgent of them goes rather than
        // stand cut, where a number cut short would tell what is not so.
        drop(isUrgent);
        // Longer forms again where the room that the dropped facts left allows, the most
        // important first. A dropped fact stays dropped, so that what row 25 leaves out
        // is always the least useful.
        for (auto p = leastFirst.rbegin(); p != leastFirst.rend(); ++p) lengthen(**p, width);
    }

    std::vector<StatusCell> cells(int width) const {
        std::vector<StatusCell> row(static_cast<std::size_t>(std::max(width, 0)));
        int col = 0;
        auto put = [&](std::string_view text, StatusCell cell) {
            for (char c : text) {
                if (col >= width) return;
                cell.ch = static_cast<unsigned char>(c);
                row[static_cast<std::size_t>(col++)] = cell;
            }
        };
        for (int g : groupOrder()) {
            if (col > 0) ++col;  // the blank between two groups shows the screen's own cell
            const StatusGroup& group = groups_[static_cast<std::size_t>(g)];
            bool own = group.fg != screenColours && group.bg != screenColours;
            StatusCell look{' ', own ? StatusCell::Look::own : StatusCell::Look::screenColours,
                            static_cast<std::uint8_t>(own ? group.fg & 15 : 7),
                            static_cast<std::uint8_t>(own ? group.bg & 7 : 0)};
            put(textOf(g), look);
        }
        return row;
    }

private:
    void lengthen(Placed& p, int width) {
        while (p.shown && p.form > 0) {
            --p.form;
            if (width_() > width) {
                ++p.form;
                return;
            }
        }
    }

    // The shown groups, those with the most urgent facts first, in slot order otherwise.
    std::vector<int> groupOrder() const {
        std::vector<std::pair<Urgency, int>> order;
        for (const Placed& p : placed_) {
            if (!p.shown) continue;
            auto at = std::find_if(order.begin(), order.end(), [&](const auto& o) { return o.second == p.group; });
            if (at == order.end())
                order.emplace_back(p.urgency, p.group);
            else
                at->first = std::min(at->first, p.urgency);
        }
        std::stable_sort(order.begin(), order.end());
        std::vector<int> groups;
        for (const auto& o : order) groups.push_back(o.second);
        return groups;
    }

    std::string textOf(int g) const {
        std::string text;
        const StatusGroup& group = groups_[static_cast<std::size_t>(g)];
        for (const Placed& p : placed_)
            if (p.group == g && p.shown)
                appendFact(text, group,
                           group.facts[static_cast<std::size_t>(p.fact)].forms[static_cast<std::size_t>(p.form)]);
        return text;
    }

    int width_() const {
        int width = 0;
        for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
            int length = static_cast<int>(textOf(g).size());
            if (length == 0) continue;
            if (width > 0) ++width;
            width += length;
        }
        return width;
    }

    std::span<const StatusGroup> groups_;
    std::vector<Placed> placed_;
};

PanelColours panelColoursOf(const ColourScheme& scheme) {
    auto fg = [&](int pair) { return static_cast<int>(scheme[pair].fg) & 15; };
    auto bg = [&](int pair) { return static_cast<int>(scheme[pair].bg) & 7; };
    // The LOG screen's own pair, and that of its key-help line and dupe banner; where the
    // scheme gives both the same colours (B/W), the own pair turned around, as the file
    // dialogs' banners are.
    if (fg(pair6) != fg(pair4) || bg(pair6) != bg(pair4)) return {fg(pair4), bg(pair4), fg(pair6), bg(pair6)};
    return {fg(pair4), bg(pair4), bg(pair4), fg(pair4) & 7};
}

// The panel's lines of an 80 x 24 terminal.
constexpr int panelRows = screenRows - 1;

void publish(System& sys) {
    std::vector<StatusCell> cells = composeStatusRow(sys.statusGroups, screenColumns);
    StatusRow row{};
    std::copy(cells.begin(), cells.end(), row.begin());
    sys.platform.setStatusRow(row);
    if (sys.statusPanel) sys.platform.setPanel(composeStatusPanel(sys.statusGroups, sys.statusPanelColours, panelRows));
}

}  // namespace

std::vector<StatusCell> composeStatusRow(std::span<const StatusGroup> groups, int width) {
    RowLayout layout(groups);
    layout.fit(width);
    return layout.cells(width);
}

Panel composeStatusPanel(std::span<const StatusGroup> groups, const PanelColours& colours, int rows) {
    // In the table's order, so that the urgent facts stand on top and the others where
    // the eye finds them every time.
    struct Entry {
        int rank;
        int group;
        int fact;
        auto operator<=>(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        const std::vector<StatusFact>& facts = groups[static_cast<std::size_t>(g)].facts;
        for (int f = 0; f < static_cast<int>(facts.size()); ++f)
            if (!facts[static_cast<std::size_t>(f)].lines.empty())
                entries.push_back({rankOf(facts[static_cast<std::size_t>(f)].name), g, f});
    }
    std::sort(entries.begin(), entries.end());
    auto colour = [](int c) { return static_cast<std::uint8_t>(c); };
    Panel panel{true, colour(colours.fg & 15), colour(colours.bg & 7), {}};
    for (const Entry& e : entries) {
        bool plain = factRules[e.rank].urgency == Urgency::plain;
        for (const std::string& line :
             groups[static_cast<std::size_t>(e.group)].facts[static_cast<std::size_t>(e.fact)].lines)
            panel.content.push_back({line, plain ? panel.fg : colour(colours.urgentFg & 15),
                                     plain ? panel.bg : colour(colours.urgentBg & 7)});
    }
    if (rows >= 1 && static_cast<int>(panel.content.size()) > rows) {
        std::size_t left = panel.content.size() - static_cast<std::size_t>(rows - 1);
        panel.content.resize(static_cast<std::size_t>(rows - 1));
        panel.content.push_back({"+ " + std::to_string(left) + " MORE", panel.fg, panel.bg});
    }
    return panel;
}

void setStatus(System& sys, StatusSlot slot, StatusGroup group) {
    sys.statusTimers[static_cast<int>(slot)] = StatusTimer{};
    StatusGroup& held = sys.statusGroups[static_cast<int>(slot)];
    if (held == group) return;
    held = std::move(group);
    publish(sys);
}

void setStatusFor(System& sys, StatusSlot slot, StatusGroup group, double seconds) {
    setStatus(sys, slot, std::move(group));
    sys.statusTimers[static_cast<int>(slot)] = StatusTimer{sys.platform.clock.secondsSinceMidnight(), seconds};
}

void clearStatus(System& sys, StatusSlot slot) { setStatus(sys, slot, StatusGroup{}); }

double statusSecondsLeft(System& sys) {
    double now = sys.platform.clock.secondsSinceMidnight();
    double first = -1;
    for (const StatusTimer& timer : sys.statusTimers) {
        if (timer.seconds < 0) continue;
        double left = std::max(0.0, timer.since + timer.seconds - now);
        if (first < 0 || left < first) first = left;
    }
    return first;
}

void expireStatuses(System& sys) {
    double now = sys.platform.clock.secondsSinceMidnight();
    for (int i = 0; i < statusSlotCount; ++i) {
        const StatusTimer& timer = sys.statusTimers[i];
        if (timer.seconds >= 0 && (now - timer.since >= timer.seconds || now < timer.since))
            clearStatus(sys, static_cast<StatusSlot>(i));
    }
    if (sys.statusPanel && panelColoursOf(sys.colourScheme) != sys.statusPanelColours) showStatusPanel(sys);
}

StatusState statusOf(const System& sys, StatusSlot slot) {
    const StatusGroup& group = sys.statusGroups[static_cast<int>(slot)];
    StatusState state{"", group.fg, group.bg};
    for (const StatusFact& fact : group.facts)
        if (!fact.forms.empty()) appendFact(state.text, group, fact.forms.front());
    return state;
}

void showStatusPanel(System& sys) {
    sys.statusPanel = true;
    sys.statusPanelColours = panelColoursOf(sys.colourScheme);
    publish(sys);
}

}  // namespace qx0z
