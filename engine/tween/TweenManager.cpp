#include "engine/tween/TweenManager.h"
namespace qb {
void TweenManager::Update(double, double) {}
void TweenManager::Clear() {}
}  // namespace qb
