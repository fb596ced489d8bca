// The model registry: every model answers every refusal with a number of its own or its
// parent's; a 0 would read on the host as success.
#include <gtest/gtest.h>

#include "tools/fpsim/model_registry.h"

namespace tarq::fpsim {
namespace {

TEST(ModelRegistry, EveryModelNumbersEveryFault) {
    ASSERT_FALSE(models().empty());
    for (const auto& model : models()) {
        for (std::size_t f = 0; f < kFaultCount; ++f)
            EXPECT_NE(model.native(static_cast<Fault>(f)), 0) << model.name << " fault " << f;
        EXPECT_FALSE(model.status.empty()) << model.name;
        EXPECT_EQ(&model, findModel(model.name));
    }
    EXPECT_EQ(findModel("NO SUCH MODEL"), nullptr);
    EXPECT_THROW(model("NO SUCH MODEL"), std::out_of_range);
}

}  // namespace
}  // namespace tarq::fpsim
