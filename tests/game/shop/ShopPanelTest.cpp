// The shop panel from its real template: the guide's highlights scroll their control into the
// list (the skills are the list's first section, the role items its last), and its entries are
// built in the order and sections of the item table.
#include "game/shop/views/ShopPanel.h"

#include "engine/ui/RectTransform.h"
#include "game/guide/GuideManager.h"
#include "tests/game/ui/UiGameFixture.h"

#include <string>

namespace {

class ShopPanelTest : public UiGameFixture {
protected:
    void TearDown() override {
        GuideManager::ResetForTests();
        UiGameFixture::TearDown();
    }
    void Open() {
        UIMgr::instance().OpenWindows(WindowsType::ShopPanel);
        ASSERT_EQ(TopName(), "ShopPanel");
        Frame();
        Frame();
    }
    // The highlighted rectangle lies wholly inside the list's visible part.
    static void ExpectShown(const engine::RectTransform* rect, const std::string& what) {
        ASSERT_NE(rect, nullptr) << what;
        const engine::Rect r = rect->WorldRect();
        const engine::Rect view =
            At("ShopPanel/List/Viewport").GetComponent<engine::RectTransform>()->WorldRect();
        EXPECT_GE(r.x, view.x - 0.5f) << what;
        EXPECT_GE(r.y, view.y - 0.5f) << what;
        EXPECT_LE(r.x + r.width, view.x + view.width + 0.5f) << what;
        EXPECT_LE(r.y + r.height, view.y + view.height + 0.5f) << what;
    }
};

TEST_F(ShopPanelTest, GuideHighlightsScrollTheirControlIntoTheList) {
    Open();
    GuideManager& guide = GuideManager::instance();
    // The role items are the last section: far below the first screen until scrolled to.
    GameEventTestRaiser::Raise(guide.MarkHighlightRectEvent, std::string_view("PropBtn"));
    Frame();
    ASSERT_NE(guide.highlightRect, nullptr);
    EXPECT_EQ(guide.highlightRect->gameObject().name(), "Item3001");
    ExpectShown(guide.highlightRect, "first role item");

    GameEventTestRaiser::Raise(guide.MarkHighlightRectEvent, std::string_view("Skill1Btn"));
    Frame();
    ASSERT_NE(guide.highlightRect, nullptr);
    EXPECT_EQ(guide.highlightRect->gameObject().name(), "Skill1");
    ExpectShown(guide.highlightRect, "first skill");
}

TEST_F(ShopPanelTest, EntriesFollowTheItemTableInTheirSections) {
    Open();
    const std::pair<const char*, const char*> sections[] = {
        {"ShopPanel/List/Viewport/Content/Houses/Build", "Item1001"},
        {"ShopPanel/List/Viewport/Content/Flash/Electric", "Item2001"},
        {"ShopPanel/List/Viewport/Content/Roles/Enhancement", "Item3001"},
    };
    for (const auto& [path, first] : sections) {
        engine::Transform& content = At(path).transform();
        ASSERT_GT(content.childCount(), 0) << path;
        EXPECT_EQ(content.GetChild(0).gameObject().name(), first) << path;
    }
    EXPECT_EQ(At("ShopPanel/List/Viewport/Content/Houses/Build").transform().childCount(), 4);
    EXPECT_EQ(At("ShopPanel/List/Viewport/Content/Flash/Electric").transform().childCount(), 4);
    // Five items for each of the ten roles that have them.
    EXPECT_EQ(At("ShopPanel/List/Viewport/Content/Roles/Enhancement").transform().childCount(), 50);
}

} // namespace
