// Expert file reading and writing.
#include "game/economy/Expert.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonBounds.h"

namespace qb {

namespace {

using ordered_json = nlohmann::ordered_json;

// Turns an expert into JSON text and back, being strict about the document and lenient about its
// members. FromJson checks the bounds, parses, then fills a local Expert through ReadInt and
// ReadString, which leave the default in place when a member is missing or unsuitable. Only a
// failure of the whole text returns false; smaller problems go through Warn into the optional
// list, and reading goes on. The result is moved to the caller at the very end, so a failed read
// never leaves a half-filled expert.
void Warn(std::vector<std::string>* warnings, std::string text) {
    if (warnings) warnings->push_back(std::move(text));
}

// An integer member; anything else (text, fraction, out of range) keeps the default.
void ReadInt(const ordered_json& obj, const char* key, int& field, const std::string& where,
             std::vector<std::string>* warnings) {
    // A missing member is normal and gives no warning; only one that is present but unusable does.
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // kind needs its own range check before the cast. For example, 3000000000 is an integer
        // but exceeds the int maximum 2147483647, so it falls through to the warning. So does 2.0,
        // which is parsed as a float.
        if (it->is_number_unsigned()) {
            auto v = it->get<uint64_t>();
            if (v <= uint64_t(std::numeric_limits<int>::max())) {
                field = int(v);
                return;
            }
        } else {
            auto v = it->get<int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                field = int(v);
                return;
            }
        }
    }
    Warn(warnings, where + "\"" + key + "\" is not a whole number, kept " + std::to_string(field));
}

void ReadString(const ordered_json& obj, const char* key, std::string& field, const std::string& where,
                std::vector<std::string>* warnings) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
        return;
    }
    Warn(warnings, where + "\"" + key + "\" is not a string, kept \"" + field + "\"");
}

}  // namespace

// The pointer leads into the skills vector, so adding or removing skills can invalidate it. When a
// category occurs twice, the later entry is never returned.
Skill* Expert::GetSkill(const std::string& category) {
    for (auto& s : skills)
        if (s.category == category) return &s;
    return nullptr;
}

const Skill* Expert::GetSkill(const std::string& category) const {
    // Casting const away is harmless here because the other overload only searches, and the result
    // becomes const again on return.
    return const_cast<Expert*>(this)->GetSkill(category);
}

std::string Expert::ToJson() const {
    // ordered_json keeps members in insertion order, so the order of these assignments is the
    // order in the file.
    ordered_json j;
    j["name"] = name;
    j["level"] = level;
    j["quality"] = quality;
    j["skills"] = ordered_json::array();
    for (auto& s : skills) {
        ordered_json o;
        o["category"] = s.category;
        o["level"] = s.level;
        o["maxlevel"] = s.maxlevel;
        j["skills"].push_back(std::move(o));
    }
    // Names come from our own data, but a stray byte must not make the save throw.
    return j.dump(4, ' ', false, ordered_json::error_handler_t::replace);
}

bool Expert::FromJson(const std::string& text, Expert& out, std::string* error, std::vector<std::string>* warnings) {
    std::string_view body(text);
    // The mark is cut off before the bounds check and the parse, so neither of them sees it and it
    // does not count towards the size limit.
    if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    if (std::string why = CheckJsonBounds(body, {kMaxFileBytes, 8}); !why.empty()) {
        if (error) *error = why;
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which must be tested
    // before anything else is read from it.
    auto j = ordered_json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    Expert e;
    ReadString(j, "name", e.name, "", warnings);
    ReadInt(j, "level", e.level, "", warnings);
    ReadInt(j, "quality", e.quality, "", warnings);
    if (auto it = j.find("skills"); it != j.end()) {
        if (!it->is_array()) {
            Warn(warnings, "\"skills\" is not a list, no skills read");
        } else {
            int i = 0;
            for (auto& item : *it) {
                // The number counts positions in the file from 0, skipped entries included. If
                // entry 1 is not an object, the next one is still reported as skill 2 although it
                // lands at index 1 of e.skills.
                std::string where = "skill " + std::to_string(i++) + ": ";
                if (!item.is_object()) {
                    Warn(warnings, where + "not an object, skipped");
                    continue;
                }
                Skill s;
                ReadString(item, "category", s.category, where, warnings);
                ReadInt(item, "level", s.level, where, warnings);
                ReadInt(item, "maxlevel", s.maxlevel, where, warnings);
                e.skills.push_back(std::move(s));
            }
        }
    }
    out = std::move(e);
    return true;
}

}  // namespace qb
