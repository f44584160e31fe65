// One-time start-up of the SDL libraries the front end uses; safe to call from anywhere, headless too.
#pragma once

namespace qb::sdl {

// The video subsystem. Headless picks a driver that needs no display before SDL starts it.
bool InitVideo(bool headless);
// SDL2_ttf; works without video.
bool InitTtf();
// SDL2_image's PNG and JPEG loaders.
void InitImage();
// The audio subsystem; false when no driver starts.
bool InitAudio();

}  // namespace qb::sdl
