// The wallet (coins, diamonds, energy) and the energy refill timer. Free functions over the
// store; every change is written and flushed at once, and a clamping correction is a second
// write with its own flush. Energy refills one unit per full 10 minutes of real local time,
// also while the game is closed; refillEnergy() is the step the top bar runs ten times a second.
#pragma once

#include <string>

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

// What the energy shop shows, recomputed every frame.
struct EnergyCountdown {
    // True: "Time To Next Energy" with the clock; false: "Your Energy is Full", bar full.
    bool refilling = false;
    // False when the clock and the bar keep last frame's values (the interval is already over
    // and the refill has not run yet).
    bool updated = true;
    // Minutes and seconds to the next unit, "%.2d:%.2d"; more than 10:00 after a clock set back.
    std::string clock;
    // Bar fill, 0 to 100 as the interval passes.
    float percent = 100.0f;
};
inline constexpr const char* kEnergyRefillingCaption = "Time To Next Energy";
inline constexpr const char* kEnergyFullCaption = "Your Energy is Full";
// The refill interval as the shop states it ("Energy Will Be Restored Every %d Minutes.").
inline constexpr int kEnergyRefillMinutes = kEnergyRefillSeconds / 60;

// The shop's countdown to the next unit. With full energy or no running timer it also switches
// the timer off.
EnergyCountdown energyCountdown();
