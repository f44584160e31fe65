// Price labels: each shows one configured price once, when its screen starts.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class PlayCoins : public Behaviour {
public:
    void Start() override;
};
class RollCoins : public Behaviour {
public:
    void Start() override;
};
class ExpertCoins : public Behaviour {
public:
    void Start() override;
};
class RemoveCoins : public Behaviour {
public:
    void Start() override;
};
class ChangeCoins : public Behaviour {
public:
    void Start() override;
};
class ShopVideoCoins : public Behaviour {
public:
    void Start() override;
};
class AdCoins : public Behaviour {
public:
    void Start() override;
};  // "+20"
class ContinueCoins : public Behaviour {
public:
    void Start() override;
};  // "X 20"

}  // namespace qb
