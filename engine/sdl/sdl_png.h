// Atlas pages decoded without the picture library: a page is an 8-bit RGB or RGBA PNG that is not
// interlaced (what the pack's packer writes), and the deflate library inflates one several times
// as fast as the picture library's own path, with none of that library's decoders loaded on the
// way to the first frame. The pixels come out exactly as the picture library gives them, in the
// layout the image loader uploads (ABGR8888: RGBA in memory order, opaque pages with alpha 255).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace stove {

// The picture in `png` (a whole PNG file), or nullptr with the reason in `why` when it is not one
// this reads (another bit depth or colour type, interlaced), is damaged, or the deflate library is
// missing: the caller then hands the file to the picture library, which reads every PNG or says
// why not.
SDL_Surface* decodePngPage(const std::vector<unsigned char>& png, std::string* why = nullptr);

// The same for a file.
SDL_Surface* decodePngPageFile(const std::string& path, std::string* why = nullptr);

}  // namespace stove
