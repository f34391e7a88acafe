// Scenes shared by the engine benchmarks: a town of 30 template-built followers with its particle
// effect, and a vertical scroll list whose viewport clips its rows.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct Crowd {
    std::vector<engine::Animator*> followers;
    engine::ParticleSystem* effect = nullptr;
};

// The town template with 30 followers instantiated under it, spread along the road out of step.
// Aborts on a template error: a bench over a broken scene measures nothing.
inline Crowd BuildCrowd(const char* townJson, const char* sonJson) {
    using namespace engine;
    auto town = Template::Parse(townJson, "town.json");
    auto son = Template::Parse(sonJson, "son.json");
    const Template::Result built = town->Instantiate();
    if (!built.errors.empty()) {
        std::abort();
    }
    Crowd crowd;
    crowd.effect = built.root->GetComponentInChildren<ParticleSystem>();
    for (int i = 0; i < 30; ++i) {
        const Template::Result s = son->Instantiate(built.root);
        if (!s.errors.empty()) {
            std::abort();
        }
        s.root->transform().SetLocalPosition(
            {-2.8f + 0.19f * static_cast<float>(i), -1.0f + 0.05f * static_cast<float>(i % 7), 10});
        crowd.followers.push_back(s.root->GetComponent<Animator>());
    }
    return crowd;
}

// A vertical scroll view under `parent` (its viewport clips, its content lays out its rows top
// down and fits their height); returns the content, where the rows go.
inline engine::GameObject& ScrollList(engine::GameObject& parent, const std::string& name,
                                      engine::Vec2 center, engine::Vec2 size) {
    using namespace engine;
    GameObject& view = GameObject::Create(name, &parent);
    auto& vrt = view.AddComponent<RectTransform>();
    vrt.sizeDelta = size;
    vrt.SetAnchoredPosition(center);
    GameObject& viewport = GameObject::Create("Viewport", &view);
    viewport.AddComponent<RectTransform>().Stretch();
    viewport.AddComponent<Image>().color = Color::Hex(0xFFFFFF55);
    viewport.AddComponent<RectMask2D>();
    GameObject& content = GameObject::Create("Content", &viewport);
    auto& crt = content.AddComponent<RectTransform>();
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    crt.sizeDelta = {0, 0};
    crt.SetAnchoredPosition({0, 0});
    auto& g = content.AddComponent<VerticalLayoutGroup>();
    g.padding = {12, 12, 12, 12};
    g.spacing = 10;
    g.childControlWidth = true;
    g.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = Handle<RectTransform>(&crt);
    scroll.viewport = Handle<RectTransform>(viewport.GetComponent<RectTransform>());
    scroll.horizontal = false;
    return content;
}

} // namespace bench
