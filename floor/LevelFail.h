// LevelFail: the popup of a lost level. It shows how far the main goal got, counts the loss for
// the analytics and leads back to the menus.
#pragma once

#include "floor/LevelResultPopup.h"

class LevelFail : public LevelResultPopup {
public:
    static LevelFail* create(const LevelRecord& record);
    explicit LevelFail(const LevelRecord& record) : LevelResultPopup(record) {}

    void PopupCreate() override;
    void PopupEnter() override;

    stove::Sprite* getTryAgainButton() const { return tryAgain_; }
    stove::Label* getProgressLabel() const { return progressLabel_; }

protected:
    void onPopupTap() override;

private:
    stove::Node* caption_ = nullptr;
    stove::Sprite* progressBack_ = nullptr;
    stove::Label* progressLabel_ = nullptr;
    stove::Sprite* tryAgain_ = nullptr;
};
