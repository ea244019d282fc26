// Test helper: waits for a condition until a deadline, however slow the machine is.
#pragma once

#include <chrono>
#include <thread>

namespace qz::test {

// Polls `ready` every `step` until it holds or `limit` has passed; returns its last answer.
template <class F>
bool WaitUntil(F ready, std::chrono::milliseconds limit = std::chrono::seconds(120),
               std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return ready();
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace qz::test
