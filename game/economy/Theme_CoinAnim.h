// One flying reward icon: bursts out from the screen centre, then flies up into its counter.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/ui/Sprite.h"

namespace qb {

class GameObject;
class Image;
class Random;
class RectTransform;

class Theme_CoinAnim : public Behaviour {
public:
    std::vector<SpritePtr> coinImgs;  // spin frames
    Ref<RectTransform> target;        // where it lands; the counter sets it to its endPoint
    GameObject* effect = nullptr;     // the landing flash, a child kept inactive until the landing
    float delay = 1;                  // seconds of the collection flight

    // Rows of (x-min, x-max, y-min, y-max) factors: upper right, upper left, lower left, lower right.
    static constexpr int rangeCon[16] = {0, 1, 0, 1, -1, 0, 0, 1, -1, 0, -1, 0, 0, 1, -1, 0};
    // Burst radius in world units (x); shared by every icon.
    static Vec2 range;
    // Index in rangeCon of the next burst's row; shared by every icon of every counter, so
    // successive icons take the four quarters in turn across rewards.
    static int quadrant;

    void Scatter();
    void CollecteParabola(float delta);

    // The burst point of the next icon (and the quarter counter advanced past it).
    static Vec2 NextBurstPoint(Random& random);
    // The 27 points of the collection flight from `from` up into `to`: a parabola that ends `delta`
    // below the target, then seven points straight up; the last point is the target.
    static std::vector<Vec3> ParabolaPath(Vec3 from, Vec3 to, float delta);

private:
    Routine Spin();
    void Land();
    Image* image() const;
};

// Builds one flying icon (with its Theme_CoinAnim) under `parent`; the counters' icon templates.
using IconPrefab = std::function<Theme_CoinAnim*(GameObject* parent)>;

// Makes `count` icons under `parent` at the world point `from`, aimed at `target`, the i-th with a
// flight of 0.8 + 0.1 i seconds. A template that builds nothing is logged (as `who`) and skipped.
std::vector<Theme_CoinAnim*> SpawnRewardIcons(const IconPrefab& prefab, GameObject* parent, RectTransform* target,
                                              Vec3 from, int count, const std::string& who);

}  // namespace qb
