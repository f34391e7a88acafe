// Bone hierarchy pose.
#include "engine/anim/Skeleton.h"

#include <cassert>

namespace engine {

// Keeps one figure's pose in arrays parallel to the bones and images of its data. Local values are
// written first, then UpdateWorldTransform derives the world transforms that the position and
// corner queries read. After a local change those queries return old results until it runs again.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_ && "a skeleton needs its data");
    bones_.resize(data_->bones.size());
    images_.resize(data_->images.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& b = data_->bones[i];
        bones_[i].position = b.position;
        bones_[i].rotation = b.rotation;
        bones_[i].scale = b.scale;
    }
    for (size_t i = 0; i < images_.size(); ++i) {
        images_[i].visible = data_->images[i].visible;
        images_[i].color = data_->images[i].color;
    }
}

void Skeleton::UpdateWorldTransform() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        BonePose& p = bones_[i];
        const Affine2D local = Affine2D::Trs(p.position, p.rotation, p.scale);
        const int parent = data_->bones[i].parent;
        // The parent's matrix stands on the left, so a point goes through the bone's own transform
        // first and then through its ancestors.
        p.world = parent < 0 ? local : bones_[static_cast<size_t>(parent)].world * local;
    }
}

Vec2 Skeleton::BoneWorldPosition(std::string_view bone) const {
    const int i = data_->FindBone(bone);
    if (i < 0) {
        return {};
    }
    const Affine2D& w = bones_[static_cast<size_t>(i)].world;
    return {w.tx, w.ty};
}

std::array<Vec2, 4> Skeleton::ImageCorners(int image) const {
    const ImageData& d = data_->images[static_cast<size_t>(image)];
    const Affine2D m = bones_[static_cast<size_t>(d.bone)].world *
                       Affine2D::Trs(d.offset, d.rotation, {1.0f, 1.0f});
    // The pivot is a fraction of the size and lands on the origin: size (2, 1) with pivot (0.5,
    // 0.5) spans -1 to 1 and -0.5 to 0.5.
    const float x0 = -d.pivot.x * d.size.x;
    const float y0 = -d.pivot.y * d.size.y;
    const float x1 = x0 + d.size.x;
    const float y1 = y0 + d.size.y;
    return {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
}

} // namespace engine
