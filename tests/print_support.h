// Helpers for the printing tests: logs built from (band/mode, call) lists, the calls of
// a text in order, and printer fixtures in tests/data compared line by line.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "log/log_text.h"
#include "platform/cp437.h"

namespace qx0z::test {

using Entries = std::vector<std::pair<char, std::string>>;

// A log with these QSOs in this order, numbered from 1, all at 14:07, counted.
inline QsoLog logOf(const Entries& entries) {
    QsoLog log;
    log.logText = makeEmptyLogText();
    for (const auto& [code, call] : entries) {
        log.currentBandMode = code;
        appendQsoRecord(log, call, "14:07:00", UINT32_MAX);
        countQso(log);
    }
    log.currentBandMode = 'E';
    return log;
}

inline std::vector<std::string> callsOf(const LogText& text) {
    std::vector<std::string> calls;
    for (std::size_t p = firstRecord; p + QSO_RECORD_LENGTH - 1 <= text.size(); p += QSO_RECORD_LENGTH)
        calls.push_back(recordCall(text, p));
    return calls;
}

// Six-character calls KA0AAA, KA1AAA, ... all different.
inline std::vector<std::string> manyCalls(int n) {
    std::vector<std::string> calls;
    for (int i = 0; i < n; ++i) {
        std::string call = "KA";
        call += char('0' + i % 10);
        call += char('A' + i / 10 % 26);
        call += char('A' + i / 260 % 26);
        call += char('A' + i / 6760 % 26);
        calls.push_back(call);
    }
    return calls;
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(QX0Z_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Printer bytes against tests/data/NAME.prn; a difference is shown as its first
// differing line, readable.
inline void expectPrinted(const std::string& bytes, const std::string& fixtureName) {
    std::string expected = readFixture(fixtureName + ".prn");
    if (bytes == expected) return;
    auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        std::size_t start = 0, at;
        while ((at = s.find("\r\n", start)) != std::string::npos) {
            out.push_back(s.substr(start, at - start));
            start = at + 2;
        }
        out.push_back(s.substr(start));
        return out;
    };
    auto got = lines(bytes), want = lines(expected);
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? got[i] : "<none>", w = i < want.size() ? want[i] : "<none>";
        if (g != w) {
            ADD_FAILURE() << fixtureName << ": line " << i + 1 << " differs\n  printed: [" << cp437ToUtf8(g)
                          << "]\n  expected: [" << cp437ToUtf8(w) << "]";
            return;
        }
    }
    ADD_FAILURE() << fixtureName << ": the bytes differ";
}

}  // namespace qx0z::test
