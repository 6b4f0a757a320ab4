#include "action/action.h"

#include <algorithm>

namespace stove {

namespace {
// Under the address sanitizer every action gets its own block, so use-after-free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Slots in steps of 16 bytes up to 256; bigger actions go to the heap. Chunks are kept for the
// life of the process (freed slots are reused, most recently freed first).
constexpr size_t kGrain = 16;
constexpr size_t kLargestPooled = 256;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

SizeClass* sizeClasses() {
    // Never destroyed: actions may be deleted during static destruction.
    static SizeClass* classes = new SizeClass[kLargestPooled / kGrain];
    return classes;
}
}  // namespace

void* Action::operator new(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargestPooled) return ::operator new(size);
    const size_t index = (size - 1) / kGrain;
    SizeClass& c = sizeClasses()[index];
    if (FreeSlot* slot = c.free) {
        c.free = slot->next;
        return slot;
    }
    const size_t slotBytes = (index + 1) * kGrain;
    if (static_cast<size_t>(c.end - c.cursor) < slotBytes) {
        c.cursor = static_cast<char*>(::operator new(kChunkBytes));
        c.end = c.cursor + kChunkBytes;
    }
    void* p = c.cursor;
    c.cursor += slotBytes;
    return p;
}

void Action::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargestPooled) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = sizeClasses()[(size - 1) / kGrain];
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = c.free;
    c.free = slot;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
}
void Action::stop() {}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.0f);
}

void ActionInstant::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    if (isDone()) {
        update(1.0f);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

bool ActionInterval::isDone() const {
    return elapsed_ + kIntervalEndSlack >= duration_;
}

}  // namespace stove
