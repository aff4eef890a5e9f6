// The scripted keyboard and the test clock, and the hand-over between the test's thread
// and the program's: the program runs until it waits with an empty script, then the
// test looks at the screen and types on.
#include "platform/headless/headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace qx0z {

namespace {
constexpr double secondsPerDay = 86400.0;
}

double FakeClock::secondsSinceMidnight() {
    std::unique_lock<std::mutex> guard;
    if (lock_) guard = std::unique_lock(*lock_);
    if (stopped_) throw ScriptEnd{};
    return nowMicros_ / 1e6;
}

void FakeClock::sleep(int ms) {
    if (onSleep) onSleep();
    std::unique_lock<std::mutex> guard;
    if (lock_) guard = std::unique_lock(*lock_);
    if (stopped_) throw ScriptEnd{};
    advanceLocked(ms / 1000.0);
}

void FakeClock::setTimeOfDay(std::string_view t) {
    if (t.size() < 8) return;
    auto num = [&](int at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    double before = secondsSinceMidnight();
    double after = num(0) * 3600.0 + num(3) * 60.0 + num(6);
    offsetMs_ += std::llround((after - before) * 1000);
    set(after);
}

void FakeClock::setOffsetMs(std::int64_t offset) {
    advance(static_cast<double>(offset - offsetMs_) / 1000);
    offsetMs_ = offset;
}

void FakeClock::set(double seconds) {
    std::unique_lock<std::mutex> guard;
    if (lock_) guard = std::unique_lock(*lock_);
    // A time of day set is one of the same day.
    std::int64_t day = day_;
    nowMicros_ = 0;
    advanceLocked(seconds);
    day_ = day;
}

std::int64_t FakeClock::daysSinceEpoch() {
    std::unique_lock<std::mutex> guard;
    if (lock_) guard = std::unique_lock(*lock_);
    if (stopped_) throw ScriptEnd{};
    return day_;
}

void FakeClock::setDay(std::int64_t days) {
    std::unique_lock<std::mutex> guard;
    if (lock_) guard = std::unique_lock(*lock_);
    day_ = days;
}

void FakeClock::advance(double seconds) {
    std::unique_lock<std::mutex> guard;
    if (lock_) guard = std::unique_lock(*lock_);
    advanceLocked(seconds);
}

void FakeClock::advanceLocked(double seconds) {
    constexpr long long microsPerDay = static_cast<long long>(secondsPerDay) * 1000000;
    nowMicros_ += std::llround(seconds * 1e6);
    long long days = nowMicros_ / microsPerDay;
    nowMicros_ %= microsPerDay;
    if (nowMicros_ < 0) {
        nowMicros_ += microsPerDay;
        --days;
    }
    day_ += days;
}

void FakeClock::stop() {
    std::unique_lock<std::mutex> guard;
    if (lock_) guard = std::unique_lock(*lock_);
    stopped_ = true;
}

HeadlessKeyboard::HeadlessKeyboard(FakeClock& clock) : clock_(clock) { clock_.lock_ = &mutex_; }

void HeadlessKeyboard::type(std::string key) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(std::move(key));
    changed_.notify_all();
}

void HeadlessKeyboard::delay(double seconds) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(seconds);
    changed_.notify_all();
}

void HeadlessKeyboard::typeAhead(std::string key) {
    std::lock_guard lock(mutex_);
    buffer_.push_back(std::move(key));
}

void HeadlessKeyboard::typeAfterReads(std::string key, long reads) {
    std::lock_guard lock(mutex_);
    long at = reads_ + reads;
    auto later = std::find_if(afterReads_.begin(), afterReads_.end(), [&](const auto& e) { return e.first > at; });
    afterReads_.emplace(later, at, std::move(key));
}

long HeadlessKeyboard::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

bool HeadlessKeyboard::settle(double wallSeconds) {
    // `waiting_` turns true only when the program blocks with an empty script, which is
    // after it has taken every key typed before this call.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(wallSeconds),
                             [&] { return ended_ || (waiting_ && script_.empty() && !woken_); });
}

void HeadlessKeyboard::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    clock_.stopped_ = true;
    changed_.notify_all();
}

void HeadlessKeyboard::programEnded() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool HeadlessKeyboard::ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

std::string HeadlessKeyboard::readKey() {
    std::lock_guard lock(mutex_);
    if (stopping_) throw ScriptEnd{};
    ++reads_;
    while (!afterReads_.empty() && afterReads_.front().first <= reads_) {
        buffer_.push_back(std::move(afterReads_.front().second));
        afterReads_.pop_front();
    }
    if (buffer_.empty()) return "";
    std::string key = std::move(buffer_.front());
    buffer_.pop_front();
    return key;
}

void HeadlessKeyboard::wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
}

void HeadlessKeyboard::waitForInput(int ms) {
    std::unique_lock lock(mutex_);
    if (!buffer_.empty()) return;
    if (script_.empty() && !woken_) {
        waiting_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return stopping_ || woken_ || !script_.empty(); });
        waiting_ = false;
    }
    if (stopping_) throw ScriptEnd{};
    if (std::exchange(woken_, false)) return;
    Item& front = script_.front();
    if (auto* key = std::get_if<std::string>(&front)) {
        buffer_.push_back(std::move(*key));
        script_.pop_front();
    } else {
        // The clock moves to the end of the wait the program asked for, or of the delay
        // when that comes first: the program sees the moments it waits for, and no others.
        double& left = std::get<double>(front);
        double step = ms < 0 ? left : std::min(left, ms / 1000.0);
        clock_.advanceLocked(step);
        left -= step;
        if (left <= 1e-9) script_.pop_front();
    }
}

}  // namespace qx0z
