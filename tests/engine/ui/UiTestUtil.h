// Helpers for interface tests: a canvas, objects with rect transforms, and frames driven with
// injected pointer events through the real input module and event system.
#pragma once

#include "engine/base/Time.h"
#include "engine/render/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>

namespace engine::uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Shutdown();
        Tweens::KillAll();
        Input::Reset();
        EventSystem::Reset();
        Time::Reset();
        Time::SetFixedStep(dt);
        canvasObject = &GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        SceneManager::Shutdown();
        Time::SetFixedStep(0.0f);
        Time::Reset();
        Input::Reset();
        EventSystem::Reset();
    }

    // An object with a rect transform under `parent` (the canvas by default), centred at
    // `center` (canvas units from the parent's centre, y up) with `size`.
    GameObject& Rect(const std::string& name, Vec2 center, Vec2 size,
                     GameObject* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent ? parent : canvasObject);
        auto& rt = go.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(center);
        return go;
    }
    GameObject& Box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
        GameObject& go = Rect(name, center, size, parent);
        go.AddComponent<Image>();
        return go;
    }

    // Screen point (x right, y down from the canvas's top-left) of a canvas-centred point.
    static Vec2 Screen(Vec2 canvasPoint) {
        return {360.0f + canvasPoint.x, 640.0f - canvasPoint.y};
    }

    // One frame; the injected events are this frame's input.
    void Frame() {
        Time::BeginFrame(dt);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
        Input::BeginFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void Down(Vec2 canvasPoint) {
        Input::InjectPointer(PointerPhase::Down, Screen(canvasPoint));
        Frame();
    }
    void Move(Vec2 canvasPoint) {
        Input::InjectPointer(PointerPhase::Move, Screen(canvasPoint));
        Frame();
    }
    void Up(Vec2 canvasPoint) {
        Input::InjectPointer(PointerPhase::Up, Screen(canvasPoint));
        Frame();
    }
    void Tap(Vec2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }
    // Down at `from`, moves in `steps` frames to `to`, up there.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            Move(from + (to - from) * f);
        }
        Up(to);
    }

    float dt = 1.0f / 60.0f;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace engine::uitest
