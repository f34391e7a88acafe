// Transform: world placement through the parent chain and moves within the hierarchy.
#include "engine/scene/Transform.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// Computes world placement on demand by walking up the parent chain, and moves objects between the
// lists that own them. No world value is cached, so a changed local value shows at once in the
// object and its descendants, at a cost that grows with depth. Siblings picks the owning list from
// parent_, so parent_ and the list holding the object must change together, as they do in
// SetParent.
Transform::~Transform() = default;

Affine2D Transform::localToWorldMatrix() const {
    const Affine2D local =
        Affine2D::Trs({localPosition_.x, localPosition_.y}, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    const Vec2 p = parent_ ? parent_->TransformPoint(localPosition_.xy()) : localPosition_.xy();
    return {p.x, p.y, parent_ ? parent_->position().z + localPosition_.z : localPosition_.z};
}

// Undoes position(): x and y go through the parent's inverse matrix, while z is only subtracted.
// With the parent at z 2, a world z of 5 is stored as 3.
void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const Vec2 p = parent_->InverseTransformPoint(world.xy());
    localPosition_ = {p.x, p.y, world.z - parent_->position().z};
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is inexact for a turned child under an
// unevenly scaled parent.
Vec2 Transform::lossyScale() const {
    if (!parent_) {
        return localScale_;
    }
    const Vec2 s = parent_->lossyScale();
    return {s.x * localScale_.x, s.y * localScale_.y};
}

std::vector<std::unique_ptr<GameObject>>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : gameObject_.scene_->roots_;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::GetChild(int index) const {
    assert(index >= 0 && index < childCount() && "child index out of range");
    return children_[static_cast<size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &gameObject_) {
            return static_cast<int>(i);
        }
    }
    assert(false && "object missing from its owner");
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int from = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is not below 0. SetAsLastSibling
    // relies on this clamp.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    auto first = siblings.begin();
    if (from < to) {
        // Moving A from 0 to 2 in A B C D gives B C A D; the others keep their order.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // IsChildOf is also true for the object itself, so this one test stops both kinds of cycle.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: cannot parent \"" + gameObject_.name() +
                   "\" under itself or its descendant");
        return;
    }
    // Both are read before parent_ changes, because they are computed through the old parent.
    const Affine2D world = localToWorldMatrix();
    const float worldZ = position().z;

    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(),
                           [this](const auto& p) { return p.get() == &gameObject_; });
    assert(it != from.end() && "object missing from its owner");
    // Ownership is taken out first; otherwise the erase would destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
        if (parent->gameObject_.scene_ != gameObject_.scene_) {
            gameObject_.SetSceneRecursive(*parent->gameObject_.scene_);
        }
    } else {
        gameObject_.scene_->roots_.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        // The length of the x axis gives the x scale, and the determinant divided by it gives the
        // y scale, so mirroring ends up on y: a local scale of (-1, 1) comes back as a half turn
        // with (1, -1). Shear is dropped.
        const Affine2D local = parent ? parent->worldToLocalMatrix() * world : world;
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        const float det = local.a * local.d - local.b * local.c;
        localPosition_ = {local.tx, local.ty, parent ? worldZ - parent->position().z : worldZ};
        localRotation_ = std::atan2(local.b, local.a) * 57.29577951308232f;
        localScale_ = {sx, sx != 0.0f ? det / sx : 0.0f};
    }
    gameObject_.RefreshActive(parent ? parent->gameObject_.activeInHierarchy_ : true);
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with a matching name is taken, without backtracking: of two children
        // named Panel, only the first is searched for the rest of the path.
        for (const auto& child : t->children_) {
            if (child->name() == name) {
                next = &child->transform_;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        t = next;
    }
    return const_cast<Transform*>(t);
}

} // namespace engine
