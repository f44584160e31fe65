// Every game test sees the interface texts and languages of the packed data, as the game does.
#include <gtest/gtest.h>

#include "game/core/multiLangConst.h"

namespace {

class PackedTexts : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(qb::multiLangConst::LoadFromFolder(QB_TEST_DATA_DIR, &error)) << error;
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PackedTexts);

}  // namespace
