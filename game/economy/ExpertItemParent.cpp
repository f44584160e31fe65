// The collection grid.
#include "game/economy/ExpertItemParent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertManager.h"
#include "game/ui/AudioManager.h"

namespace qb {

// Builds the grid of expert tiles at Start and later refreshes single tiles. InitItemList goes
// through the names the manager lists per quality, best first, has itemPrefs build a tile for each
// loaded expert and lets the tile's Init draw it. UpdateItem is the way back in: after an upgrade
// or conversion the card panel passes its expert here.
ExpertItemParent* ExpertItemParent::single = nullptr;

void ExpertItemParent::Awake() { single = this; }

void ExpertItemParent::OnDestroy() {
    if (single == this) single = nullptr;
}

void ExpertItemParent::Start() { InitItemList(); }

void ExpertItemParent::InitItemList() {
    Log::Info("Init ItemList");
    if (!itemPrefs) return;
    for (int q : {Quality::high, Quality::mid, Quality::low}) {
        auto list = ExpertManager::ExpertList_quality_name.find(q);
        if (list == ExpertManager::ExpertList_quality_name.end()) continue;
        for (const std::string& name : list->second) {
            auto e = ExpertManager::Find(name);
            if (!e) {
                Log::Warning("Collection: " + name + " is listed but not loaded");
                continue;
            }
            // The index counts tiles built so far, not names read, so a skipped name leaves no
            // hole in the grid.
            const int i = int(itemList.size());
            ExpertItem* item = itemPrefs(gameObject(), i);
            if (!item) continue;
            // Three columns, filled row by row: tile 0 sits at (-320, -380), tile 1 at (0, -380)
            // and tile 3 at (-320, -760).
            item->transform()->SetLocalPosition({float(i % 3 - 1) * 320.f, -380.f * float(i / 3) - 380.f});
            itemList.push_back(item);
            item->Init(e);
        }
    }
    // Reports the number of rows, rounded up: 7 tiles give (7 + 2) / 3 = 3.
    if (onBuilt) onBuilt(int(itemList.size() + 2) / 3);
}

void ExpertItemParent::UpdateItem(const std::shared_ptr<Expert>& expert) {
    if (!expert) return;
    for (ExpertItem* item : itemList) {
        // Matched by name rather than by pointer, so a different object for the same expert still
        // finds its tile, and Init then makes the tile use it.
        if (item && item->expert && item->expert->name == expert->name) {
            item->Init(expert);
            return;
        }
    }
}

void ExpertItemParent::Back() {
    if (loadLastScene) loadLastScene();
    if (AudioManager::single) AudioManager::single->PlayClick();
}

}  // namespace qb
