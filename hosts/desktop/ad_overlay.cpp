/*
 * Paints the simulated adverts and a short-lived notice over the game's frame with plain SDL
 * calls. The advert state is only read from SimulatedAds on each draw; the overlay itself keeps
 * just the notice, its remaining time, and the fonts and text textures it has made. Time passes
 * for the notice only through update, so that must be called along with draw for a notice to go
 * away.
 */
#include "ad_overlay.h"

#include <SDL.h>

#include <algorithm>

#include "sdl/sdl_libraries.h"
#include "simulated_ads.h"

namespace desktop {

AdOverlay::AdOverlay(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer), fontFile_(fontFile) {}

// The textures belong to the renderer, which must therefore still exist here. The font library is
// asked for only if a font was ever requested, so closing a window that showed no text does not
// load it.
AdOverlay::~AdOverlay() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t);
    if (const stove::FontApi* ttf = fonts_.empty() ? nullptr : stove::fontApi())
        for (auto& [size, f] : fonts_)
            if (f) ttf->closeFont(f);
}

// Draws the text centred on (cx, cy). Each pair of string and pixel size is rendered once and its
// texture kept until the destructor; a failed rendering is kept as null too, so it is skipped on
// later frames instead of being tried again.
void AdOverlay::text(const std::string& s, int pixelSize, int cx, int cy) {
    auto key = std::make_pair(s, pixelSize);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // The font library loads with the first advert's text, not with the window.
        const stove::FontApi* ttf = stove::fontApi();
        TTF_Font*& font = fonts_[pixelSize];
        if (!font && ttf) font = ttf->openFont(fontFile_.c_str(), pixelSize);
        SDL_Texture* t = nullptr;
        if (font) {
            if (SDL_Surface* surf = ttf->renderUtf8Blended(font, s.c_str(), {255, 255, 255, 255})) {
                t = SDL_CreateTextureFromSurface(renderer_, surf);
                SDL_FreeSurface(surf);
            }
        }
        it = texts_.emplace(key, t).first;
    }
    if (!it->second) return;
    int w = 0, h = 0;
    SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
    SDL_Rect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_RenderCopy(renderer_, it->second, nullptr, &dst);
}

void AdOverlay::update(double seconds) {
    if (noticeLeft_ > 0.0) noticeLeft_ -= seconds;
}

// A new notice replaces the one showing and restarts the full display time.
void AdOverlay::notice(const std::string& text) {
    notice_ = text;
    noticeLeft_ = kNoticeSeconds;
}

void AdOverlay::draw(const SimulatedAds& ads, int width, int height) {
    // Without blending, the alpha of the card (230) and of the full-screen panel (235) would be
    // ignored and both would paint solid.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawAds(ads, width, height);
    // A notice is the desktop's message box: above everything, ads included.
    if (hasNotice()) {
        // At height 640 the text size is 29 and the card 116 high, from y 262 to 378, so the text
        // at 320 is in its middle.
        int size = std::max(12, height / 22);
        SDL_Rect card{width / 6, height / 2 - size * 2, width * 2 / 3, size * 4};
        SDL_SetRenderDrawColor(renderer_, 20, 20, 30, 230);
        SDL_RenderFillRect(renderer_, &card);
        SDL_SetRenderDrawColor(renderer_, 250, 200, 40, 255);
        SDL_RenderDrawRect(renderer_, &card);
        text(notice_, size, width / 2, height / 2);
    }
}

void AdOverlay::drawAds(const SimulatedAds& ads, int width, int height) {
    if (ads.bannerVisible()) {
        int h = std::max(24, static_cast<int>(height * kBannerShare));
        SDL_Rect strip{0, height - h, width, h};
        SDL_SetRenderDrawColor(renderer_, 30, 60, 140, 255);
        SDL_RenderFillRect(renderer_, &strip);
        SDL_SetRenderDrawColor(renderer_, 250, 200, 40, 255);
        SDL_Rect edge{0, height - h, width, 2};
        SDL_RenderFillRect(renderer_, &edge);
        text("Banner ad (simulated)", h / 2, width / 2, height - h / 2);
    }
    // The banner is already painted, so a covering advert's panel darkens it together with the
    // game.
    if (!ads.coversGame()) return;

    SDL_SetRenderDrawColor(renderer_, 10, 10, 20, 235);
    SDL_Rect all{0, 0, width, height};
    SDL_RenderFillRect(renderer_, &all);
    int big = std::max(12, height / 12);
    int small = std::max(10, height / 24);
    if (ads.interstitialOpen()) {
        text("Interstitial ad (simulated)", big, width / 2, height / 2 - big);
        // Rounds up to whole seconds: 2.3 left gives 3.299 and shows 3, while exactly 0 shows 0.
        int left = static_cast<int>(ads.interstitialLeft() + 0.999);
        text("closes by itself in " + std::to_string(left) + " s", small, width / 2,
             height / 2 + big / 2);
        return;
    }
    if (ads.videoWillFail()) {
        text("Rewarded video (simulated)", big, width / 2, height / 2 - big);
        text("no video available (started with --video-fails)", small, width / 2,
             height / 2 + big / 2);
        return;
    }
    text("Rewarded video (simulated)", big, width / 2, height / 3);
    text(std::to_string(ads.videoSecondsLeft()), big * 2, width / 2, height / 2);
    // Progress bar under the countdown.
    int barW = width / 2, barH = std::max(6, height / 40);
    SDL_Rect back{width / 4, height * 2 / 3, barW, barH};
    SDL_SetRenderDrawColor(renderer_, 80, 80, 90, 255);
    SDL_RenderFillRect(renderer_, &back);
    // The fill shares the track's left edge and grows to the right; clamping the progress keeps it
    // inside. With a width of 800 the track is 400 wide, and a progress of 0.25 fills 100.
    SDL_Rect fill = back;
    fill.w = static_cast<int>(barW * std::clamp(ads.videoProgress(), 0.0, 1.0));
    SDL_SetRenderDrawColor(renderer_, 90, 200, 90, 255);
    SDL_RenderFillRect(renderer_, &fill);
    text("the reward arrives when the countdown ends", small, width / 2, height * 2 / 3 + 3 * barH);
}

}  // namespace desktop
