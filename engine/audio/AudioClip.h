// A sound decoded once into 16-bit PCM and kept for the whole time anyone holds it. Clips loaded
// from Ogg Vorbis files are decoded on a worker thread, or on first use if that comes sooner, so
// loading a set of clips costs no more than reading their headers.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Loads an Ogg Vorbis (.ogg) or WAV (.wav, 8- or 16-bit PCM) file; null when the file is
    // missing or its header cannot be read. A WAV file is decoded here; of an Ogg Vorbis file only
    // the identification header is read here, and it is decoded on the worker thread, or by the
    // first call that needs its samples (which then waits for it). A stream that breaks off
    // part-way keeps what decoded before the break; one that yields nothing plays as silence
    // (length 0).
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    // Decodes a clip held in memory, at once; the format is told by its first bytes.
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name);
    // A clip made of interleaved samples (tests and generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name);

    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name);
    // An Ogg Vorbis clip whose header was read; its samples are decoded later (LoadFile).
    AudioClip(std::vector<uint8_t> encoded, int channels, int sampleRate, std::string name);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    // Sample frames (one sample per channel each). This and the two below wait for the decode.
    int64_t samples() const { return static_cast<int64_t>(pcm().size()) / channels_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(sampleRate_); }
    const std::vector<int16_t>& pcm() const {
        if (!decoded_.load(std::memory_order_acquire)) {
            DecodeNow();
        }
        return pcm_;
    }
    // True once the samples are there (nothing left to decode).
    bool decoded() const { return decoded_.load(std::memory_order_acquire); }
    // Decodes the samples now if nobody has yet; returns when they are there.
    void DecodeNow() const;
    // Blocks until the worker thread has nothing left to decode (tests, tools).
    static void WaitForDecoder();

    // Unloading: the samples are released and the clip plays as silence (length 0) from then on.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // The device buffer holding the samples, made on first use; 0 without a device.
    unsigned Buffer() const;

private:
    mutable std::mutex decodeMutex_;
    mutable std::vector<uint8_t> encoded_; // the Ogg Vorbis file until it is decoded
    mutable std::atomic<bool> decoded_{true};
    mutable std::vector<int16_t> pcm_;
    int channels_;
    int sampleRate_;
    std::string name_;
    bool destroyed_ = false;
    mutable unsigned buffer_ = 0;
    mutable uint64_t bufferDevice_ = 0;
};

} // namespace engine
