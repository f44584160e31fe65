// The grid of the collection scene: one tile per expert, high quality first, three columns.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/economy/Expert.h"

namespace qb {

class ExpertItem;
class GameObject;

class ExpertItemParent : public Behaviour {
public:
    static ExpertItemParent* single;

    std::function<ExpertItem*(GameObject* parent, int index)> itemPrefs;  // builds one tile
    std::vector<ExpertItem*> itemList;                                    // in creation order
    // Called once the grid is built with its row count, so the layout can size the scrolled content.
    std::function<void(int rows)> onBuilt;
    // Back to the scene the collection was entered from (the curtain's remembered scene).
    std::function<void()> loadLastScene;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitItemList();
    void UpdateItem(const std::shared_ptr<Expert>& expert);
    void Back();
};

}  // namespace qb
