// Fitting the 1136 x 640 design screen to a device: the logical resolution grows in one
// direction to take the device's aspect (never shrinking below the design size), so the whole
// logical area fills the window with one uniform scale, no border and no cropping. Screens centre
// their 1136 x 640 content by placing their root layer at (WidthAdjust, HeightAdjust).
#pragma once

inline constexpr float kDesignWidth = 1136.0f;
inline constexpr float kDesignHeight = 640.0f;

struct ScreenFit {
    float width = kDesignWidth;    // logical width W
    float height = kDesignHeight;  // logical height H
    float widthAdjust = 0.0f;      // (W - 1136) / 2
    float heightAdjust = 0.0f;     // (H - 640) / 2
    float scale = 1.0f;            // window pixels per logical unit: frame width / W
};

// A frame without a usable size (zero, negative, not a number) fits as the design size itself.
ScreenFit fitScreen(float frameWidth, float frameHeight);
