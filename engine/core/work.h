// Work the game hands to a worker thread while the main thread goes on (decoding pictures ahead,
// loading a library). A page in the browser has no threads: there the same work runs in turn on
// the main thread, when its result is first asked for.
#pragma once

#include <chrono>
#include <future>
#include <utility>

namespace stove {

template <class F>
auto startWork(F&& work) {
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, std::forward<F>(work));
#else
    return std::async(std::launch::async, std::forward<F>(work));
#endif
}

// Whether asking for the result now would not wait on another thread (done, or work that runs in
// turn when asked).
template <class Future>
bool workReady(const Future& f) {
    return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace stove
