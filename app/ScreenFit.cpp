/*
 * Works out the logical size, centring offsets and scale from the frame's aspect alone, in double
 * precision until the results are stored.
 */
#include "app/ScreenFit.h"

#include <algorithm>

ScreenFit fitScreen(float frameWidth, float frameHeight) {
    ScreenFit fit;
    // Written as negated comparisons so that NaN, which fails every comparison, is caught too.
    if (!(frameWidth > 0.0f) || !(frameHeight > 0.0f)) return fit;
    const double design = double{kDesignWidth} / kDesignHeight;
    const double device = double{frameWidth} / frameHeight;
    double w = kDesignWidth;
    double h = kDesignHeight;
    // A 2560 x 1280 frame has aspect 2 against 1.775: W becomes 1280, widthAdjust 72 and scale 2.
    if (device > design) {
        w = kDesignWidth * device / design;
    } else if (device < design) {
        h = kDesignHeight * design / device;
    }
    fit.width = static_cast<float>(w);
    fit.height = static_cast<float>(h);
    fit.widthAdjust = static_cast<float>(std::max(0.0, (w - kDesignWidth) / 2));
    fit.heightAdjust = static_cast<float>(std::max(0.0, (h - kDesignHeight) / 2));
    fit.scale = static_cast<float>(frameWidth / w);
    return fit;
}
