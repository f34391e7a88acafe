// The interim test scene and its small components.
#include "app/TestScene.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Routine.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// Builds a demonstration scene from two camera views. RegisterTestScene stores a builder that
// finds a font and creates a render texture; BuildTown's camera draws the town into that texture,
// and BuildCanvas shows it as a sprite above the map, the fire and the tap sparks. From then on
// small components animate the objects frame by frame, driven by public fields that the builders
// fill in right after AddComponent. Layers keep the views apart: town objects are on layer 1,
// canvas objects on layer 0, and each camera's culling mask picks one of them.
constexpr int TownLayer = 1;
constexpr float TownX = 100.0f; // the town sits far from the canvas camera's view

std::string FindFont() {
    // The game's own fonts when the asset build has shipped them; a system face otherwise
    // (only this interim scene falls back to one).
    const std::filesystem::path fonts = Paths::AssetsDir() / "fonts";
    // With an error_code, asking about a missing folder gives false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(fonts, ec)) {
        // Directory order is unspecified, so with several fonts any of them may be picked. The
        // extension test is case-sensitive: "A.TTF" is passed over.
        for (const auto& entry : std::filesystem::directory_iterator(fonts, ec)) {
            const auto ext = entry.path().extension();
            if (ext == ".ttf" || ext == ".otf") {
                return entry.path().string();
            }
        }
    }
    const char* system = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    if (std::filesystem::exists(system, ec)) {
        return system;
    }
    Log::Warning("test scene: no font found; texts are not shown");
    // The empty path makes BuildTown leave out its sign.
    return {};
}

// Gives null when the texture cannot be loaded. The pivot is a fraction of the picture's size: the
// trees, houses and walkers pass (0.5, 0) so that they stand on their position instead of being
// centred on it.
std::shared_ptr<Sprite> LoadSprite(const char* file, int width, int height,
                                   Vec2 pivot = {0.5f, 0.5f}) {
    auto texture = Texture::LoadFile(Paths::AssetsDir() / "test" / file, width, height);
    return texture ? Sprite::Create(texture, {}, pivot) : nullptr;
}

// Writes a one-rectangle SVG document and rasterises it at the same size, so plain shapes need no
// asset file. The color goes into the markup as it is and must be a valid SVG colour such as
// "#8FD16A"; radius rounds the corners.
std::shared_ptr<Sprite> FlatSprite(const char* color, int width, int height, int radius = 0) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                            "\" height=\"" + h + "\"><rect width=\"" + w + "\" height=\"" + h +
                            "\" rx=\"" + std::to_string(radius) + "\" fill=\"" + color +
                            "\"/></svg>";
    auto texture = Texture::LoadMemory({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()},
                                       width, height);
    return texture ? Sprite::Create(texture) : nullptr;
}

// The position is local to the parent: the sign placed at x -1 under Town, itself at x 100, ends
// up at world x 99.
GameObject& Place(const char* name, Vec3 position, int layer, GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.SetLayer(layer);
    return o;
}

// Returns the renderer so that the caller can go on to set its colour or mask.
SpriteRenderer& AddSprite(GameObject& o, std::shared_ptr<Sprite> sprite, int order = 0) {
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.sortingOrder = order;
    return r;
}

// Walks between two x positions, facing the way it goes.
class Walker : public Component {
public:
    // The bounds are local x positions, with minX below maxX; a negative speed starts the walk to
    // the left.
    float minX = 0.0f;
    float maxX = 1.0f;
    float speed = 1.0f;

protected:
    void Update() override {
        Vec3 p = transform().localPosition();
        p.x += speed * Time::deltaTime();
        // Turning round also puts the walker back on the bound it passed: at 3.21 with maxX 3.2
        // the speed flips and x becomes 3.2, which no longer counts as outside. Without that, a
        // shorter next frame could leave it outside and flip it again.
        if (p.x > maxX || p.x < minX) {
            speed = -speed;
            p.x = p.x > maxX ? maxX : minX;
        }
        // A small bob as it steps.
        p.y = baseY_ + std::fabs(std::sin(Time::time() * 8.0f + phase_)) * 0.06f;
        transform().SetLocalPosition(p);
        if (auto* r = gameObject().GetComponent<SpriteRenderer>()) {
            r->flipX = speed < 0.0f;
        }
    }
    // The bob is added to the height remembered here, not to the current one, so it does not build
    // up over the frames. The phase comes from minX, which differs between the three walkers
    // (-9.6, -6 and -10.2), so they step out of time with one another.
    void Start() override {
        baseY_ = transform().localPosition().y;
        phase_ = minX * 3.0f;
    }

private:
    float baseY_ = 0.0f;
    float phase_ = 0.0f;
};

// Turns its object at a steady rate whatever the frame rate; at the sun's 25 degrees per second a
// full turn takes 14.4 seconds.
class Spinner : public Component {
public:
    float degreesPerSecond = 20.0f;

protected:
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() +
                                     degreesPerSecond * Time::deltaTime());
    }
};

// Drifts to the right and comes back in from the left.
class Drifter : public Component {
public:
    float speed = 0.3f;
    float fromX = 0.0f;
    float toX = 1.0f;

protected:
    void Update() override {
        Vec3 p = transform().localPosition();
        p.x += speed * Time::deltaTime();
        // The jump back is abrupt, so both ends should lie out of view.
        if (p.x > toX) {
            p.x = fromX;
        }
        transform().SetLocalPosition(p);
    }
};

// Sweeps the map's reveal mask from nothing to everything and back in steps, with a routine,
// and keeps the label and the fire on the front line.
class MaskSweep : public Component {
public:
    // Not owned: BuildCanvas points these at objects of the same scene, and they must be set
    // before the first LateUpdate, which reads through them.
    SpriteRenderer* map = nullptr;
    WorldText* label = nullptr;
    ParticleSystem* fire = nullptr;
    float ratio = 0.4f; // the state the first frame shows

protected:
    // The routine changes nothing but ratio; LateUpdate carries the new value over to the mask,
    // the label and the fire.
    void Start() override { StartCoroutine(Sweep()); }
    void LateUpdate() override {
        // A fuller map has a smaller offset: ratio 0.1 gives 0.8, 0.4 gives 0.5 and 1.0 gives
        // -0.1.
        const float r = std::max(ratio, 0.1f);
        map->maskOffset = {0.0f, 0.9f - r};
        // Adding a half makes the cast round to the nearest percent: 54.99 shows as 55, not 54.
        const int percent = static_cast<int>(ratio * 100.0f + 0.5f);
        // The text is set again just when the number changes; shown_ starts at -1 so that the
        // first frame sets it.
        if (percent != shown_) {
            shown_ = percent;
            label->SetText("Conquered " + std::to_string(percent) + "%");
        }
        // The fire burns along the front line, as wide as the map's outline at that height.
        const Rect b = map->localBounds();
        const float v = map->VisibleFraction();
        // Starting the wrong way round marks "nothing found": if no sample is opaque enough, right
        // stays below left, the width becomes 0 and the centre falls on 0.5.
        float left = 1.0f;
        float right = 0.0f;
        // Takes 21 samples across the row, 0.05 apart with both edges included, and keeps the
        // outermost hits, so gaps inside the outline do not matter.
        for (int i = 0; i <= 20; ++i) {
            const float u = static_cast<float>(i) / 20.0f;
            if (map->sprite->SampleAlpha(u, v) >= 0.3f) {
                left = std::min(left, u);
                right = std::max(right, u);
            }
        }
        // Hits from 0.2 to 0.8 on bounds 5 wide give a width of 3, an emitter 2.7 wide and a
        // centre at 0.5.
        const float width = right > left ? (right - left) * b.width : 0.0f;
        fire->emitBox = {width * 0.9f, 0.05f};
        // The map's local bounds serve directly as the fire's local position because both objects
        // hang under the same parent and the map sits unmoved at its origin.
        fire->transform().SetLocalPosition(
            {b.x + (left + right) * 0.5f * b.width, b.y + b.height * v, 0.0f});
        // Comes after the placing above, so the second of flames played ahead starts on the front
        // line.
        if (!warmed_) {
            warmed_ = true;
            fire->Advance(1.0f); // the first frame already shows flames
        }
        // A fully revealed map has no front line to burn. The IsEmitting test keeps Play from
        // being called again on every frame while the fire is already going.
        if (map->VisibleFraction() >= 1.0f) {
            fire->Stop();
        } else if (!fire->IsEmitting()) {
            fire->Play();
        }
    }

private:
    // Loops without end, handing control back at each wait. From 0.4 the ratio climbs through
    // about 0.55, 0.7 and 0.85 to 1, with min stopping it there; after a pause it drops to 0.1 in
    // one jump, and later rounds climb from there.
    Routine Sweep() {
        for (;;) {
            co_await WaitForSeconds{1.5f};
            while (ratio < 1.0f) {
                ratio = std::min(1.0f, ratio + 0.15f);
                co_await WaitForSeconds{0.4f};
            }
            co_await WaitForSeconds{1.5f};
            ratio = 0.1f;
        }
    }
    int shown_ = -1;
    bool warmed_ = false;
};

// Sparks where the pointer goes down.
class TapSparks : public Component {
public:
    Camera* camera = nullptr;
    ParticleSystem* sparks = nullptr;

protected:
    void Update() override {
        for (const PointerEvent& e : Input::Events()) {
            // Moves and releases are skipped, so holding or dragging a finger gives a single
            // burst.
            if (e.phase != PointerPhase::Down) {
                continue;
            }
            // The event's position is in the camera's target space, so camera has to be the one
            // that shows the sparks. The emitter is moved before Play so that the burst starts
            // under the finger.
            const Vec2 world = camera->TargetToWorldPoint(e.position);
            sparks->transform().SetPosition({world.x, world.y, 0.0f});
            sparks->Play();
        }
    }
};

void BuildTown(const std::string& font, const std::shared_ptr<Texture>& target) {
    GameObject& camObj = Place("TownCamera", {TownX, 0, -10}, TownLayer);
    Camera& cam = camObj.AddComponent<Camera>();
    cam.targetTexture = target;
    cam.orthographicSize = 4.71f / 2.0f; // 471 px at 100 px per unit
    // A mask has one bit per layer: 1 shifted by layer 1 is 2, which leaves the canvas's layer 0
    // out of the town picture.
    cam.cullingMask = 1u << TownLayer;
    cam.backgroundColor = Color::Hex(0xBDE8FFFF);

    GameObject& town = Place("Town", {TownX, 0, 0}, TownLayer);
    AddSprite(Place("Ground", {0, -1.755f, 5}, TownLayer, &town), FlatSprite("#8FD16A", 720, 120));
    AddSprite(Place("Road", {0, -1.85f, 4}, TownLayer, &town), FlatSprite("#F3DDB0", 720, 44), 1);

    GameObject& sun = Place("Sun", {2.6f, 1.45f, 8}, TownLayer, &town);
    AddSprite(sun, LoadSprite("sun.svg", 130, 130));
    sun.AddComponent<Spinner>().degreesPerSecond = 25.0f;

    GameObject& cloud = Place("Cloud", {-2.5f, 1.5f, 7}, TownLayer, &town);
    AddSprite(cloud, LoadSprite("cloud.svg", 160, 0)).color = Color{1, 1, 1, 0.95f};
    auto& drift = cloud.AddComponent<Drifter>();
    // The town camera sees 3.6 units to either side of its centre (720 px at 100 px per unit), so
    // the cloud turns up again from beyond the edge.
    drift.fromX = -4.6f;
    drift.toX = 4.6f;
    drift.speed = 0.35f;

    struct Prop {
        const char* name;
        const char* file;
        int height;
        float x;
    };
    for (const Prop& p :
         {Prop{"TreeA", "tree.svg", 150, -3.0f}, Prop{"HouseA", "house.svg", 170, -1.6f},
          Prop{"HouseB", "house.svg", 150, 1.0f}, Prop{"TreeB", "tree.svg", 130, 2.5f}}) {
        GameObject& o = Place(p.name, {p.x, -1.75f, 2}, TownLayer, &town);
        // Sorting orders build the town from back to front: ground 0, road 1, these props 2,
        // walkers 3 to 5, sign 10.
        AddSprite(o, LoadSprite(p.file, 0, p.height, {0.5f, 0.0f}), 2);
    }
    // Each row holds minX, maxX and speed.
    const float walkers[][3] = {{-3.2f, 3.2f, 0.9f}, {-2.0f, 2.6f, -0.6f}, {-3.4f, 0.4f, 0.7f}};
    for (int i = 0; i < 3; ++i) {
        // The starts come to x -2.2, 0 and -0.4, all inside their own ranges. Each walker stands
        // 0.05 lower than the one before and is drawn over it, so the lower one looks nearer.
        GameObject& w =
            Place("Walker", {walkers[i][0] + 1.0f + i, -1.95f - 0.05f * i, 1}, TownLayer, &town);
        AddSprite(w, LoadSprite("follower.svg", 0, 78, {0.5f, 0.0f}), 3 + i);
        auto& walk = w.AddComponent<Walker>();
        walk.minX = walkers[i][0];
        walk.maxX = walkers[i][1];
        walk.speed = walkers[i][2];
    }
    if (!font.empty()) {
        GameObject& sign = Place("Sign", {-1.0f, 0.55f, 0}, TownLayer, &town);
        auto& text = sign.AddComponent<WorldText>();
        text.SetFont(font, 44);
        text.SetText("Welcome to town!");
        text.color = Color::Hex(0x2B4C7EFF);
        text.sortingOrder = 10;
    }
}

void BuildCanvas(const std::string& font, const std::shared_ptr<Texture>& townTexture) {
    GameObject& camObj = Place("CanvasCamera", {0, 0, -10}, 0);
    Camera& cam = camObj.AddComponent<Camera>();
    cam.cullingMask = 1u << 0;
    cam.backgroundColor = Color::Hex(0xFFF3DEFF);
    cam.depth = 1;

    // The town, as a render texture, framed at the top of the canvas.
    AddSprite(Place("TownFrame", {0, 3.1f, 1}, 0), FlatSprite("#E8B86A", 700, 463, 26));
    GameObject& view = Place("TownView", {0, 3.1f, 0}, 0);
    // Scaled to about 677 by 443 px, the view leaves a border of some 10 to 12 px of the 700 by
    // 463 frame around it.
    view.transform().SetLocalScale({0.94f, 0.94f});
    AddSprite(view, Sprite::Create(townTexture, {}, {0.5f, 0.5f}), 1);

    // The map: the unconquered picture, and the conquered one above it under the mask.
    GameObject& mapRoot = Place("Map", {0, -2.5f, 0}, 0);
    AddSprite(Place("RedMap", {0, 0, 0}, 0, &mapRoot), LoadSprite("redmap.svg", 500, 500), 1);
    GameObject& maskObj = Place("MaskMap", {0, 0, 0}, 0, &mapRoot);
    SpriteRenderer& mask = AddSprite(maskObj, LoadSprite("map.svg", 500, 500), 2);
    mask.maskEnabled = true;

    GameObject& fireObj = Place("Fire", {0, 0, 0}, 0, &mapRoot);
    auto& fire = fireObj.AddComponent<ParticleSystem>();
    fire.sprite = LoadSprite("spark.svg", 24, 24);
    fire.loop = true;
    // At 90 a second and 0.7 seconds of life about 63 flames are alive at once, well under the
    // limit of 160.
    fire.emissionRate = 90.0f;
    fire.maxParticles = 160;
    fire.lifetime = 0.7f;
    fire.speed = 0.8f;
    fire.directionDegrees = 90.0f;
    fire.spreadDegrees = 60.0f;
    fire.startSize = 0.16f;
    fire.endSize = 0.04f;
    fire.startColor = Color::Hex(0xFFB347FF);
    // The last byte is the alpha: flames fade to nothing as they turn red, and the sparks below
    // end the same way.
    fire.endColor = Color::Hex(0xFF5A3C00);
    fire.sortingOrder = 3;
    fire.Play();

    GameObject& labelObj = Place("MapLabel", {0, -5.6f, 0}, 0);
    auto& label = labelObj.AddComponent<WorldText>();
    label.SetFont(font, 48);
    label.color = Color::Hex(0x7A4A2AFF);
    label.sortingOrder = 4;

    auto& sweep = mapRoot.AddComponent<MaskSweep>();
    sweep.map = &mask;
    sweep.label = &label;
    sweep.fire = &fire;

    GameObject& sparkObj = Place("Sparks", {0, 0, 0}, 0);
    auto& sparks = sparkObj.AddComponent<ParticleSystem>();
    sparks.sprite = LoadSprite("spark.svg", 24, 24);
    // With the emission rate at zero, the particles come from the burst alone.
    sparks.burst = 24;
    sparks.emissionRate = 0.0f;
    sparks.duration = 0.1f;
    sparks.lifetime = 0.6f;
    sparks.speed = 3.0f;
    sparks.gravity = {0, -6};
    sparks.startColor = Color::Hex(0xFFE066FF);
    sparks.endColor = Color::Hex(0xFF7AC800);
    sparks.sortingOrder = 20;
    // Leaves room for four bursts of 24, so quick taps can overlap.
    sparks.maxParticles = 96;
    auto& tap = camObj.AddComponent<TapSparks>();
    tap.camera = &cam;
    tap.sparks = &sparks;
}

} // namespace

void RegisterTestScene() {
    // The builder runs when the scene is loaded, not at registration.
    SceneManager::Register(TestSceneKey, [](Scene&) {
        const std::string font = FindFont();
        auto townTexture = Texture::CreateRenderTexture(720, 471);
        // Both halves need the texture, so without it the scene is left empty.
        if (!townTexture) {
            return;
        }
        BuildTown(font, townTexture);
        BuildCanvas(font, townTexture);
    });
}
