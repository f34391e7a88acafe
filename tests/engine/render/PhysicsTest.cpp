// Ray casts and point queries against polygon colliders, layer masks and transforms.
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Places polygon colliders in the global scene, then queries them by ray, by point and through a
// camera, checking which collider answers and, for rays, where. A ray with a zero direction acts
// as a point query at its origin. Tests add their colliders through one shared helper, and the
// scene is shut down after each test so that no collider is left to be hit in the next.
class PhysicsTest : public ::testing::Test {
protected:
    void TearDown() override { SceneManager::Shutdown(); }
    // Points are local to the object and pos moves them into the world. They may be left empty
    // when the caller shapes the collider with SetBox() afterwards. The scene owns the collider,
    // so the reference is good only until TearDown().
    PolygonCollider2D& Add(const char* name, std::vector<Vec2> points, Vec3 pos = {},
                           int layer = 0) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetLocalPosition(pos);
        o.SetLayer(layer);
        auto& c = o.AddComponent<PolygonCollider2D>();
        c.points = std::move(points);
        return c;
    }
};

} // namespace

TEST_F(PhysicsTest, RaysAgainstPolygons) {
    // A concave "L": the notch (1..2, 1..2) is outside.
    Add("L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // A triangle far to the right on layer 4, wound clockwise.
    Add("T", {{10, 0}, {11, 2}, {12, 0}}, {}, 4);
    struct Case {
        const char* name;
        Vec2 origin, dir;
        float distance;
        LayerMask mask;
        const char* hit; // nullptr: no hit
        float hitDistance;
        Vec2 normal;
    };
    // A start inside a polygon hits at distance 0 with a zero normal. For the masked ray at y =
    // 0.5, the triangle's left edge from (10, 0) to (11, 2) is crossed at x = 10.25, which is
    // 13.25 from x = -3. That edge runs along (1, 2), so its outward normal is (-2, 1) / sqrt(5) =
    // (-0.894, 0.447), even though the triangle is wound clockwise.
    const Case cases[] = {
        {"from the left into the L", {-3, 0.5f}, {1, 0}, 100, AllLayers, "L", 3, {-1, 0}},
        {"too short", {-3, 0.5f}, {1, 0}, 2.5f, AllLayers, nullptr, 0, {}},
        {"starts inside", {0.5f, 0.5f}, {1, 0}, 100, AllLayers, "L", 0, {}},
        {"the arm above the notch blocks the row",
         {-3, 1.5f},
         {1, 0},
         100,
         AllLayers,
         "L",
         3,
         {-1, 0}},
        {"down into the notch hits the lower arm",
         {1.5f, 5},
         {0, -1},
         100,
         AllLayers,
         "L",
         4,
         {0, 1}},
        {"direction is normalised", {-3, 0.5f}, {10, 0}, 100, AllLayers, "L", 3, {-1, 0}},
        {"behind the origin", {3, 0.5f}, {1, 0}, 5, AllLayers, nullptr, 0, {}},
        {"mask skips the L",
         {-3, 0.5f},
         {1, 0},
         100,
         1u << 4,
         "T",
         13.25f,
         {-0.894427f, 0.447214f}},
        {"point query in the notch", {1.5f, 1.5f}, {0, 0}, 100, AllLayers, nullptr, 0, {}},
        {"point query in the arm", {0.5f, 1.5f}, {0, 0}, 100, AllLayers, "L", 0, {}},
        {"point query, other layer", {0.5f, 1.5f}, {0, 0}, 100, 1u << 4, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.dir, c.distance, c.mask);
        // A miss has no collider to look at, so the case must end before the checks below read it.
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
    }
}

TEST_F(PhysicsTest, NearestHitTransformsAndInactiveColliders) {
    PolygonCollider2D& near = Add("Near", {});
    near.SetBox({1, 1});
    near.transform().SetLocalPosition({5, 0, 0});
    PolygonCollider2D& far = Add("Far", {});
    far.SetBox({1, 1});
    far.transform().SetLocalPosition({8, 0, 0});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &near);
    // The box is centred on x = 5 with half width 0.5, so its near face is at 4.5.
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-5);

    // Two ways to take a collider out of queries: deactivating its object, or disabling just the
    // component. Both count at once, with no frame in between.
    near.gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, &far);
    far.SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));

    // Scaled and rotated parent: the box follows.
    near.gameObject().SetActive(true);
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalScale({2, 2});
    parent.transform().SetLocalRotation(90);
    near.transform().SetParent(&parent.transform(), false); // local (5, 0) becomes world (0, 10)
    // The parent's scale of 2 turns the half size 0.5 into 1, so the box covers y from 9 to 11 and
    // x from -1 to 1.
    EXPECT_TRUE(near.OverlapPoint({0, 10.9f}));
    EXPECT_FALSE(near.OverlapPoint({0, 11.1f}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 10}), &near);
}

TEST_F(PhysicsTest, TapThroughACameraFindsTheCollider) {
    // A tap on a canvas camera becomes a point query at the world position under it.
    Camera& cam = GameObject::Create("Cam").AddComponent<Camera>();
    PolygonCollider2D& box = Add("Box", {}, {1, -2, 0}, 7);
    box.SetBox({1, 1});
    // The canvas centre is (360, 640) and 100 px make one unit: (460 - 360) / 100 = 1. Canvas y
    // grows downwards and world y upwards, so 200 px down becomes -2.
    const Vec2 world = cam.TargetToWorldPoint({460, 840}); // 1 unit right, 2 down of centre
    EXPECT_NEAR(world.x, 1.0f, 1e-5);
    EXPECT_NEAR(world.y, -2.0f, 1e-5);
    // The zero direction asks only about the tapped point, and the mask admits layer 7 alone.
    EXPECT_EQ(Physics2D::Raycast(world, {0, 0}, 100, 1u << 7).collider, &box);
    // 640 px above the centre is 6.4 units, the top edge of the view, where viewport y is 1.
    const Vec2 vp = cam.WorldToViewportPoint({0, 6.4f});
    EXPECT_NEAR(vp.x, 0.5f, 1e-5);
    EXPECT_NEAR(vp.y, 1.0f, 1e-5);
}
