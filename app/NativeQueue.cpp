#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "app/NativeBridge.h"
#include "core/log.h"

namespace Native {

namespace {

// A host that floods the game (a stuck ad service re-reporting forever) cannot grow the queue
// without bound; the surplus is dropped and counted.
constexpr std::size_t kMaxPending = 4096;

struct Pending {
    std::mutex lock;
    std::vector<Call> calls;
    std::atomic<unsigned> dropped{0};
};

Pending& pending() {
    static Pending p;
    return p;
}

void apply(Call call) {
    switch (call) {
        case Call::Resume:
            Resume();
            break;
        case Call::Pause:
            Pause();
            break;
        case Call::VideoDone:
            VideoDone();
            break;
        case Call::VideoFail:
            VideoFail();
            break;
        case Call::BannerLoaded:
            ScaleMyView(true);
            break;
        case Call::BannerNotLoaded:
            ScaleMyView(false);
            break;
    }
}

}  // namespace

void post(Call call) {
    Pending& p = pending();
    std::lock_guard<std::mutex> guard(p.lock);
    if (p.calls.size() >= kMaxPending) {
        p.dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    p.calls.push_back(call);
}

void runPosted() {
    Pending& p = pending();
    std::vector<Call> now;
    {
        std::lock_guard<std::mutex> guard(p.lock);
        now.swap(p.calls);
    }
    if (unsigned dropped = p.dropped.exchange(0, std::memory_order_relaxed))
        stove::log("host: %u reports dropped, too many waiting", dropped);
    // Outside the lock: a report may lead the host to report again from its own thread.
    for (Call call : now) apply(call);
}

}  // namespace Native
