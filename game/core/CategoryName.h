// A category key the code names directly; the shipped list does not depend on it.
#pragma once
#include <string>

namespace qb {

class CategoryName {
public:
    static inline const std::string Animal = "Animal";
};

}  // namespace qb
