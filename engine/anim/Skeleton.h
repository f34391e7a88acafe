// One figure's pose: the local and world transforms of every bone and the visibility and colour
// of every image, over shared SkeletonData. Animations write the local values; then
// UpdateWorldTransform composes them down the hierarchy (skeleton space: the figure's object).
#pragma once

#include "engine/anim/SkeletonData.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Skeleton {
public:
    struct BonePose {
        Vec2 position{};
        float rotation = 0.0f;
        Vec2 scale{1.0f, 1.0f};
        Affine2D world{}; // bone space to skeleton space
    };
    struct ImagePose {
        bool visible = true;
        Color color = Color::White();
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Local values back to the set-up pose (world transforms are not recomputed).
    void SetToSetupPose();
    // Parents come before children in the data, so one pass in order suffices.
    void UpdateWorldTransform();

    int boneCount() const { return static_cast<int>(bones_.size()); }
    BonePose& bone(int i) { return bones_[static_cast<size_t>(i)]; }
    const BonePose& bone(int i) const { return bones_[static_cast<size_t>(i)]; }
    int imageCount() const { return static_cast<int>(images_.size()); }
    ImagePose& image(int i) { return images_[static_cast<size_t>(i)]; }
    const ImagePose& image(int i) const { return images_[static_cast<size_t>(i)]; }

    // A bone's origin in skeleton space (after UpdateWorldTransform); (0, 0) for an unknown
    // name.
    Vec2 BoneWorldPosition(std::string_view bone) const;
    // The four corners of an image in skeleton space, counter-clockwise from its lower-left:
    // lower-left, lower-right, upper-right, upper-left.
    std::array<Vec2, 4> ImageCorners(int image) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<BonePose> bones_;
    std::vector<ImagePose> images_;
};

} // namespace engine
