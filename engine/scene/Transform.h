// Where an object is: position, z rotation and scale relative to its parent, and its place in
// the hierarchy. The transform owns the object's children (std::unique_ptr); their order is the
// sibling order, which is also the order in which they are updated and drawn when sorting ties.
#pragma once

#include "engine/base/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return gameObject_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    // Degrees counter-clockwise about z.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 localScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) { localScale_ = s; }

    // World values. z adds up along the hierarchy without scaling.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    Vec2 lossyScale() const;

    // The matrix from this object's local space to the world, and back.
    Affine2D localToWorldMatrix() const;
    Affine2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return localToWorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocalMatrix().Apply(world); }

    // Hierarchy. A parent of nullptr makes the object a root of its scene. With
    // `worldPositionStays` the world position, rotation and scale are kept (as far as an affine
    // 2D transform allows); without it the local values are kept. Parenting an object under
    // itself or one of its descendants is refused (logged).
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    // Moves the object among its siblings (roots: among the scene's roots); clamped to range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // The descendant at a '/'-separated path of names ("Panel/Button/Label"), or nullptr.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class SceneManager;

    // The container that owns this object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;

    GameObject& gameObject_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
};

} // namespace engine
