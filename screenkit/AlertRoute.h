// Raising the game's alert (a message and an OK that may open the shop selling what is missing)
// from screens that sit below the menus, such as the pause screen and the second chance. The
// alert and the shops belong to the menus, which install the raiser when the game launches.
#pragma once

#include <functional>
#include <string>

namespace stove {
class Node;
}

// The shop an alert's OK opens.
enum class AlertShop { None, Coin, Diamond, Energy, Booster };

using AlertRaiser =
    std::function<stove::Node*(stove::Node* host, const std::string& text, AlertShop shop, int z)>;

// Installs the alert; an empty function removes it.
void setAlertRaiser(AlertRaiser raiser);
// Adds an alert with `text` to `host` at local z-order `z`; nullptr (and a log line) while no
// alert is installed.
stove::Node* RaiseAlert(stove::Node* host, const std::string& text, AlertShop shop, int z = 1000);
