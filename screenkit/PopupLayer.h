// The one pattern every popup of the game follows. A popup is a layer holding a dimming backdrop
// and a container; the container holds the panel and every control. Taps are ignored while the
// container runs any action: the entry animation ends with a delay on it, and buttons lock the
// popup by running delays on it. A popup claims and swallows every touch, so nothing beneath it
// is reached. Subclasses build their content in PopupCreate, choose their entry delays in
// PopupEnter (through playEntry) and test their buttons in onPopupTap.
//
//     class CoinShop : public PopupLayer {
//     public:
//         static CoinShop* create() { return createPopup<CoinShop>(); }
//         void PopupCreate() override;            // container_ is made; add the elements
//         void PopupEnter() override { playEntry({{panel, 0.1f}, {plate, 0.3f}, {close, 0.8f}}); }
//     protected:
//         void onPopupTap() override { if (isTouched(close)) closePopup(close); }
//     };
//
// Leans on ScreenLayer (listeners) and the shared effects.
#pragma once

#include <initializer_list>
#include <utility>

#include "screenkit/ScreenLayer.h"

namespace stove {
class Scene;
class Sprite;
}  // namespace stove

// Local z-order of popups in their host.
inline constexpr int kPopupZOrder = 1000;

class PopupLayer : public ScreenLayer {
public:
    enum class Form {
        // Back key listened to after 1.0 s; touches are never reported as cancelled.
        A,
        // Back key listened to at once; a cancelled touch writes "touch cancelled".
        B,
    };
    struct Options {
        Form form = Form::A;
        // False: no backdrop (a popup that draws its own full-screen background).
        bool backdrop = true;
        // False: creation stops after the backdrop, which starts transparent; the host builds
        // the content later (and the popup's own PopupCreate ends with PopupEnter).
        bool buildAtOnce = true;
    };

    PopupLayer();
    explicit PopupLayer(Options options);

    // Builds everything in the container (which exists already when it runs).
    virtual void PopupCreate() {}
    // The entry: sound, backdrop fade and the pop-in of the elements. The default plays the sound
    // and fades the backdrop only.
    virtual void PopupEnter();

    // Container form of the touch lock: stops whatever the container runs and locks the popup for
    // `seconds`. Does nothing before the container exists.
    void Touch_Method(float seconds) override;
    // Registers one more keyboard listener of the same kind (form B popups offer it).
    void Enable_Keyback();

    // The container runs an action: taps are ignored.
    bool isBusy() const;
    stove::Layer* getContainer() const { return container_; }
    stove::Sprite* getBackdrop() const { return backdrop_; }

    // The creation steps: listeners, backdrop, then (unless deferred) PopupCreate and PopupEnter.
    // False only if the layer could not be set up; the popup is then discarded.
    bool init();

protected:
    // Makes the container (first thing of every build); a popup built later by its host calls it
    // at the start of its own PopupCreate.
    void ensureContainer();
    // A touch ended while the popup is idle; test the buttons against touchPoint_ here.
    virtual void onPopupTap() {}

    // Entry helper for PopupEnter: the entry sound, the backdrop fading in over 0.35 s, each
    // element popping in after its delay, and the container locked until the last delay (or for
    // `lockSeconds` when it is given).
    void playEntry(std::initializer_list<std::pair<stove::Node*, float>> elements,
                   float lockSeconds = -1.0f);
    // Runs a further delay on the container without stopping what it runs (a button's lock).
    void holdFor(float seconds);
    // When `button` is touched: the tap sound and squash, and true.
    bool pressed(stove::Node* button);
    // The close button: tap feedback, locked for good, removed from the host 0.55 s later.
    void closePopup(stove::Node* closeButton);
    // Puts `next` in this popup's place: added to this popup's parent at z-order 1000 with
    // `tag`, then this popup removes itself.
    void replaceWith(PopupLayer* next, int tag);

    void onTouchEnded(const stove::Touch& touch) override;

    Options options_;
    stove::Sprite* backdrop_ = nullptr;
    stove::Layer* container_ = nullptr;
    // The panel, for the close effect (set by PopupCreate of the subclass).
    stove::Node* panel_ = nullptr;
};

// Makes a popup of class T and runs its creation; nullptr when it could not be set up.
template <class T, class... Args>
T* createPopup(Args&&... args) {
    T* popup = stove::create<T>(std::forward<Args>(args)...);
    // A popup that failed is never added; the engine frees it at the end of the frame.
    return popup->init() ? popup : nullptr;
}

// A new scene holding one new instance made by T::create().
template <class T>
stove::Scene* sceneWith() {
    stove::Scene* scene = stove::Scene::create();
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}
