/*
 * Keeps one raiser for the whole program and passes requests on to it; a null host is refused like
 * a missing raiser.
 */
#include "screenkit/AlertRoute.h"

#include <utility>

#include "core/log.h"

namespace {

AlertRaiser& raiser() {
    // Built on first use, so it exists however early setAlertRaiser is called.
    static AlertRaiser r;
    return r;
}

}  // namespace

void setAlertRaiser(AlertRaiser r) {
    raiser() = std::move(r);
}

stove::Node* RaiseAlert(stove::Node* host, const std::string& text, AlertShop shop, int z) {
    if (!raiser() || host == nullptr) {
        stove::log("alert: no alert to show \"%s\"", text.c_str());
        return nullptr;
    }
    return raiser()(host, text, shop, z);
}
