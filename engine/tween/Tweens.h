// The tween calls game code uses: moves, scales, rotations, fades, colours, fills, paths, punch
// and shake on the engine's types, generic value tweens and sequences.
// Each shortcut tweens from the value found when the tween starts (after its delay) to the one
// given, and belongs to the component it moves: destroying that kills it without callbacks.
#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace qb {

class Object;
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;

// Fast: the shortest way round to the end angle. FastBeyond360: the plain difference, so 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

// ---- RectTransform ----
// World position (canvas / 100, origin at the canvas centre); z is ignored.
TweenHandle TweenMove(RectTransform* rt, Vec3 to, float duration);
// Pivot position in the parent's units.
TweenHandle TweenLocalMove(RectTransform* rt, Vec2 to, float duration);
TweenHandle TweenLocalMoveY(RectTransform* rt, float to, float duration);
TweenHandle TweenAnchorPos(RectTransform* rt, Vec2 to, float duration);
TweenHandle TweenAnchorPosX(RectTransform* rt, float to, float duration);
TweenHandle TweenAnchorPosY(RectTransform* rt, float to, float duration);
TweenHandle TweenScale(RectTransform* rt, float to, float duration);
TweenHandle TweenScale(RectTransform* rt, Vec3 to, float duration);
TweenHandle TweenScaleY(RectTransform* rt, float to, float duration);
// Degrees about the screen axis: world (parents' turns included) or local.
TweenHandle TweenRotate(RectTransform* rt, float z, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle TweenLocalRotate(RectTransform* rt, float z, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle TweenSizeDelta(RectTransform* rt, Vec2 to, float duration);
// Straight segments from where the object is through each point, at an even speed.
TweenHandle TweenPath(RectTransform* rt, std::vector<Vec3> worldPoints, float duration);
TweenHandle TweenLocalPath(RectTransform* rt, std::vector<Vec2> localPoints, float duration);

// Punch: out along `punch` and back, swinging past the start `vibrato` times a second, each swing
// smaller; elasticity 0 never swings past the start, 1 swings as far the other way. Ends at the start.
TweenHandle TweenPunchScale(RectTransform* rt, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle TweenPunchPosition(RectTransform* rt, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
// Shake: `vibrato` random offsets a second up to `strength` (shrinking to nothing with fadeOut),
// each direction turned about half a turn from the last, give or take `randomness` degrees.
// Ends at the start. Draws from the engine's random service, or a fixed seed without one.
TweenHandle TweenShakePosition(RectTransform* rt, float duration, float strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
TweenHandle TweenShakePosition(RectTransform* rt, float duration, Vec2 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
TweenHandle TweenShakeRotation(RectTransform* rt, float duration, float strength = 90, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

// ---- graphics ----
TweenHandle TweenFade(Graphic* g, float alpha, float duration);  // Image, Text: the colour's alpha only
TweenHandle TweenFade(CanvasGroup* g, float alpha, float duration);
TweenHandle TweenColor(Graphic* g, Color to, float duration);
TweenHandle TweenFillAmount(Image* img, float to, float duration);

namespace detail {
TweenHandle MakeTo(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenHandle MakeTo(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
TweenHandle MakeTo(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
TweenHandle MakeTo(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
}  // namespace detail

namespace Tweens {

// Any float, Vec2, Vec3 or Color through a getter and a setter (the type follows `end`).
template <class T>
TweenHandle To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
               T end, float duration) {
    static_assert(
        std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>,
        "Tweens::To tweens float, Vec2, Vec3 or Color");
    return detail::MakeTo(std::move(getter), std::move(setter), end, duration);
}

// An empty sequence, playing from the next frame.
::qb::Sequence Sequence();

int Kill(Object* target, bool complete = false);
int Complete(Object* target);
int Pause(Object* target);
int Play(Object* target);
int KillAll(bool complete = false);
bool IsTweening(Object* target);

}  // namespace Tweens

}  // namespace qb
