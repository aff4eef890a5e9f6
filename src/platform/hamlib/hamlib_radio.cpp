// Opening, polling and closing a radio through Hamlib.
#include "platform/hamlib/hamlib_radio.h"

#include <hamlib/rig.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "platform/signal_free_thread.h"

namespace qx0z {

namespace {

// Hamlib's short text for an error code, without its line end.
std::string errorText(int code) {
    std::string text = rigerror2(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text;
}

struct PollStep {
    std::chrono::milliseconds unchangedFor;  // from this long unchanged on
    std::chrono::milliseconds interval;
};
// At most four questions a second: the radio and rigctld are shared with other programs.
constexpr PollStep pollSteps[] = {
    {std::chrono::milliseconds(0), std::chrono::milliseconds(250)},
    {std::chrono::milliseconds(2000), std::chrono::milliseconds(1000)},
    {std::chrono::milliseconds(10000), std::chrono::milliseconds(2500)},
};

}  // namespace

std::chrono::milliseconds radioPollInterval(std::chrono::milliseconds unchangedFor) {
    std::chrono::milliseconds interval = pollSteps[0].interval;
    for (const PollStep& step : pollSteps)
        if (unchangedFor >= step.unchangedFor) interval = step.interval;
    return interval;
}

#if defined(__SANITIZE_ADDRESS__)  // GCC's word for an AddressSanitizer build, then clang's
#define QX0Z_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX0Z_ADDRESS_SANITIZER
#endif
#endif

#ifdef QX0Z_ADDRESS_SANITIZER
// Hamlib 4.5 keeps about 750 bytes for good each time the network model opens a second
// time in a process (a rigctld found again), however the handle is closed and cleaned up:
// its own leak, not the program's, and small beside the hours it takes to add up.
extern "C" const char* __lsan_default_suppressions() { return "leak:libhamlib.so\n"; }
// Said on stderr, the count of suppressed leaks would read as a fault at every exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

HamlibRadio::HamlibRadio(int model, const std::string& device) {
    // Hamlib reports on stderr, which is the terminal the screen is drawn on.
    rig_set_debug(RIG_DEBUG_NONE);
    rig_ = rig_init(static_cast<rig_model_t>(model));
    if (rig_ == nullptr) throw RadioOpenError("no radio model " + std::to_string(model));
    if (!device.empty()) {
        int set = rig_set_conf(rig_, rig_token_lookup(rig_, "rig_pathname"), device.c_str());
        if (set != RIG_OK) {
            rig_cleanup(rig_);
            throw RadioOpenError(errorText(set));
        }
    }
    // Hamlib answers a repeated question from its cache for a while; the poll interval is
    // what paces the questions here, and a turn of the dial must show at the next one.
    rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
    int opened = rig_open(rig_);
    if (opened != RIG_OK) {
        rig_cleanup(rig_);
        throw RadioOpenError(errorText(opened));
    }
    open_ = true;
}

HamlibRadio::~HamlibRadio() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    // A question under way ends within Hamlib's own timeouts.
    if (thread_.joinable()) thread_.join();
    if (open_) rig_close(rig_);
    rig_cleanup(rig_);
}

void HamlibRadio::startPolling(std::function<void()> onNews) {
    mailbox_.setOnNews(std::move(onNews));
    thread_ = signalFreeThread([this] { run(); });
}

RadioReading HamlibRadio::read() {
    freq_t hertz = 0;
    if (rig_get_freq(rig_, RIG_VFO_CURR, &hertz) != RIG_OK) return {RadioReading::State::lost, 0, ""};
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    // A radio that cannot tell its mode is still there; its mode is just none the log takes.
    if (rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width) != RIG_OK) mode = RIG_MODE_NONE;
    std::string_view name = mode == RIG_MODE_NONE ? "" : rig_strrmode(mode);
    return {RadioReading::State::tuned, std::llround(hertz), std::string(name.empty() ? "NONE" : name)};
}

void HamlibRadio::run() {
    using Clock = std::chrono::steady_clock;
    std::optional<RadioReading> last;
    Clock::time_point changed = Clock::now();
    for (;;) {
        Clock::time_point started = Clock::now();
        if (!open_) open_ = rig_open(rig_) == RIG_OK;
        // A lost radio that stays lost counts as unchanged too: it is asked less and less.
        RadioReading reading{RadioReading::State::lost, 0, ""};
        if (open_) {
            reading = read();
            if (reading.state == RadioReading::State::lost) {
                // The link is gone (rigctld stopped, cable out): it is opened afresh later.
                rig_close(rig_);
                open_ = false;
            }
            mailbox_.put(reading);
        }
        if (last != reading) {
            last = reading;
            changed = started;
        }
        auto unchanged = std::chrono::duration_cast<std::chrono::milliseconds>(started - changed);
        std::unique_lock lock(mutex_);
        if (stopRequested_.wait_until(lock, started + radioPollInterval(unchanged), [this] { return stopping_; }))
            return;
    }
}

}  // namespace qx0z
