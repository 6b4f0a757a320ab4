// The wallet (coins, diamonds, energy) and the energy refill timer. Free functions over the
// store; every change is written and flushed at once, and a clamping correction is a second
// write with its own flush. Energy refills one unit per full 10 minutes of real local time,
// also while the game is closed; refillEnergy() is the step the top bar runs ten times a second.
#pragma once

inline constexpr int kEnergyCap = 10;
// Seconds of real time per unit of energy.
inline constexpr int kEnergyRefillSeconds = 600;
// The refill timer of the energy (the only timer the game runs).
inline constexpr int kEnergyTimer = 1;

// Coins and diamonds never go below 0; a change that would leave them negative leaves 0.
int getCoin();
void INCCoin(int n);
void DECCoin(int n);
int getDiamond();
void INCDiamond(int n);
void DECDiamond(int n);

int getEnergy();
// Adds n (n may be negative) and clamps the result to 0..10. Never touches the refill timer.
void INCEnergy(int n);
// Takes n, starting the refill timer now if it is off; a result below 0 is set to 0.
void DECEnergy(int n);

bool getTimerStatus(int n);
void setTimerStatus(int n, bool running);
// Starts (or restarts) timer n now: stores the local calendar time and marks it running.
void SaveTimeGlobal(int n);
// Seconds from timer n's stored start to now, read with today's daylight-saving state;
// negative when the device clock has been set back.
double getTimeGlobal(int n);

// Grants every full refill interval that has passed since the timer started (capped at 10),
// restarts the timer from now (the part-interval is dropped) and stops it once energy is full.
void refillEnergy();
