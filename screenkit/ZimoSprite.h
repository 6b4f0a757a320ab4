// ZimoSprite: the game's image sprite. Every station of a kitchen (pan, pot, machine, plate,
// glass, ingredient source) and every overlay picture inside one is a ZimoSprite; the kitchen
// decides what a tap does from the few values it carries. Menus and popups make their ordinary
// pictures with the same factory and never touch the extra values.
#pragma once

#include <string>

#include "scene/sprite.h"

class ZimoSprite : public stove::Sprite {
public:
    // The whole picture of the file; nullptr for an empty name or a picture that cannot be
    // loaded, never a blank sprite.
    static ZimoSprite* create(const std::string& file);
    // The same; a null name gives no sprite.
    static ZimoSprite* create(const char* file);
    // An empty sprite (no picture) with the initial values.
    static ZimoSprite* create();

    // Every value at once, as a station is built.
    void setAll(int index, int identity, bool isBusy, bool isBurn, bool isReady, int actionStep,
                int receipe);
    // Every value but identity and index, as a station returns to empty.
    void resetAll(bool isBusy, bool isBurn, bool isReady, int actionStep, int receipe);

    void setIsBurn(bool v) { isBurn_ = v; }
    bool getIsBurn() const { return isBurn_; }
    void setIsBusy(bool v) { isBusy_ = v; }
    bool getIsBusy() const { return isBusy_; }
    void setIsReady(bool v) { isReady_ = v; }
    bool getIsReady() const { return isReady_; }
    void setIdentity(int v) { identity_ = v; }
    int getIdentity() const { return identity_; }
    void setIndex(int v) { index_ = v; }
    int getIndex() const { return index_; }
    void setActionStep(int v) { actionStep_ = v; }
    int getActionStep() const { return actionStep_; }
    void setReceipe(int v) { receipe_ = v; }
    int getReceipe() const { return receipe_; }

private:
    // The food in this utensil has burnt.
    bool isBurn_ = false;
    // Working (cooking, pouring, boiling): refuses new input.
    bool isBusy_ = false;
    // Utensil: cooked, the food may move on. Holder: holds a complete dish (receipe is valid).
    bool isReady_ = false;
    // Station number within its truck: selects what a tap does and its progress slot.
    int identity_ = 0;
    // Slot 0..2 within a group of like stations: selects home position and scale.
    int index_ = 0;
    // Holder: components put on it. Overlay: 0 while not shown, 1 once placed.
    int actionStep_ = 0;
    // Dish on a holder (701 and up), -1 when it holds no complete dish.
    int receipe_ = -1;
};
