/*
 * Owns the one installed host; the slot is never left null, so host() can dereference it.
 */
#include "bridge/Host.h"

namespace {
std::unique_ptr<Host>& hostSlot() {
    static std::unique_ptr<Host> h = std::make_unique<Host>();
    return h;
}
}  // namespace

Host& host() {
    return *hostSlot();
}

void setHost(std::unique_ptr<Host> h) {
    hostSlot() = h ? std::move(h) : std::make_unique<Host>();
}
