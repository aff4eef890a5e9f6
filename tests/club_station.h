// A station of the club on the headless platform, for the club session's tests: the
// session hears the station's state changes and takes the headless stream's news at the
// program's wakes, as the real program's does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/club_outbox.h"
#include "app/club_session.h"
#include "harness.h"
#include "log/club_log.h"
#include "log/club_message.h"
#include "log/club_run.h"
#include "platform/headless/headless_stream.h"
#include "ui/state_changes.h"
#include "ui/status_line.h"

namespace qx0z::test {

class ClubStation {
public:
    // Station `name` whose serials start at `firstSerial`, with `journal` (none: without
    // one) and files on `files` (none: no disk), under `rules`. Each station is a run of
    // its own, as each start of the program is.
    explicit ClubStation(std::string name = "A", std::uint64_t firstSerial = 100, MemoryJournal* journal = nullptr,
                         std::unique_ptr<FileSystem> files = nullptr, const RuleSet& rules = classicRules)
        : h(rules, files ? std::move(files) : std::make_unique<NoDisk>()),
          outbox(firstSerial),
          session(stream, outbox, std::move(name), nextRun(), rules) {
        h.platform.journal = journal;
        h.setTime("14:30:00");
    }

    // The start as the program's on a stream holding `onStream`: the own log that they
    // hold adopted, the rest taken at the program's wakes; then `first` once the state is
    // in place.
    void start(Next first = Next::logScreen, const std::vector<StreamNews>& onStream = {}) {
        std::vector<ClubMessage> own;
        for (const StreamNews& n : onStream) {
            stream.tell(n);
            if (auto m = readClubMessage(n.subject, n.payload, &session.index().rules()).message;
                m && m->station == stationName())
                own.push_back(*m);
        }
        takenOver = stationFromStream(own, stationName(), session.index().rules());
        outbox.noteGiven(takenOver->lastSerial);
        session.adopt(takenOver->log.logText, takenOver->keys);
        attached.emplace(h.sys, session);
        h.startWith([this, first](System& s) {
            startUp(s, &*takenOver);
            runProgram(s, first);
        });
        passAboutScreen();
    }
    // The same without the about screen: the state as it is, then `first`.
    void startQuietly(Next first = Next::logScreen) {
        attached.emplace(h.sys, session);
        h.startWith([first](System& s) {
            noteStarted(s);
            runProgram(s, first);
        });
        hear();
    }

    // The news handed over and taken at the program's next wake.
    void hear() {
        h.keyboard.wake();
        h.wait(0.01);
    }
    void fromStation(const std::string& station, const std::string& payload) {
        stream.deliver(clubSubject(station), payload);
        hear();
    }
    // The payloads sent so far, without the parameters' unless asked.
    std::vector<std::string> sentPayloads(bool withParameters = false) const {
        std::vector<std::string> out;
        for (const StreamMessage& m : stream.sent())
            if (withParameters || m.payload.rfind("2 PAR", 0) != 0) out.push_back(m.payload);
        return out;
    }
    // The stream stores everything sent, and the station hears it.
    void storeAll() {
        stream.storeAll();
        hear();
    }
    // Checks `call` and logs it, on the LOG screen.
    void logCall(const std::string& call) {
        h.type(call);
        h.press(keys::Enter);
        h.press(keys::Enter);
        hear();
    }
    // Row 25 as shown, blanks at the end left out.
    std::string row25() const {
        std::string text;
        for (const StatusCell& c : h.platform.statusRow()) text += static_cast<char>(c.ch);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return cp437ToUtf8(text);
    }
    std::string stationName() const { return session.index().ownStation(); }
    std::string run() const { return runIdText(session.run()); }
    // The payloads this station sends: a QSO, and the deletion of one of `targetRun`
    // (this run when none).
    std::string qso(std::uint64_t serial, const std::string& rest) const {
        return "2 LOG " + stationName() + " " + run() + " " + std::to_string(serial) + " " +
               std::string(session.index().rules().name) + " " + rest;
    }
    std::string deletion(std::uint64_t serial, std::uint64_t targetSerial,
                         std::optional<std::uint64_t> targetRun = std::nullopt) const {
        return "2 DEL " + stationName() + " " + run() + " " + std::to_string(serial) + " " +
               std::string(session.index().rules().name) + " " + runIdText(targetRun.value_or(session.run())) + " " +
               std::to_string(targetSerial);
    }

    Harness h;
    HeadlessStream stream;
    MemoryOutbox outbox;
    ClubSession session;
    std::optional<StationFromStream> takenOver;
    std::optional<ClubSession::Attached> attached;

private:
    static std::uint64_t nextRun() {
        static std::uint64_t runs = 0;
        return 0x5eed000000000000ULL + ++runs;
    }
    // The about screen, and the recovery box when there is one, up to the main menu or
    // `first`.
    void passAboutScreen() {
        h.press("x");
        if (h.textAt(9, 2, 37).find("LOG RECOVERED") != std::string::npos) return;  // left for the test to read
        hear();
    }
};

// The operator's DELETE QSO: F3, 4, Down `older` times, F10 twice.
inline void deleteQso(ClubStation& a, int older) {
    a.h.press(keys::F3);
    a.h.press("4");
    for (int i = 0; i < older; ++i) a.h.press(keys::Down);
    a.h.press(keys::F10);
    a.h.press(keys::F10);
    a.hear();
}

}  // namespace qx0z::test
