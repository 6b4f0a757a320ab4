/*
 * Gives nodes their host, asking the installed provider on first use and caching the answer.
 */
#include "scene/node_host.h"

#include <cassert>

namespace stove {

namespace {
NodeHost& (*gProvider)() = nullptr;
NodeHost* gHost = nullptr;
}  // namespace

void installNodeHost(NodeHost& (*provider)()) {
    gProvider = provider;
    // Makes the next nodeHost call ask the new provider.
    gHost = nullptr;
}

NodeHost& nodeHost() {
    if (!gHost) [[unlikely]] {
        assert(gProvider && "a node was used before the runtime installed its host");
        gHost = &gProvider();
    }
    return *gHost;
}

}  // namespace stove
