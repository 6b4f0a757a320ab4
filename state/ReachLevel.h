// Each truck's reach level: the highest level the player may play on it ("setReachLevel_%d").
// First launch opens level 1 of trucks 1 to 7; winning the reach level raises it by one.
#pragma once

void setReachLevel(int truck, int level);
int getReachLevel(int truck);
