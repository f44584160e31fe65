/*
 * Starts SDL's video and audio subsystems, the font library and the image loaders on demand, each
 * function being callable again once its part is running.
 */
#include "engine/render/SdlSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"

namespace qb::sdl {

namespace {
// TTF_Quit at exit, so a leak checker sees FreeType's memory returned.
struct TtfGuard {
    bool ok = false;
    TtfGuard() {
        ok = TTF_Init() == 0;
        if (!ok) Log::Error(std::string("Fonts: TTF_Init failed: ") + TTF_GetError());
    }
    ~TtfGuard() {
        if (ok) TTF_Quit();
    }
};
}  // namespace

bool InitVideo(bool headless) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (headless) {
        // Never ask for a display headless; "offscreen" when SDL has it, else "dummy".
        const char* cur = std::getenv("SDL_VIDEODRIVER");
        // The hint is set only when the environment names no driver, so a driver chosen there
        // stays in force.
        if (!cur || !*cur) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen,dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (headless) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
        Log::Warning(std::string("Video: SDL could not start: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool InitTtf() {
    // Built on the first call, even when threads race; a failed start is remembered, so later
    // calls return false without another attempt.
    static TtfGuard guard;
    return guard.ok;
}

void InitImage() {
    static std::once_flag once;
    std::call_once(once, [] {
        int want = IMG_INIT_PNG | IMG_INIT_JPG;
        // IMG_Init returns the loaders it has, so one missing format is enough to warn.
        if ((IMG_Init(want) & want) != want) Log::Warning(std::string("Images: IMG_Init: ") + IMG_GetError());
    });
}

bool InitAudio() {
    if (SDL_WasInit(SDL_INIT_AUDIO)) return true;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace qb::sdl
