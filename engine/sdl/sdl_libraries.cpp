/*
 * Gives the engine its tables of functions for the picture, sound, font and deflate libraries, and
 * wraps the picture library's calls. Depending on build macros a table is filled by name from a
 * library opened at run time or straight from linked functions. Each accessor does this once,
 * keeps the outcome, failure included, in a static and answers later calls from it; threads
 * arriving meanwhile wait for the first. Pictures and fonts also record that they were asked for,
 * which lets the quit functions return without loading anything.
 */
#include "sdl/sdl_libraries.h"

#include <atomic>
#include <future>
#include <mutex>

#include "core/work.h"

#if defined(STOVE_IMAGE_LIBRARY) || defined(STOVE_MIXER_LIBRARY) || defined(STOVE_FONT_LIBRARY) || \
    defined(STOVE_DEFLATE_LIBRARY)
#include <dlfcn.h>
#endif
#ifdef STOVE_DEFLATE_LINKED
#include <libdeflate.h>
#endif

namespace stove {

namespace {

// The outcome of one load. With ok false the table may hold null pointers, so it is handed out
// only through answer().
template <class Api>
struct Loaded {
    Api api{};
    bool ok = false;
    std::string why;
};

#if defined(STOVE_IMAGE_LIBRARY) || defined(STOVE_MIXER_LIBRARY) || defined(STOVE_FONT_LIBRARY) || \
    defined(STOVE_DEFLATE_LIBRARY)

// Looks up each named function of a library loaded for the whole run (its threads and the data it
// hands out outlive any one user), filling `l.why` with the first thing missing.
template <class Api>
class Resolver {
public:
    Resolver(const char* soname, Loaded<Api>& l) : soname_(soname), l_(l) {
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL
        // keeps the library's symbols out of other lookups. The handle is not closed, as the
        // table's pointers lead into the library.
        library_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!library_) {
            const char* e = dlerror();
            l_.why = e ? e : std::string("cannot load ") + soname;
        }
    }
    template <class F>
    Resolver& operator()(const char* name, F& into) {
        // The cast takes its type from the table's field and nothing checks it against the
        // library, so the field must match the real function. After a failed open the reason is
        // already set and the pointer just becomes null.
        into = library_ ? reinterpret_cast<F>(dlsym(library_, name)) : nullptr;
        if (!into && l_.why.empty()) l_.why = std::string(soname_) + " has no " + name;
        return *this;
    }
    // Must end the chain: until it runs, ok stays false even with every name found.
    void done() { l_.ok = l_.why.empty(); }

private:
    const char* soname_;
    Loaded<Api>& l_;
    void* library_ = nullptr;
};

#endif

Loaded<ImageApi> loadImage() {
    Loaded<ImageApi> l;
#ifdef STOVE_IMAGE_LIBRARY
    ImageApi& a = l.api;
    Resolver<ImageApi>(STOVE_IMAGE_LIBRARY, l)("IMG_Init", a.init)("IMG_Quit", a.quit)(
        "IMG_Load", a.load)("IMG_SavePNG", a.savePng)("IMG_SavePNG_RW", a.savePngRw)
        .done();
#else
    l.api = {IMG_Init, IMG_Quit, IMG_Load, IMG_SavePNG, IMG_SavePNG_RW};
    l.ok = true;
#endif
    return l;
}

Loaded<MixerApi> loadMixer() {
    Loaded<MixerApi> l;
#ifdef STOVE_MIXER_LIBRARY
    MixerApi& a = l.api;
    Resolver<MixerApi>(STOVE_MIXER_LIBRARY, l)("Mix_Init", a.init)("Mix_Quit", a.quit)(
        "Mix_OpenAudio", a.openAudio)("Mix_CloseAudio", a.closeAudio)(
        "Mix_AllocateChannels", a.allocateChannels)("Mix_LoadWAV_RW", a.loadWavRw)(
        "Mix_FreeChunk", a.freeChunk)("Mix_PlayChannelTimed", a.playChannelTimed)(
        "Mix_HaltChannel", a.haltChannel)("Mix_Volume", a.volume)("Mix_Pause", a.pause)(
        "Mix_Resume", a.resume)("Mix_Playing", a.playing)
        .done();
#else
    // Filled by position, in the order of MixerApi's fields. Some neighbours share a type, such as
    // pause and resume, so a swap would still compile.
    l.api = {
        Mix_Init,       Mix_Quit,      Mix_OpenAudio,        Mix_CloseAudio,  Mix_AllocateChannels,
        Mix_LoadWAV_RW, Mix_FreeChunk, Mix_PlayChannelTimed, Mix_HaltChannel, Mix_Volume,
        Mix_Pause,      Mix_Resume,    Mix_Playing};
    l.ok = true;
#endif
    return l;
}

#ifdef STOVE_DEFLATE_LINKED
// The deflate library linked in (the page's build), behind the table's plain types.
void* SDLCALL deflateAlloc() {
    // These wrappers have exactly the table's types; calling libdeflate's own functions through
    // pointers of another type would be undefined behaviour.
    return libdeflate_alloc_decompressor();
}
void SDLCALL deflateFree(void* d) {
    libdeflate_free_decompressor(static_cast<libdeflate_decompressor*>(d));
}
int SDLCALL deflateZlib(void* d, const void* in, size_t inBytes, void* out, size_t outBytes,
                        size_t* written) {
    return static_cast<int>(libdeflate_zlib_decompress(static_cast<libdeflate_decompressor*>(d),
                                                       in, inBytes, out, outBytes, written));
}
#endif

Loaded<DeflateApi> loadDeflate() {
    Loaded<DeflateApi> l;
#if defined(STOVE_DEFLATE_LINKED)
    l.api = {deflateAlloc, deflateFree, deflateZlib};
    l.ok = true;
#elif defined(STOVE_DEFLATE_LIBRARY)
    DeflateApi& a = l.api;
    Resolver<DeflateApi>(STOVE_DEFLATE_LIBRARY, l)("libdeflate_alloc_decompressor",
                                                   a.allocDecompressor)(
        "libdeflate_free_decompressor", a.freeDecompressor)("libdeflate_zlib_decompress",
                                                            a.zlibDecompress)
        .done();
#else
    l.why = "this build has no deflate library";
#endif
    return l;
}

Loaded<FontApi> loadFonts() {
    Loaded<FontApi> l;
#ifdef STOVE_FONT_LIBRARY
    FontApi& a = l.api;
    Resolver<FontApi>(STOVE_FONT_LIBRARY, l)("TTF_WasInit", a.wasInit)("TTF_Init", a.init)(
        "TTF_Quit", a.quit)("TTF_OpenFont", a.openFont)("TTF_OpenFontDPI", a.openFontDpi)(
        "TTF_CloseFont", a.closeFont)("TTF_SetFontStyle", a.setFontStyle)(
        "TTF_SetFontOutline", a.setFontOutline)("TTF_SizeUTF8", a.sizeUtf8)(
        "TTF_FontLineSkip", a.fontLineSkip)("TTF_RenderUTF8_Blended", a.renderUtf8Blended)
        .done();
#else
    l.api = {TTF_WasInit,      TTF_Init,     TTF_Quit,         TTF_OpenFont,
             TTF_OpenFontDPI,  TTF_CloseFont, TTF_SetFontStyle, TTF_SetFontOutline,
             TTF_SizeUTF8,     TTF_FontLineSkip, TTF_RenderUTF8_Blended};
    l.ok = true;
#endif
    // The order of the tests matters: wasInit may be null unless ok is set, and init runs only
    // when the library is not up yet. A failed start clears ok, so fontApi() answers nullptr for
    // the rest of the run.
    if (l.ok && !l.api.wasInit() && l.api.init() != 0) {
        l.why = std::string("the font library cannot start: ") + SDL_GetError();
        l.ok = false;
    }
    return l;
}

template <class Api>
const Api* answer(const Loaded<Api>& l, std::string* why) {
    // A caller's `why` may be null, and is left untouched on success.
    if (!l.ok && why) *why = l.why;
    return l.ok ? &l.api : nullptr;
}

}  // namespace

namespace {
// Set once anything asked for the picture library, so that quitting never loads it.
std::atomic<bool> picturesAsked{false};

// The picture library with its PNG and JPEG support started: that start-up is not guarded inside
// the library, and pages are decoded on several threads.
const ImageApi* startedImageApi(std::string* why) {
    static std::once_flag once;
    const ImageApi* img = imageApi(why);
    // A separate flag from the one in imageApi(): a second thread waits here until the start-up is
    // over, so it cannot go on to decode before then.
    if (img) std::call_once(once, [img] { img->init(IMG_INIT_PNG | IMG_INIT_JPG); });
    return img;
}
}  // namespace

const ImageApi* imageApi(std::string* why) {
    // Set before the load begins, so quitPictures() on another thread sees it and waits for the
    // load to end.
    picturesAsked.store(true);
    static std::once_flag once;
    static Loaded<ImageApi> loaded;
    std::call_once(once, [] { loaded = loadImage(); });
    return answer(loaded, why);
}

const DeflateApi* deflateApi(std::string* why) {
    static std::once_flag once;
    static Loaded<DeflateApi> loaded;
    std::call_once(once, [] { loaded = loadDeflate(); });
    return answer(loaded, why);
}

void quitPictures() {
    if (!picturesAsked.load()) return;
    if (const ImageApi* img = imageApi()) img->quit();
}

SDL_Surface* loadPicture(const char* file) {
    std::string why;
    if (const ImageApi* img = startedImageApi(&why)) return img->load(file);
    // The reason goes through "%s" because it may itself contain a percent sign.
    SDL_SetError("%s", why.c_str());
    return nullptr;
}

int savePng(SDL_Surface* surface, const char* file) {
    std::string why;
    if (const ImageApi* img = startedImageApi(&why)) return img->savePng(surface, file);
    SDL_SetError("%s", why.c_str());
    return -1;
}

int encodePng(SDL_Surface* surface, std::vector<unsigned char>& out) {
    out.clear();
    std::string why;
    const ImageApi* img = startedImageApi(&why);
    if (!img) {
        SDL_SetError("%s", why.c_str());
        return -1;
    }
    // A stream that only grows the buffer: nothing can be half written to it, so what the
    // library reports is all there is to know.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return -1;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The callbacks below are plain function pointers and cannot capture, so the buffer reaches
    // them through this field.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        const auto end = static_cast<Sint64>(
            static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1)->size());
        // Only the writer's own position (the end) can be asked for.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return end;
        return SDL_SetError("a PNG in memory is written straight through");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        // SDL counts items, not bytes: size 4 and count 10 append 40 bytes, and 10 is returned.
        bytes->insert(bytes->end(), from, from + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* c) {
        SDL_FreeRW(c);
        return 0;
    };
    // The last argument has the library close the stream, which frees `rw` through the callback
    // above, so it is not freed here.
    const int result = img->savePngRw(surface, rw, 1);
    // Bytes written before a failure are thrown away, so a failed call leaves `out` empty.
    if (result != 0) out.clear();
    return result;
}

const MixerApi* mixerApi(std::string* why) {
    static std::once_flag once;
    static Loaded<MixerApi> loaded;
    std::call_once(once, [] { loaded = loadMixer(); });
    return answer(loaded, why);
}

namespace {
// Set once anything asked for the font library, so that quitting never loads it.
std::atomic<bool> fontsAsked{false};
}  // namespace

const FontApi* fontApi(std::string* why) {
    fontsAsked.store(true);
    static std::once_flag once;
    // Never destroyed: a worker may still be loading it while the program ends.
    static Loaded<FontApi>& loaded = *new Loaded<FontApi>;
    // A caller that arrives while loadFontsAhead() is still loading waits here rather than loading
    // a second time.
    std::call_once(once, [] { loaded = loadFonts(); });
    return answer(loaded, why);
}

void loadFontsAhead() {
    // Waited for at exit, so the library is never half loaded when the program ends.
    static std::once_flag once;
    static std::future<void> ahead;
    std::call_once(once, [] { ahead = startWork([] { fontApi(); }); });
}

void quitFonts() {
    if (!fontsAsked.load()) return;
    // fontApi() waits out a load in progress, and wasInit keeps a second call from quitting twice.
    // The table is still handed out afterwards, but fontApi() does not start the library again, so
    // this belongs at the end of the run.
    if (const FontApi* ttf = fontApi())
        if (ttf->wasInit()) ttf->quit();
}

}  // namespace stove
