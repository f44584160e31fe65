// The consent flow at start: updates the consent information, shows the consent form when it is
// required, reports each outcome, and lets the ads load once the answer allows them. Kept across
// scene loads; later copies remove themselves.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace qb {

class ConsentManager : public Behaviour {
public:
    static ConsentManager* single;

    // Consent is obtained or not required. True when no consent service was installed.
    static bool CanRequestAds();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void GatherConsent(std::function<void(const std::string&)> onComplete,
                       std::function<void(const std::string&)> onError);
    void ShowPrivacyOptionsForm(std::function<void(const std::string&)> onComplete);

    void consentComplete(const std::string& message);
    void consentError(const std::string& message);
    static void reportFlurry(const std::string& flag);

private:
    // Tells the ad stack what the answer now allows.
    static void ConsentChanged();
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qb
