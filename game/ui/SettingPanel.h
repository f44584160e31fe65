// The settings panel: sound and music switches, the language list, the privacy page and a
// contact mail that carries the device's details.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

class RectTransform;
class Text;

class SettingPanel : public Behaviour {
public:
    static SettingPanel* single;

    std::string privacy;      // privacy page address (a setting)
    std::string supportMail;  // support address (a setting)
    std::string lang;
    Text* contactText = nullptr;
    RectTransform* ratebtn = nullptr;
    RectTransform* cntcbtn = nullptr;
    RectTransform* langbtn = nullptr;
    RectTransform* soundbtn = nullptr;
    RectTransform* musicbtn = nullptr;

    void ShowPrivacyPolicy();
    void Contact();
    void Close();

    static std::string GetNewLine(int n, const std::string& line);
    // The mail body: room to type, a rule of asterisks, then one line each for the system, the
    // model, the screen, the language, the level and the version.
    std::string MailBody() const;
    // The whole link, or "" when the support address is not a plain mail address.
    std::string MailLink() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace qb
