// GlobalParamsMgr: named values reach the localization service's texts.
#include "game/core/GlobalParamsMgr.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace {

// Follows one value from the manager component to a finished text: the table holds a term with a
// {rank} slot, SetValue fills it, and Translate returns the text with 17 in place. The
// localization state is global, so the test resets it at both ends.
TEST(GlobalParamsMgrTest, SetValueFeedsTheNamedParameterOfLocalizedTexts) {
    engine::Localization::Reset();
    auto parsed = engine::TermTable::Parse("Key,English\nrankText,Rank {rank}\n");
    ASSERT_TRUE(parsed);
    engine::Localization::SetTable(std::move(*parsed.table));

    engine::GameObject& go = engine::GameObject::Create("Params");
    auto& mgr = go.AddComponent<GlobalParamsMgr>();
    EXPECT_EQ(GlobalParamsMgr::instacne.Get(), &mgr);
    const uint64_t before = engine::Localization::Revision();
    mgr.SetValue(ParamsType::rank, "17");
    EXPECT_GT(engine::Localization::Revision(), before) << "texts using it must refresh";
    EXPECT_EQ(mgr.GetValue(ParamsType::rank), "17");
    EXPECT_EQ(engine::Localization::GetParameter("rank"), "17");
    EXPECT_EQ(engine::Localization::Translate("rankText"), "Rank 17");
    // A parameter that was not set reads as an empty text.
    EXPECT_EQ(mgr.GetValue(ParamsType::ItemPrice), "");

    // This destroys the component, so the mgr reference must not be used from here on.
    engine::SceneManager::Shutdown();
    EXPECT_EQ(GlobalParamsMgr::instacne.Get(), nullptr) << "a destroyed manager never dangles";
    engine::Localization::Reset();
}

} // namespace
