// Layout groups and content-size fitters as the screens use them: scroll lists of entries
// that lay themselves out (and reflow while an entry animates its height), rows that share
// their width, grids of cells, lists built from templates; and the dirty flags that leave an
// unchanged layout alone.
#include "UiTestUtil.h"
#include "engine/base/Paths.h"
#include "engine/scene/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "engine/ui/UiTweens.h"

#include <vector>

namespace engine::uitest {
namespace {

// Builds small interface trees in code or from a template, lets them lay out, and compares world
// rectangles with sums worked out by hand. MakeScrollList sets up the view, viewport and content
// and has to run before AddEntry, which puts rows under that content. Layout happens either as
// part of a Frame or through a direct LayoutRebuilder::Run. World y grows upward from the canvas
// centre, so a top edge is y + height and later rows have smaller y.
class LayoutTest : public UiFixture {
protected:
    void TearDown() override {
        // Tweens are global, so any still running are ended before the fixture takes its objects
        // down.
        Tweens::KillAll();
        UiFixture::TearDown();
    }

    // A scroll view of 600 x 800 with a viewport mask and content anchored at the top,
    // stretched across, laid out by a vertical group and sized by a fitter.
    void MakeScrollList(float spacing = 10.0f) {
        GameObject& view = Rect("List", {0, 0}, {600, 800});
        GameObject& viewport = Rect("Viewport", {0, 0}, {0, 0}, &view);
        // Its own size is zero; stretching makes it fill the 600 x 800 view.
        viewport.GetComponent<RectTransform>()->Stretch();
        viewport.AddComponent<RectMask2D>();
        content = &GameObject::Create("Content", &viewport);
        auto& rt = content->AddComponent<RectTransform>();
        // Anchored along the top edge with the pivot at the top, so growing content keeps its top
        // in place and extends downward.
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        // Relative to the stretched anchors: zero means exactly as wide as the viewport.
        rt.sizeDelta = {0, 0};
        rt.SetAnchoredPosition({0, 0});
        group = &content->AddComponent<VerticalLayoutGroup>();
        // The order is left, right, top, bottom, so rows begin 20 in from the left and 30 below
        // the top.
        group->padding = {20, 20, 30, 30};
        group->spacing = spacing;
        // The group sets row widths, so the 50 that AddEntry asks for becomes 600 - 40 = 560.
        // Heights stay with the rows, which the tests depend on when they change sizeDelta.y.
        group->childControlWidth = true;
        group->childControlHeight = false;
        group->childForceExpandHeight = false;
        auto& fit = content->AddComponent<ContentSizeFitter>();
        // Turns the height the group asks for, rows plus gaps plus padding, into the content's
        // actual height, which decides how far the view scrolls.
        fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = Handle<RectTransform>(&rt);
        scroll->viewport = Handle<RectTransform>(viewport.GetComponent<RectTransform>());
        scroll->horizontal = false;
    }
    RectTransform& AddEntry(float height) {
        GameObject& e =
            Box("Entry" + std::to_string(entries.size()), {0, 0}, {50, height}, content);
        // Kept in order of creation, which stops matching the order on screen once rows are
        // rearranged. A destroyed row's pointer stays in the list and must not be read afterwards.
        entries.push_back(e.GetComponent<RectTransform>());
        return *entries.back();
    }
    // The type is written as engine::Rect because the fixture has a Rect function that hides the
    // plain name.
    static engine::Rect WorldOf(const RectTransform& r) { return r.WorldRect(); }
    float ContentHeight() const { return content->GetComponent<RectTransform>()->size().y; }

    GameObject* content = nullptr;
    VerticalLayoutGroup* group = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<RectTransform*> entries;
};

TEST_F(LayoutTest, ScrollListStacksEntriesUnderPaddingAndSizesItsContent) {
    MakeScrollList();
    AddEntry(100);
    AddEntry(150);
    AddEntry(80);
    Frame();
    LayoutRebuilder::Run();
    // The viewport's top edge is at y = 400 (canvas centre 0); padding top 30.
    const float top = 400.0f - 30.0f;
    float expectTop = top;
    const float heights[] = {100, 150, 80};
    // Walks down the list: tops at 370, then 370 - 100 - 10 = 260, then 260 - 150 - 10 = 100.
    for (int i = 0; i < 3; ++i) {
        const engine::Rect r = WorldOf(*entries[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(r.y + r.height, expectTop) << "entry " << i << " top";
        EXPECT_FLOAT_EQ(r.height, heights[i]) << "its own height is kept";
        EXPECT_FLOAT_EQ(r.x, -300.0f + 20.0f) << "left padding";
        EXPECT_FLOAT_EQ(r.width, 600.0f - 40.0f) << "width controlled: viewport minus padding";
        expectTop -= heights[i] + 10.0f;
    }
    // Adds up to 410: three rows, two gaps, and padding above and below.
    EXPECT_FLOAT_EQ(ContentHeight(), 30 + 100 + 10 + 150 + 10 + 80 + 30);
}

// A list entry whose height is tweened (an achievement row opening its details): every frame
// of the tween, the rows below follow it, the content grows with it and the scroll view
// measures the new content.
TEST_F(LayoutTest, ListReflowsEveryFrameWhileAnEntryTweensItsHeight) {
    MakeScrollList();
    for (int i = 0; i < 8; ++i) {
        AddEntry(120);
    }
    Frames(2);
    RectTransform& opening = *entries[2];
    // The tween drives both components, so the current x is passed along to leave the width as it
    // is.
    UiTweens::SizeDelta(opening, {opening.sizeDelta.x, 420}, 0.5f).SetEase(Ease::Linear);
    float lastHeight = 120.0f;
    bool grew = false;
    // Forty frames have to outlast the half-second tween, as the check for 420 after the loop
    // needs it finished.
    for (int f = 0; f < 40; ++f) {
        Frame();
        LayoutRebuilder::Run();
        const float h = WorldOf(opening).height;
        EXPECT_GE(h, lastHeight) << "frame " << f;
        // Compared before lastHeight is updated. The check above allows equal heights, so this one
        // shows that the row really moved.
        grew = grew || h > lastHeight;
        lastHeight = h;
        // Rows stay 10 apart with no overlap, whatever the opening row's height is now.
        for (size_t i = 1; i < entries.size(); ++i) {
            // The bottom of the upper row is its y, and the top of the lower row is y + height;
            // their difference is the gap.
            const engine::Rect above = WorldOf(*entries[i - 1]);
            const engine::Rect below = WorldOf(*entries[i]);
            ASSERT_NEAR(above.y - (below.y + below.height), 10.0f, 1e-3f)
                << "frame " << f << " gap above entry " << i;
        }
        // Padding 60, seven rows of 120, the opening row and seven gaps. At its full 420 that is
        // 1390, taller than the 800 viewport, so there is something to scroll.
        EXPECT_FLOAT_EQ(ContentHeight(), 60 + 7 * 120 + h + 7 * 10) << "frame " << f;
    }
    EXPECT_TRUE(grew);
    EXPECT_FLOAT_EQ(lastHeight, 420.0f);
    // The scroll view sees the taller content: dragged to the bottom it reaches the last row.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Position 0 is the bottom of the scroll range.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    const engine::Rect last = WorldOf(*entries.back());
    EXPECT_NEAR(last.y, -400.0f + 30.0f, 0.01f) << "bottom padding under the last row";
}

TEST_F(LayoutTest, UnchangedLayoutIsNotLaidOutAgainButEveryInputChangeIs) {
    MakeScrollList();
    RectTransform& a = AddEntry(100);
    AddEntry(100);
    RectTransform& c = AddEntry(100);
    // Lets the first layouts settle, so the count read next is a stable base.
    Frames(3);
    int before = LayoutRebuilder::rebuildCount();
    Frames(10);
    LayoutRebuilder::Run();
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), before) << "nothing changed, nothing laid out";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other and their order matters: row c is switched off before it is
    // switched on, and the destroyed row is the one added two steps earlier. The checks after the
    // loop rely on the state left by the whole series.
    const Change changes[] = {
        {"a row's own height", [&] { a.sizeDelta.y = 140; }},
        {"a row deactivated", [&] { c.gameObject().SetActive(false); }},
        {"a row activated", [&] { c.gameObject().SetActive(true); }},
        {"a row added", [&] { AddEntry(60); }},
        {"rows reordered", [&] { a.transform().SetAsLastSibling(); }},
        {"a row destroyed", [&] { Destroy(entries.back()->gameObject()); }},
        {"the group's spacing", [&] { group->spacing = 4; }},
        {"a row ignoring layout",
         [&] { a.gameObject().AddComponent<LayoutElement>().ignoreLayout = true; }},
        {"the list's width", [&] { scroll->GetComponent<RectTransform>()->sizeDelta.x = 500; }},
    };
    for (const Change& change : changes) {
        // Read before the change is applied, so that a rebuild it causes at once is counted too.
        before = LayoutRebuilder::rebuildCount();
        // Only fields or the hierarchy are changed, with no request to rebuild; the layout has to
        // notice by itself.
        change.apply();
        Frame();
        EXPECT_GT(LayoutRebuilder::rebuildCount(), before) << change.what;
        // A destroyed row leaves the hierarchy at the end of its frame: one more look then.
        Frame();
        // A new base after two frames: three more without a change must add no rebuild.
        before = LayoutRebuilder::rebuildCount();
        Frames(3);
        EXPECT_EQ(LayoutRebuilder::rebuildCount(), before) << "settled after " << change.what;
    }
    // The last state: spacing 4, row a ignored, row c back, the added row destroyed.
    const engine::Rect first = WorldOf(*entries[1]);
    const engine::Rect second = WorldOf(c);
    EXPECT_FLOAT_EQ(first.y - (second.y + second.height), 4.0f);
    EXPECT_FLOAT_EQ(first.width, 500.0f - 40.0f);
}

// Rows that share their width: fixed, preferred and flexible parts, with padding, spacing and
// alignment of children that keep their own size.
TEST_F(LayoutTest, HorizontalRowDistributesWidthByMinPreferredAndFlexibleSizes) {
    struct Case {
        const char* name;
        float rowWidth;
        float prefs[3];
        float flex[3];
        float expect[3];
    };
    // Padding 10 + 10 and two gaps of 20: 640 of a 700 row is shared among the children.
    const Case cases[] = {
        {"exact preferred", 700, {200, 200, 240}, {0, 0, 0}, {200, 200, 240}},
        {"surplus to the flexible one", 700, {100, 100, 100}, {0, 1, 0}, {100, 440, 100}},
        {"surplus shared by weight", 700, {100, 100, 100}, {1, 0, 3}, {185, 100, 355}},
        {"too narrow: between min (0) and preferred",
         340,
         {200, 200, 200},
         {0, 0, 0},
         {280.0f / 3, 280.0f / 3, 280.0f / 3}},
    };
    // In the weighted case the three preferred widths use 300 of 640, and the surplus of 340 is
    // split 1 to 3: 85 and 255, giving 185, 100 and 355. In the narrow case only 340 - 20 - 40 =
    // 280 is left for a wish of 600, so three equal wishes get a third each.
    for (const Case& c : cases) {
        // Shutdown removes the fixture's canvas as well, so both canvas pointers are replaced
        // before Rect and Box are used again.
        SceneManager::Shutdown();
        canvasObject = &GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        GameObject& row = Rect("Row", {0, 0}, {c.rowWidth, 100});
        auto& h = row.AddComponent<HorizontalLayoutGroup>();
        h.padding = {10, 10, 0, 0};
        h.spacing = 20;
        h.childControlWidth = true;
        // With forced expansion off, only the flexible weights decide who gets the surplus.
        h.childForceExpandWidth = false;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 3; ++i) {
            GameObject& k = Box("K" + std::to_string(i), {0, 0}, {10, 10}, &row);
            auto& e = k.AddComponent<LayoutElement>();
            e.preferredWidth = c.prefs[i];
            e.flexibleWidth = c.flex[i];
            kids.push_back(k.GetComponent<RectTransform>());
        }
        LayoutRebuilder::Run();
        // The left inner edge: for a row of 700 that is -350 + 10 = -340. Each child then moves it
        // on by its width plus the gap of 20.
        float x = -c.rowWidth / 2 + 10;
        for (int i = 0; i < 3; ++i) {
            const engine::Rect r = kids[static_cast<size_t>(i)]->WorldRect();
            EXPECT_NEAR(r.width, c.expect[i], 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(r.x, x, 0.01f) << c.name << " child " << i;
            x += c.expect[i] + 20;
        }
    }
}

TEST_F(LayoutTest, ChildAlignmentPlacesABlockOfOwnSizedChildren) {
    GameObject& row = Rect("Row", {0, 0}, {600, 200});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    // Without forced expansion the children stay together as one block, 100 + 10 + 100 = 210 wide,
    // which the alignment then moves as a whole.
    h.childForceExpandWidth = false;
    h.childForceExpandHeight = false;
    h.spacing = 10;
    GameObject& a = Box("A", {0, 0}, {100, 50}, &row);
    GameObject& b = Box("B", {0, 0}, {100, 80}, &row);
    const struct {
        TextAnchor anchor;
        float left; // of the block
        float aTop; // of child A
    } cases[] = {
        {TextAnchor::UpperLeft, -300, 100},
        {TextAnchor::MiddleCenter, -105, 25},
        {TextAnchor::LowerRight, 300 - 210, -50},
    };
    // The row spans -300 to 300 across and -100 to 100 upward. Centred, the block starts at -105
    // and A, 50 high, has its top at 25. At the lower right it starts at 300 - 210 = 90 and A's
    // top is -100 + 50 = -50. Each child is aligned vertically by its own height, so B's 80 does
    // not affect A.
    for (const auto& c : cases) {
        h.childAlignment = c.anchor;
        LayoutRebuilder::Run();
        const engine::Rect ra = a.GetComponent<RectTransform>()->WorldRect();
        const engine::Rect rb = b.GetComponent<RectTransform>()->WorldRect();
        EXPECT_FLOAT_EQ(ra.x, c.left) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(rb.x, c.left + 110) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(ra.y + ra.height, c.aTop) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(ra.width, 100) << "own size kept";
    }
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCornerAndGrowsItsContent) {
    GameObject& grid = Rect("Grid", {0, 0}, {640, 0});
    auto& rt = *grid.GetComponent<RectTransform>();
    // With the pivot on the top edge at y = 500, the height the fitter sets extends downward and
    // the expected tops stay fixed.
    rt.pivot = {0.5f, 1.0f};
    rt.SetAnchoredPosition({0, 500});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {200, 100};
    g.spacing = {20, 10};
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    grid.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        // The 1 x 1 size is a placeholder that the grid replaces with its cell size.
        cells.push_back(
            Box("C" + std::to_string(i), {0, 0}, {1, 1}, &grid).GetComponent<RectTransform>());
    }
    LayoutRebuilder::Run();
    // Seven cells in three columns need three rows, the last holding a single cell.
    EXPECT_FLOAT_EQ(rt.size().y, 3 * 100 + 2 * 10) << "three rows";
    const struct {
        GridLayoutGroup::Corner corner;
        int cell;
        float x, top;
    } cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, 0, -320, 500},
        {GridLayoutGroup::Corner::UpperLeft, 4, -320 + 220, 500 - 110},
        {GridLayoutGroup::Corner::UpperLeft, 6, -320, 500 - 220},
        {GridLayoutGroup::Corner::UpperRight, 0, -320 + 440, 500},
        {GridLayoutGroup::Corner::LowerLeft, 0, -320, 500 - 220},
    };
    // Columns are 220 apart and rows 110. Cell 4 is in column 1 of row 1, so its left is -320 +
    // 220 and its top 500 - 110. From the right, cell 0 takes the last column, at -320 + 440; from
    // below, it takes the bottom row.
    for (const auto& c : cases) {
        g.startCorner = c.corner;
        LayoutRebuilder::Run();
        const engine::Rect r = cells[static_cast<size_t>(c.cell)]->WorldRect();
        EXPECT_FLOAT_EQ(r.x, c.x) << "corner " << static_cast<int>(c.corner) << " cell " << c.cell;
        EXPECT_FLOAT_EQ(r.y + r.height, c.top)
            << "corner " << static_cast<int>(c.corner) << " cell " << c.cell;
        EXPECT_FLOAT_EQ(r.width, 200);
        EXPECT_FLOAT_EQ(r.height, 100);
    }
    // Flexible: as many columns as fit the width (640 - 0 padding: 2 of 200 + 20 fit... 3).
    g.startCorner = GridLayoutGroup::Corner::UpperLeft;
    g.constraint = GridLayoutGroup::Constraint::Flexible;
    // Two columns need 200 + 20 + 200 = 420 and three need 640, so 430 holds two. Seven cells then
    // make four rows, 430 high.
    rt.sizeDelta.x = 430;
    LayoutRebuilder::Run();
    EXPECT_FLOAT_EQ(cells[1]->WorldRect().x, -215 + 220) << "two columns fit 430";
    EXPECT_FLOAT_EQ(cells[2]->WorldRect().x, -215) << "the third cell starts row two";
    EXPECT_FLOAT_EQ(rt.size().y, 4 * 100 + 3 * 10);
}

// Entries with layouts of their own: a vertical list controlling its rows' heights from their
// horizontal groups (the tallest part decides), and a row whose own fitter sizes it from its
// text, in a list that keeps its rows' own heights.
TEST_F(LayoutTest, NestedLayoutsSettleInOnePass) {
    MakeScrollList(0);
    // Row heights now come from the layout, so the 10 given to each row below is replaced by what
    // its own group asks for.
    group->childControlHeight = true;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject& row = Rect("Row" + std::to_string(i), {0, 0}, {10, 10}, content);
        auto& h = row.AddComponent<HorizontalLayoutGroup>();
        h.childControlHeight = true;
        h.childForceExpandHeight = false;
        h.childControlWidth = true;
        h.childForceExpandWidth = false;
        GameObject& icon = Box("Icon", {0, 0}, {10, 10}, &row);
        auto& ie = icon.AddComponent<LayoutElement>();
        ie.preferredWidth = 100;
        // Icons are 100, 150 and 200 high beside a label of 120, so the label decides the first
        // row and the icon the other two.
        ie.preferredHeight = 100 + 50.0f * static_cast<float>(i);
        GameObject& label = Box("Label", {0, 0}, {10, 10}, &row);
        auto& le = label.AddComponent<LayoutElement>();
        le.preferredHeight = 120;
        // The only flexible part of the row, so it takes all the width left beside the icon.
        le.flexibleWidth = 1;
        rows.push_back(row.GetComponent<RectTransform>());
    }
    LayoutRebuilder::Run();
    EXPECT_FLOAT_EQ(rows[0]->size().y, 120) << "the label is taller than the icon";
    EXPECT_FLOAT_EQ(rows[1]->size().y, 150);
    EXPECT_FLOAT_EQ(rows[2]->size().y, 200);
    EXPECT_FLOAT_EQ(ContentHeight(), 60 + 120 + 150 + 200);
    const RectTransform& label =
        *rows[0]->transform().GetChild(1).gameObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(label.size().x, 560 - 100) << "the label takes the rest of the row";

    // A row that keeps its own height, sized by its own fitter from a layout element.
    group->childControlHeight = false;
    GameObject& note = Rect("Note", {0, 0}, {10, 10}, content);
    note.AddComponent<LayoutElement>().preferredHeight = 333;
    // The row's fitter has to act before the list adds up its rows; in the other order the content
    // would still count the note's old height of 10.
    note.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const int before = LayoutRebuilder::rebuildCount();
    LayoutRebuilder::Run();
    EXPECT_FLOAT_EQ(note.GetComponent<RectTransform>()->size().y, 333);
    EXPECT_FLOAT_EQ(ContentHeight(), 60 + 120 + 150 + 200 + 333)
        << "the list saw the row's fitted height in the same pass";
    // Right heights are not enough: this also limits how many rebuilds may be spent reaching them.
    EXPECT_LE(LayoutRebuilder::rebuildCount() - before, 3);
}

// Achievement rows whose descriptions wrap: a list that controls its rows' heights gives each
// row its text's height at the row's width, and a changed text reflows the list. A label with
// a fitter hugs its text.
TEST_F(LayoutTest, RowsTakeTheHeightOfTheirWrappedTextsAndFollowTextChanges) {
    // Text heights are measured from real fonts, so the folders are set before a Text is created.
    Paths::SetAssetsDir(GAME_ASSETS_DIR);
    FontLibrary::SetFontDir(std::filesystem::path(GAME_ASSETS_DIR) / "fonts");
    MakeScrollList();
    group->childControlHeight = true;
    std::vector<Text*> texts;
    for (const char* s :
         {"Tap 100 times", "Tap the houses of the town one thousand times to earn this "
                           "reward and a faster production of sons for the rest of the game"}) {
        GameObject& row = Rect("Row", {0, 0}, {10, 10}, content);
        auto& t = row.AddComponent<Text>();
        t.fontSize = 32;
        t.SetText(s);
        texts.push_back(&t);
    }
    LayoutRebuilder::Run();
    const float shortHeight = texts[0]->rectTransform().size().y;
    const float longHeight = texts[1]->rectTransform().size().y;
    EXPECT_GT(shortHeight, 30.0f);
    // Compared with the short text instead of a pixel value, which would tie the test to the
    // font's metrics. The factor is below 3 because line spacing need not make three lines exactly
    // three times one.
    EXPECT_GE(longHeight, 2.5f * shortHeight) << "the long text wraps to at least three lines";
    EXPECT_FLOAT_EQ(texts[1]->rectTransform().size().x, 560.0f);
    EXPECT_FALSE(texts[1]->IsOverflowing());
    EXPECT_FLOAT_EQ(ContentHeight(), 60 + shortHeight + 10 + longHeight);

    // Equal text at an equal width must give an equal height. Only a frame runs afterwards, so the
    // new text itself has to mark the layout as changed.
    texts[0]->SetText(texts[1]->text());
    Frame();
    EXPECT_FLOAT_EQ(texts[0]->rectTransform().size().y, longHeight) << "reflowed on its own";
    EXPECT_FLOAT_EQ(ContentHeight(), 60 + 2 * longHeight + 10);

    GameObject& labelGo = Rect("Price", {0, -500}, {10, 10});
    auto& label = labelGo.AddComponent<Text>();
    // Without wrapping the whole text is one line, whose width the horizontal fit then takes over.
    label.wrap = false;
    label.fontSize = 40;
    label.SetText("12,345");
    auto& fit = labelGo.AddComponent<ContentSizeFitter>();
    fit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::Run();
    const Vec2 narrow = label.rectTransform().size();
    EXPECT_GT(narrow.x, 80.0f);
    EXPECT_FALSE(label.IsOverflowing());
    label.SetText("12,345,678,901");
    Frame();
    // Eight more characters at size 40 must widen the label clearly; the margin is loose because
    // the exact widths depend on the font.
    EXPECT_GT(label.rectTransform().size().x, narrow.x + 100.0f);
    EXPECT_FALSE(label.IsOverflowing());
    FontLibrary::Shutdown();
}

// A list built from a template, as a shop or achievement window is: a tap on a row after the
// layout lands on that row.
TEST_F(LayoutTest, TemplateListLaysOutAndTakesTapsWhereItsRowsAre) {
    // The template names its components by type, so the types are registered before it is built.
    RegisterUiTemplates();
    const char* json = R"({
      "name": "Shop", "components": [{"type": "RectTransform", "sizeDelta": [600, 900]},
        {"type": "ScrollRect", "content": "@Viewport/Content", "viewport": "@Viewport",
         "horizontal": false}],
      "children": [{"name": "Viewport",
        "components": [{"type": "RectTransform", "stretch": true}, {"type": "RectMask2D"},
                       {"type": "Image", "color": "#ffffff40"}],
        "children": [{"name": "Content",
          "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [0, 0]},
            {"type": "VerticalLayoutGroup", "padding": [16, 16, 24, 24], "spacing": 12,
             "childAlignment": "UpperCenter", "childControlWidth": true,
             "childControlHeight": true, "childForceExpandHeight": false},
            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
          "children": [
            {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "Button"}, {"type": "LayoutElement", "preferredHeight": 160}]},
            {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "Button"}, {"type": "LayoutElement", "preferredHeight": 200}]},
            {"name": "Badge", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
              {"type": "LayoutElement", "ignoreLayout": true}]}]}]}]})";
    auto t = Template::Parse(json, "shop.json");
    ASSERT_TRUE(t);
    // Built under the fixture's canvas and 900 high, so the window's top edge is at y = 450.
    const Template::Result r = t->Instantiate(canvasObject);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    Frame();
    Transform* content = r.root->transform().Find("Viewport/Content");
    ASSERT_NE(content, nullptr);
    // Comes to 420. The badge ignores layout and adds neither its 40 nor another gap.
    EXPECT_FLOAT_EQ(content->gameObject().GetComponent<RectTransform>()->size().y,
                    24 + 160 + 12 + 200 + 24);
    std::vector<std::string> clicked;
    for (const char* name : {"A", "B"}) {
        // The name is captured by value because the loop variable changes, while the log is shared
        // by reference.
        content->Find(name)->gameObject().GetComponent<Button>()->onClick.AddListener(
            [&clicked, name] { clicked.push_back(name); });
    }
    // B spans y from 450 - 24 - 160 - 12 = 254 down to 54.
    Tap({0, 150});
    // Row A spans 450 - 24 = 426 down to 266, so 300 falls inside it. Tapping B first and A second
    // shows that position picks the row, not order.
    Tap({0, 300});
    EXPECT_EQ(clicked, (std::vector<std::string>{"B", "A"}));

    auto bad = Template::Parse(
        R"({"name": "X", "components": [{"type": "RectTransform"},
            {"type": "GridLayoutGroup", "constraint": "Sometimes", "padding": [1, 2]}]})",
        "bad.json");
    // Bad property values come back as entries in errors, and the build goes on past the first, so
    // both are listed.
    const Template::Result br = bad->Instantiate(canvasObject);
    EXPECT_EQ(br.errors.size(), 2u) << "an unknown constraint and a short padding are reported";
}

} // namespace
} // namespace engine::uitest
