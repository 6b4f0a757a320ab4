// Numbers the service floor shares with the kitchen and the level's popups: node tags of the
// play area's children, the customers' mood codes and the goal type codes of a level.
#pragma once

namespace FloorTag {
// Children of the kitchen layer.
inline constexpr int Controller = 855;
inline constexpr int LevelLost = 856;
// The second-chance popup and the level-won popup.
inline constexpr int LevelResult = 857;
inline constexpr int Pause = 858;
}  // namespace FloorTag

namespace Mood {
inline constexpr int Normal = 801;
inline constexpr int Sad = 802;
inline constexpr int Angry = 803;
inline constexpr int Happy = 804;
}  // namespace Mood

namespace GoalType {
inline constexpr int Coins = 0;
inline constexpr int Likes = 1;
inline constexpr int Dishes = 2;
inline constexpr int Customers = 3;
inline constexpr int KeepCustomers = 4;
inline constexpr int Seconds = 5;
inline constexpr int NoDustbin = 6;
inline constexpr int NoBurn = 7;
}  // namespace GoalType
