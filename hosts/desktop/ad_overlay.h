// Draws the simulated ads over the game, in window pixels, after the game's frame: the banner
// strip along the bottom edge, the interstitial card and the rewarded video's countdown.
#pragma once

#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace desktop {

class SimulatedAds;

class AdOverlay {
public:
    AdOverlay(SDL_Renderer* renderer, const std::string& fontFile);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void draw(const SimulatedAds& ads, int width, int height);
    // Advances the notices' time (host seconds).
    void update(double seconds);
    // A short message over the game for a few seconds (the desktop's message box).
    void notice(const std::string& text);
    bool hasNotice() const { return noticeLeft_ > 0.0; }
    static constexpr double kNoticeSeconds = 3.0;

    // Share of the window height the banner strip takes (the game's scene shrinks to 0.85 of
    // its height when a banner loads, leaving this much free at each edge).
    static constexpr float kBannerShare = 0.075f;

private:
    void drawAds(const SimulatedAds& ads, int width, int height);
    // Draws one line of text centred at (cx, cy); textures are cached per text and size.
    void text(const std::string& s, int pixelSize, int cx, int cy);

    SDL_Renderer* renderer_;
    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, SDL_Texture*> texts_;
    std::string notice_;
    double noticeLeft_ = 0.0;
};

}  // namespace desktop
