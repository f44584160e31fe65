// The SDL front end: the window and its loop, the off-screen renderer for headless screenshots, and sound.
#include <SDL.h>

#include <iostream>

#include "app/App.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace qb {

// Events come in through Handle, and frames go out through RenderWindow, which hangs on the
// engine's onRender hook. The context owns this object through ctx.frontEnd while ctx points back
// without owning, so the context has to outlive it.
struct FrontEnd {
    AppContext* ctx = nullptr;
    bool window = false;
    std::unique_ptr<Renderer> screen;     // the window's renderer
    std::unique_ptr<Renderer> offscreen;  // made on the first headless screenshot
    std::string windowError;
    // True while RunWindow polls SDL's event queue itself; RenderWindow then leaves the queue
    // alone.
    bool inWindowLoop = false;
    // The state last sent to the engine. Focus and Pause compare against it, so two SDL events
    // that mean the same change reach the game once.
    bool focused = true, paused = false;
    SDL_Cursor* handCursor = nullptr;  // over whatever a tap would reach
    bool handShown = false;

    // The context goes down engine first, then this; sound has to close before SDL itself does.
    ~FrontEnd() {
        // The renderers, the sound and the cursor are released while SDL is still up, because
        // SDL_Quit shuts the subsystems down under whatever is left.
        screen.reset();
        offscreen.reset();
        if (ctx) ctx->audio.reset();
        if (handCursor) SDL_FreeCursor(handCursor);
        SDL_Quit();
    }

    Engine& engine() { return *ctx->engine; }

    void Focus(bool on) {
        if (focused == on) return;
        focused = on;
        engine().SendApplicationFocus(on);
    }
    void Pause(bool on) {
        if (paused == on) return;
        paused = on;
        engine().SendApplicationPause(on);
    }
    void Resize(int w, int h) {
        // A zero size, as Handle passes when there is no renderer, keeps the last good size.
        // Engine and device are written together so that both report the same screen.
        if (w <= 0 || h <= 0) return;
        engine().SetScreenSize(w, h);
        ctx->platform->device.screenWidth = w;
        ctx->platform->device.screenHeight = h;
    }

    // The pointer turns into a hand over anything that answers a tap, as links do on a desktop.
    void UpdateCursor(float x, float y) {
        bool tappable = engine().events().HandlerAt(engine(), {x, y}) != nullptr;
        if (tappable == handShown) return;
        // Made on the first need and kept. If SDL cannot make it, the arrow branch below is taken
        // instead.
        if (!handCursor) handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        SDL_Cursor* arrow = SDL_GetDefaultCursor();
        if (tappable && handCursor) SDL_SetCursor(handCursor);
        else if (arrow) SDL_SetCursor(arrow);
        handShown = tappable;
    }

    static KeyCode KeyOf(SDL_Keycode k) {
        switch (k) {
            // Escape, Backspace and Android's back button all arrive as Escape, and the listed
            // keypad keys as their main-keyboard twins. An unlisted key yields Other, which Handle
            // queues as well.
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_AC_BACK: return KeyCode::Escape;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: return KeyCode::Return;
            case SDLK_SPACE: return KeyCode::Space;
            case SDLK_1:
            case SDLK_KP_1: return KeyCode::Digit1;
            case SDLK_2:
            case SDLK_KP_2: return KeyCode::Digit2;
            case SDLK_3:
            case SDLK_KP_3: return KeyCode::Digit3;
            case SDLK_4:
            case SDLK_KP_4: return KeyCode::Digit4;
            default: return KeyCode::Other;
        }
    }

    // withInput: the player's own loop. While a script drives the game only the window itself
    // (closing, resizing) is honoured, so the script's run stays its own.
    void Handle(const SDL_Event& ev, bool withInput) {
        Input& in = engine().input();
        switch (ev.type) {
            case SDL_QUIT: ctx->platform->Quit(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (withInput && ev.button.button == SDL_BUTTON_LEFT)
                    in.QueuePointer(Input::PointerAction::Down, {float(ev.button.x), float(ev.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (withInput && ev.button.button == SDL_BUTTON_LEFT)
                    in.QueuePointer(Input::PointerAction::Up, {float(ev.button.x), float(ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                // A finger only moves while it touches.
                if (withInput && (ev.motion.state & SDL_BUTTON_LMASK))
                    in.QueuePointer(Input::PointerAction::Move, {float(ev.motion.x), float(ev.motion.y)});
                if (withInput) UpdateCursor(float(ev.motion.x), float(ev.motion.y));
                break;
            case SDL_KEYDOWN:
                if (withInput && !ev.key.repeat) in.QueueKey(KeyOf(ev.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = 0, h = 0;
                        // Asks the renderer rather than the event, since output pixels can differ
                        // from window units on high-density displays. This runs under a script
                        // too, so the layout keeps following the window.
                        if (screen) screen->OutputSize(w, h);
                        Resize(w, h);
                        break;
                    }
                    case SDL_WINDOWEVENT_CLOSE: ctx->platform->Quit(); break;
                    default:
                        if (!withInput) break;
                        // As a phone does: focus goes before the pause, and comes back after it.
                        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                            Focus(false);
                            Pause(true);
                        } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                            Pause(false);
                            Focus(true);
                        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                            Focus(false);
                        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                            // Coming back from minimised can bring both RESTORED and FOCUS_GAINED.
                            // Whichever arrives first resumes and then focuses, and the other
                            // finds the flags already set and sends nothing.
                            Pause(false);
                            Focus(true);
                        }
                }
                break;
            default: break;
        }
    }

    void RenderWindow() {
        if (!screen) return;
        // Under a script the queue is emptied here, since a window whose events go unread looks
        // hung to the system. Inside RunWindow this must not poll: a tap picked up here would be
        // handled with withInput false and be lost.
        if (!inWindowLoop) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) Handle(ev, false);
        }
        screen->DrawFrame(engine());
        screen->Present();
    }

    bool Screenshot(const std::string& file, std::string& error) {
        Engine& e = engine();
        if (screen) {
            // Draws afresh, and saves before Present, because SDL does not promise the back
            // buffer's contents once it has been presented.
            screen->DrawFrame(e);
            bool ok = screen->SavePNG(file, error);
            screen->Present();
            return ok;
        }
        int w = e.screenWidth(), h = e.screenHeight();
        // One off-screen renderer is kept for later shots and brought to the engine's current size
        // each time, so the size may change between two of them.
        if (!offscreen) {
            offscreen = Renderer::CreateOffscreen(w, h, &error);
            if (!offscreen) return false;
        } else if (!offscreen->ResizeOffscreen(w, h)) {
            error = "cannot make an off-screen surface";
            return false;
        }
        offscreen->DrawFrame(e);
        return offscreen->SavePNG(file, error);
    }
};

// The context's engine, assets and platform must exist already. A window that fails to open is
// only logged here: no render hook is set, screenshots go off-screen, and RunWindow later returns
// 2.
void InstallFrontEnd(AppContext& ctx, bool window) {
    auto fe = std::make_shared<FrontEnd>();
    fe->ctx = &ctx;
    fe->window = window;
    ctx.audio = std::make_unique<AudioSystem>(ctx.assets.get(), window);
    ctx.engine->SetAudio(ctx.audio.get());
    if (window) {
        int w = ctx.options.screenW > 0 ? ctx.options.screenW : 540;
        int h = ctx.options.screenH > 0 ? ctx.options.screenH : 960;
        fe->screen = Renderer::CreateWindowed("Quizbox", w, h, &fe->windowError);
        if (fe->screen) {
            int ow = 0, oh = 0;
            fe->screen->OutputSize(ow, oh);
            fe->Resize(ow, oh);
            FrontEnd* raw = fe.get();
            ctx.engine->onRender = [raw] { raw->RenderWindow(); };
        } else {
            Log::Error("Window: cannot open one: " + fe->windowError);
        }
    }
    // The hooks hold a plain pointer. Moving the shared pointer into the context does not move the
    // object, so the pointer stays good as long as ctx.frontEnd keeps it.
    FrontEnd* raw = fe.get();
    ctx.screenshot = [raw](const std::string& file, std::string& error) { return raw->Screenshot(file, error); };
    ctx.frontEnd = std::move(fe);
}

int RunWindow(AppContext& ctx) {
    FrontEnd* fe = ctx.frontEnd.get();
    if (!fe || !fe->screen) {
        std::cerr << "quizbox: cannot open a window" << (fe && !fe->windowError.empty() ? ": " + fe->windowError : "")
                  << "\n";
        return 2;
    }
    fe->inWindowLoop = true;
    while (!ctx.platform->quitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) fe->Handle(ev, true);
        // An event just handled may have asked to quit; leaving here avoids stepping one more
        // frame.
        if (ctx.platform->quitRequested()) break;
        ctx.StepFrame();  // paces to 60 a second; the engine's render hook draws and presents
    }
    fe->inWindowLoop = false;
    ctx.Shutdown();
    return 0;
}

}  // namespace qb
