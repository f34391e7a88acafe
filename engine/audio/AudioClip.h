// A sound decoded once into 16-bit PCM and kept for the whole time anyone holds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Decodes an Ogg Vorbis (.ogg) or WAV (.wav, 8- or 16-bit PCM) file; null when the file is
    // missing or cannot be decoded.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    // Decodes a clip held in memory; the format is told by its first bytes.
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name);
    // A clip made of interleaved samples (tests and generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name);

    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    int64_t samples() const { return static_cast<int64_t>(pcm_.size()) / channels_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(sampleRate_); }
    const std::vector<int16_t>& pcm() const { return pcm_; }

    // Unloading: the samples are released and the clip plays as silence (length 0) from then on.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // The device buffer holding the samples, made on first use; 0 without a device.
    unsigned Buffer() const;

private:
    std::vector<int16_t> pcm_;
    int channels_;
    int sampleRate_;
    std::string name_;
    bool destroyed_ = false;
    mutable unsigned buffer_ = 0;
    mutable uint64_t bufferDevice_ = 0;
};

} // namespace engine
