// The parts of the ad client contract every client shares: its host and the hand-over of SDK
// callbacks to the main thread.
#include "game/ads/IConfigUtilityClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Dispatcher.h"

namespace qb {

void IConfigUtilityClient::SetHost(Behaviour* host) {
    host_ = host;
    if (auto* engine = Engine::Current()) dispatcher_ = engine->services().dispatcher;
}

void IConfigUtilityClient::PostToMainThread(std::function<void()> fn) const {
    if (!fn) return;
    if (dispatcher_) {
        dispatcher_->Enqueue(std::move(fn));
        return;
    }
    Log::Warning("Ad client: no main-thread dispatcher, an ad callback was dropped");
}

}  // namespace qb
