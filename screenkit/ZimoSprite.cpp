#include "screenkit/ZimoSprite.h"

ZimoSprite* ZimoSprite::create(const std::string& file) {
    if (file.empty()) return nullptr;
    auto* sprite = new ZimoSprite();
    // A sprite that failed to load is never added anywhere, so the engine frees it at the end of
    // the frame like any other node that was made and not used.
    if (!sprite->setTexture(file)) return nullptr;
    return sprite;
}

ZimoSprite* ZimoSprite::create(const char* file) {
    return file == nullptr ? nullptr : create(std::string(file));
}

ZimoSprite* ZimoSprite::create() {
    return new ZimoSprite();
}

void ZimoSprite::setAll(int index, int identity, bool isBusy, bool isBurn, bool isReady,
                        int actionStep, int receipe) {
    index_ = index;
    identity_ = identity;
    resetAll(isBusy, isBurn, isReady, actionStep, receipe);
}

void ZimoSprite::resetAll(bool isBusy, bool isBurn, bool isReady, int actionStep, int receipe) {
    isBusy_ = isBusy;
    isBurn_ = isBurn;
    isReady_ = isReady;
    actionStep_ = actionStep;
    receipe_ = receipe;
}
