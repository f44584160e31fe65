// Names of stored keys that several screens share.
#pragma once
#include <string>

namespace qb {

class PlayerKeyManager {
public:
    static inline const std::string sound = "Sound";
    static inline const std::string music = "Music";
    static inline const std::string coin = "Total Coin";
    static inline const std::string date = "Date";
    static inline const std::string signdays = "Sign Days";
    static inline const std::string LANGUAGE = "Language";
};

}  // namespace qb
