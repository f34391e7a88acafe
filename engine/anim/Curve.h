// A keyframed curve of one to four float channels (a rotation, a 2D vector, a colour), with a
// linear or stepped segment after each key. Clips and skeletal animations are built from these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class Interp : uint8_t {
    Linear, // blend toward the next key
    Step,   // hold this key's value until the next key
};

class Curve {
public:
    static constexpr int MaxChannels = 4;
    using Value = std::array<float, MaxChannels>;

    Curve() = default;
    explicit Curve(int channels) : channels_(channels) {}

    int channels() const { return channels_; }
    bool empty() const { return times_.empty(); }
    int keyCount() const { return static_cast<int>(times_.size()); }
    // Time of the last key, 0 when empty.
    float endTime() const { return times_.empty() ? 0.0f : times_.back(); }
    float keyTime(int i) const { return times_[static_cast<size_t>(i)]; }
    const Value& keyValue(int i) const { return values_[static_cast<size_t>(i)]; }

    // Keys must come in strictly increasing time order (the loaders check it).
    void AddKey(float time, const Value& value, Interp interp = Interp::Linear);

    // The value at `time`: the first key's value before it, the last key's after it. Never
    // allocates. An empty curve gives zeros.
    Value Sample(float time) const;
    float Sample1(float time) const { return Sample(time)[0]; }

private:
    int channels_ = 1;
    std::vector<float> times_;
    std::vector<Value> values_;
    std::vector<Interp> interps_;
};

} // namespace engine
