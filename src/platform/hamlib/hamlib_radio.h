// The real radio, through the Hamlib library: any model it knows on its serial port, or
// a radio shared by rigctld through the network model. Opened on the caller's thread,
// then polled on a thread of its own that touches nothing but the radio and the mailbox.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/radio.h"

struct s_rig;  // Hamlib's RIG, kept out of the program's headers

namespace qx0z {

// Why a radio could not be opened, in a few words of Hamlib's ("IO error").
struct RadioOpenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How long the polling waits before it asks the radio again, when the radio's answers
// (or its silence, for a lost one) have stayed the same for `unchangedFor`: four times a
// second while the operator turns the dial, less and less often while nothing changes,
// since every question wakes the program's threads and the radio's link.
std::chrono::milliseconds radioPollInterval(std::chrono::milliseconds unchangedFor);

class HamlibRadio : public Radio {
public:
    // Opens radio `model` on `device` (a serial port, or host:port for model 2, NET
    // rigctl; empty: the model's default). Throws RadioOpenError when it cannot.
    HamlibRadio(int model, const std::string& device);
    ~HamlibRadio() override;
    HamlibRadio(const HamlibRadio&) = delete;
    HamlibRadio& operator=(const HamlibRadio&) = delete;

    // Starts polling; `onNews` runs on the polling thread after each reading that
    // differs from the one before (a change of frequency or mode, lost, found again).
    // Hamlib wants LC_NUMERIC at "C" on every thread (see prepareLocale).
    void startPolling(std::function<void()> onNews);
    std::optional<RadioReading> takeReading() override { return mailbox_.take(); }

private:
    void run();
    // One reading of frequency and mode; lost when the radio does not answer.
    RadioReading read();

    s_rig* rig_ = nullptr;
    bool open_ = false;  // only the polling thread changes it once that runs
    ReadingMailbox mailbox_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qx0z
