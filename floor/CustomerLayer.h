// CustomerLayer: owns the six customer figures of a level and walks them in and out. A figure is
// sent from the left edge to a counter place, waits there showing its customer's mood, and walks
// off to the right to be parked for reuse. The counter places are the global CustomerPosi.
// Leans on Customer and the engine's actions.
#pragma once

#include <array>
#include <vector>

#include "screenkit/ScreenLayer.h"

class Customer;

class CustomerLayer : public ScreenLayer {
public:
    static CustomerLayer* create();
    CustomerLayer();

    // Makes the six figures, parked and idle.
    void GenerateCustomerInAdvance();
    // The character of the next idle figure in call order, or -1 (search from the cursor to the
    // end of the list only; the caller tries again on its next poll).
    int getNextCustomer();
    // Sends that character's figure in to the place over `duration` seconds.
    void CreateCustomer(int characterIndex, int place, float duration);
    // Sends the figure standing at the place out to the right.
    void CustomeOut(int place);
    void ChangeMood(int place, int mood);

    Customer* getCustomer(int characterIndex) const;
    const std::vector<int>& getCharacterOrder() const { return order_; }
    int getCursor() const { return cursor_; }

protected:
    void onTouchEnded(const stove::Touch& touch) override;

private:
    Customer* activeAt(int place) const;

    int cursor_ = 0;
    std::vector<int> order_;
    std::array<Customer*, 6> figures_{};
};

// Where unused figures wait, far off screen.
inline constexpr float kCustomerParkX = 100000.0f;
inline constexpr float kCustomerParkY = 100000.0f;

// Shuffles the list a random number of times: before each shuffle a fresh draw in [1, 5] says
// whether to go on (the counter of shuffles done must stay below it).
void shuffleRandomTimes(std::vector<int>& list);
