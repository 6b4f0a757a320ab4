// printf-style text for labels, picture names and analytics events ("%d Coins", "X%d",
// "TruckSelection_%d.png", "LevelSuccess_T%d_L%d"): the whole text, however long.
#pragma once

#include <string>

std::string formatText(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
