// Rays through viewport points of an orthographic camera, with a render-texture target, a moved
// and a turned camera.
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraRayTest : public ::testing::Test {
protected:
    void TearDown() override { SceneManager::Shutdown(); }
};

} // namespace

TEST_F(CameraRayTest, RayStartsOnTheCameraPlaneUnderTheViewportPointAndLooksAlongZ) {
    auto renderer = Renderer::CreateHeadless();
    ASSERT_NE(renderer, nullptr);
    GameObject& go = GameObject::Create("Cam");
    go.transform().SetLocalPosition({10, 4, -10});
    Camera& cam = go.AddComponent<Camera>();
    // 720 x 471 pixels showing 6 units across: 120 pixels per unit, 3.925 units high.
    cam.targetTexture = Texture::CreateRenderTexture(720, 471);
    ASSERT_NE(cam.targetTexture, nullptr);
    cam.orthographicSize = 471.0f / 120.0f / 2.0f;

    struct Case {
        Vec2 viewport;
        Vec2 world;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {10, 4}},           {{0, 0}, {7, 4 - 1.9625f}},
        {{1, 1}, {13, 4 + 1.9625f}},       {{0.25f, 0.75f}, {8.5f, 4 + 0.98125f}},
        {{1.5f, -0.5f}, {16, 4 - 3.925f}}, // beyond the view: not clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.x << ", " << c.viewport.y);
        const Ray ray = cam.ViewportPointToRay(c.viewport);
        EXPECT_NEAR(ray.origin.x, c.world.x, 1e-4);
        EXPECT_NEAR(ray.origin.y, c.world.y, 1e-4);
        EXPECT_EQ(ray.origin.z, -10.0f);
        EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
        // And back: the viewport point of the ray's origin is where it came from.
        const Vec2 vp = cam.WorldToViewportPoint(ray.origin.xy());
        EXPECT_NEAR(vp.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(vp.y, c.viewport.y, 1e-5);
    }

    // A turned camera turns its view, not the direction it looks in.
    go.transform().SetLocalRotation(90);
    const Ray turned = cam.ViewportPointToRay({1, 0.5f});
    EXPECT_NEAR(turned.origin.x, 10.0f, 1e-4);
    EXPECT_NEAR(turned.origin.y, 7.0f, 1e-4);
    EXPECT_EQ(turned.direction, (Vec3{0, 0, 1}));

    // The ray's x and y make a point query that finds what the camera shows there.
    GameObject& boxObject = GameObject::Create("Box");
    boxObject.transform().SetLocalPosition({10, 7, 0});
    auto& box = boxObject.AddComponent<PolygonCollider2D>();
    box.SetBox({0.5f, 0.5f});
    EXPECT_EQ(Physics2D::Raycast(turned.origin.xy(), turned.direction.xy(), 100).collider, &box);
    SceneManager::Shutdown();
}
