// Building the animation demo scene from the data under assets/anim/.
#include "engine/anim/AnimationDemo.h"

#include "engine/anim/AnimLoaders.h"
#include "engine/anim/AnimationDemoDriver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <string>

namespace engine {

namespace {

// The portrait layer: drawn only by the render-texture camera.
constexpr int kPortraitLayer = 5;

// A failed load is logged and returned as null, so the demo is still built without that piece of
// data.
std::shared_ptr<const AnimatorController> Controller(const char* file) {
    auto load = LoadAnimatorControllerAsset(std::string("anim/") + file);
    if (!load) {
        Log::Error("AnimationDemo: " + load.error);
    }
    return load.controller;
}

std::shared_ptr<const SkeletonData> LoadSkeleton(const char* file) {
    auto load = LoadSkeletonDataAsset(std::string("anim/") + file);
    if (!load) {
        Log::Error("AnimationDemo: " + load.error);
    }
    return load.data;
}

// The position is relative to `parent` when one is given, otherwise it is a world position.
GameObject& Place(const char* name, Vec3 position, float scale = 1.0f,
                  GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale({scale, scale});
    return o;
}

} // namespace

// The scene argument goes unused because objects are made through GameObject::Create, which takes
// no scene. The driver is created before the actors so that each section below can hand it the
// component it has just made.
void BuildAnimationDemo(Scene&) {
    GameObject& cameraObject = Place("Main Camera", {0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::Hex(0xBFE9FFFF);
    // Clears bit 5 (value 32) from the full mask, so the main camera leaves out the portrait copy
    // of the figure.
    camera.cullingMask = AllLayers & ~(1u << kPortraitLayer);

    auto& driver = GameObject::Create("AnimationDemo").AddComponent<AnimationDemoDriver>();

    // The room fills the upper half.
    auto& room = Place("Room", {0, 0.2f, 0}).AddComponent<SkeletonAnimation>();
    room.SetData(LoadSkeleton("room/demo_room.json"));
    // The driver only borrows this component, as it does the others assigned below; they belong to
    // their game objects.
    driver.room = &room;

    // Grass and a road for the town actors.
    auto groundSvg =
        std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"580\">"
                    "<rect width=\"720\" height=\"580\" fill=\"#8fd16a\"/>"
                    "<rect y=\"70\" width=\"720\" height=\"70\" rx=\"35\" fill=\"#f2d49b\"/>"
                    "<ellipse cx=\"620\" cy=\"520\" rx=\"70\" ry=\"26\" fill=\"#7cc25a\"/>"
                    "<ellipse cx=\"360\" cy=\"300\" rx=\"60\" ry=\"20\" fill=\"#7cc25a\"/></svg>");
    // The loader gets a view of the string's bytes, so groundSvg has to stay alive through the
    // call. If the image cannot be made, the scene simply has no ground.
    if (auto tex = Texture::LoadMemory(
            {reinterpret_cast<const uint8_t*>(groundSvg.data()), groundSvg.size()})) {
        auto& ground = Place("Ground", {0, -3.5f, 5}).AddComponent<SpriteRenderer>();
        ground.sprite = Sprite::Create(std::move(tex));
        // The lowest order in the scene, to keep the ground behind the actors.
        ground.sortingOrder = -10;
    }

    // The role figure, and a copy of it on the portrait layer seen through a render texture.
    auto roleData = LoadSkeleton("role/demo_role.json");
    auto& role = Place("Role", {-1.9f, -6.1f, 0}, 0.95f).AddComponent<SkeletonAnimation>();
    // The same data object is used for the portrait figure below, so the file is loaded once for
    // both.
    role.SetData(roleData);
    driver.role = &role;

    // Figure and camera are both children of this root, so moving it keeps the framing. With the
    // root at x = 100, the figure stands at (100, -2, 0) and the camera at (100, 0, -10), far from
    // the main scene.
    GameObject& portraitRoot = Place("Portrait", {100, 0, 0});
    GameObject& portraitFigure = Place("Figure", {0, -2.0f, 0}, 1.0f, &portraitRoot);
    portraitFigure.SetLayer(kPortraitLayer);
    auto& portraitRole = portraitFigure.AddComponent<SkeletonAnimation>();
    portraitRole.SetData(roleData);
    // Started here because the driver is not given this figure.
    portraitRole.SetAnimation(0, "animation", true);
    auto& portraitCamera =
        Place("PortraitCamera", {0, 0, -10}, 1.0f, &portraitRoot).AddComponent<Camera>();
    portraitCamera.orthographicSize = 2.2f;
    // The counterpart of the main camera's mask: only bit 5 is set, so nothing but the portrait
    // layer reaches the texture.
    portraitCamera.cullingMask = 1u << kPortraitLayer;
    portraitCamera.backgroundColor = Color::Hex(0xFFF1B8FF);
    portraitCamera.targetTexture = Texture::CreateRenderTexture(160, 160);
    // Without a render texture there is nothing to show, so the view sprite is left out.
    if (portraitCamera.targetTexture) {
        auto& frame = Place("PortraitView", {2.7f, 5.6f, 0}).AddComponent<SpriteRenderer>();
        // The texture is passed without std::move because the camera must keep it as its target
        // while the sprite shows it.
        frame.sprite = Sprite::Create(portraitCamera.targetTexture);
        frame.sortingOrder = 10;
    }

    // A follower on the road.
    GameObject& son = Place("Son", {-1.0f, -1.4f, 0}, 1.2f);
    auto& sonSprite = son.AddComponent<SpriteRenderer>();
    auto& sonAnimator = son.AddComponent<Animator>();
    sonAnimator.SetController(Controller("follower/son.json"));
    driver.follower = &sonAnimator;
    driver.followerSprite = &sonSprite;

    // A boss and its hit effect.
    GameObject& boss = Place("Boss", {1.6f, -4.0f, 0}, 1.0f);
    boss.AddComponent<SpriteRenderer>();
    auto& bossAnimator = boss.AddComponent<Animator>();
    for (const char* kind : {"boss/boss1.json", "boss/boss2.json", "boss/boss3.json"}) {
        // Controllers that fail to load are skipped, so the list may be shorter than three and
        // positions shift: if boss2 fails, index 1 holds boss3.
        if (auto c = Controller(kind)) {
            driver.bossKinds.push_back(std::move(c));
        }
    }
    // front() on an empty vector is undefined, so the boss goes without a controller when none has
    // loaded.
    if (!driver.bossKinds.empty()) {
        bossAnimator.SetController(driver.bossKinds.front());
    }
    driver.boss = &bossAnimator;

    GameObject& hit = Place("Hit", {0.4f, -3.2f, 0}, 0.8f);
    hit.AddComponent<SpriteRenderer>().sortingOrder = 5;
    auto& hitAnimator = hit.AddComponent<Animator>();
    hitAnimator.SetController(Controller("fx/hit.json"));
    hitAnimator.Play("Idle", 1.0f); // starts finished (faded out)
    driver.hit = &hitAnimator;

    // The tutorial finger, pointing at the boss; its parent is what gets positioned.
    GameObject& fingerParent = Place("FingerTarget", {1.6f, -2.6f, 0});
    // A clip with a position curve writes the local position of its own object. Keeping the target
    // on the parent lets the two add up instead of overwriting each other.
    GameObject& finger = Place("Finger", {0, 0, 0}, 1.0f, &fingerParent);
    finger.AddComponent<SpriteRenderer>().sortingOrder = 20;
    auto& fingerAnimator = finger.AddComponent<Animator>();
    fingerAnimator.SetController(Controller("finger/finger.json"));
    driver.finger = &fingerAnimator;
}

void RegisterAnimationDemo() {
    // Hands over the builder without calling it, so registering creates no objects.
    SceneManager::Register(std::string(AnimationDemoScene), BuildAnimationDemo);
}

} // namespace engine
