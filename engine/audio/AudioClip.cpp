// Decoding of Ogg Vorbis and WAV files into 16-bit PCM, and the device buffer made from it.
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

#include <AL/al.h>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <thread>
#include <vorbis/vorbisfile.h>

namespace engine {
namespace {

uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadLE16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// RIFF/WAVE with a PCM format chunk, 1 or 2 channels, 8 or 16 bits.
std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> b, std::string name) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const size_t size = ReadLE32(chunk + 4);
        const size_t body = pos + 8;
        const size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Plain PCM (1) or the extensible header (0xFFFE) that multichannel writers use.
            const uint16_t tag = avail >= 16 ? ReadLE16(chunk + 8) : 0;
            if (size < 16 || (tag != 1 && tag != 0xFFFE)) {
                return nullptr;
            }
            channels = ReadLE16(chunk + 10);
            rate = static_cast<int>(ReadLE32(chunk + 12));
            bits = ReadLE16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels < 1 || channels > 2 || rate <= 0 || (bits != 8 && bits != 16)) {
                return nullptr;
            }
            // A writer that never patched the size (a stream cut short) leaves 0 or too much here.
            const size_t bytes = std::min(size == 0 ? avail : size, avail);
            std::vector<int16_t> pcm;
            if (bits == 16) {
                pcm.resize(bytes / 2);
                for (size_t i = 0; i < pcm.size(); ++i) {
                    pcm[i] = static_cast<int16_t>(ReadLE16(b.data() + body + 2 * i));
                }
            } else {
                pcm.resize(bytes);
                for (size_t i = 0; i < bytes; ++i) {
                    pcm[i] = static_cast<int16_t>((int(b[body + i]) - 128) * 256);
                }
            }
            pcm.resize(pcm.size() - pcm.size() % size_t(channels));
            return std::make_shared<AudioClip>(std::move(pcm), channels, rate, std::move(name));
        }
        pos = body + size + (size & 1);
    }
    return nullptr;
}

struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

size_t ReadMem(void* out, size_t size, size_t count, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    const size_t want = size * count;
    const size_t n = std::min(want, r->bytes.size() - r->pos);
    std::memcpy(out, r->bytes.data() + r->pos, n);
    r->pos += n;
    return size == 0 ? 0 : n / size;
}

int SeekMem(void* user, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(user);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(r->pos)
                                            : ogg_int64_t(r->bytes.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(r->bytes.size())) {
        return -1;
    }
    r->pos = size_t(to);
    return 0;
}

long TellMem(void* user) {
    return long(static_cast<MemoryReader*>(user)->pos);
}

// Opens an Ogg Vorbis stream held in memory; false when its headers cannot be read or its
// layout is not 1 or 2 channels. `reader` must outlive `vf`.
bool OpenOgg(MemoryReader& reader, OggVorbis_File& vf, int& channels, int& rate) {
    const ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) {
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    channels = info != nullptr ? info->channels : 0;
    rate = info != nullptr ? int(info->rate) : 0;
    if (channels < 1 || channels > 2 || rate <= 0) {
        ov_clear(&vf);
        return false;
    }
    return true;
}

// The layout of a clip decoded later, from its identification header alone: an Ogg stream's first
// page holds just that packet ("\x01vorbis", version, channels, rate). The other headers are read
// when the clip is decoded; reading them here would cost as much as unpacking the codebooks.
bool ReadOggHeader(std::span<const uint8_t> b, int& channels, int& rate) {
    if (b.size() < 27 || std::memcmp(b.data(), "OggS", 4) != 0 || b[4] != 0 || (b[5] & 0x02) == 0) {
        return false; // not the first page of a stream
    }
    const size_t segments = b[26];
    const size_t body = 27 + segments;
    if (b.size() < body + 30 || segments == 0 || b[27] != 30) {
        return false; // the identification packet is 30 bytes, alone on its page
    }
    const uint8_t* p = b.data() + body;
    if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0 || ReadLE32(p + 7) != 0 ||
        (p[29] & 1) == 0) {
        return false;
    }
    channels = p[11];
    rate = static_cast<int>(ReadLE32(p + 12));
    return channels >= 1 && channels <= 2 && rate > 0;
}

// Decodes the whole stream. `complete` is false when it broke off part-way (the samples decoded
// before the break are kept) or could not be opened at all.
std::vector<int16_t> DecodeOggSamples(std::span<const uint8_t> b, bool& complete, int& channels,
                                      int& rate) {
    complete = false;
    std::vector<int16_t> pcm;
    MemoryReader reader{b, 0};
    OggVorbis_File vf;
    if (!OpenOgg(reader, vf, channels, rate)) {
        return pcm;
    }
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) {
        pcm.reserve(size_t(total) * size_t(channels));
    }
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == OV_HOLE) {
            continue;
        }
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        const size_t old = pcm.size();
        pcm.resize(old + size_t(n) / 2);
        std::memcpy(pcm.data() + old, buffer, size_t(n) / 2 * 2);
    }
    ov_clear(&vf);
    pcm.resize(pcm.size() - pcm.size() % size_t(channels));
    return pcm;
}

std::shared_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> b, std::string name) {
    bool complete = false;
    int channels = 0, rate = 0;
    std::vector<int16_t> pcm = DecodeOggSamples(b, complete, channels, rate);
    if (!complete) {
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(pcm), channels, rate, std::move(name));
}

// One worker thread that decodes clips in the order they were loaded. It holds a clip only while
// decoding it, so a clip nobody wants any more is simply skipped. Joined at exit.
class Decoder {
public:
    ~Decoder() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    void Push(const std::shared_ptr<AudioClip>& clip) {
        std::lock_guard lock(mutex_);
        if (stop_) {
            return; // at exit: decoded on first use, if any comes
        }
        queue_.push_back(clip);
        ++pending_;
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_ == 0 || stop_; });
    }

private:
    void Run() {
        for (;;) {
            std::weak_ptr<AudioClip> next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) {
                    return;
                }
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            if (auto clip = next.lock()) {
                clip->DecodeNow();
            }
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) {
                idle_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::weak_ptr<AudioClip>> queue_;
    size_t pending_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

Decoder& TheDecoder() {
    static Decoder decoder;
    return decoder;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        return Decode(bytes, file.stem().string());
    }
    int channels = 0, rate = 0;
    if (!ReadOggHeader(bytes, channels, rate)) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(bytes), channels, rate, file.stem().string());
    TheDecoder().Push(clip);
    return clip;
}

void AudioClip::WaitForDecoder() {
    TheDecoder().WaitIdle();
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        return DecodeOgg(bytes, std::move(name));
    }
    return DecodeWav(bytes, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string name) {
    if (channels < 1 || channels > 2 || sampleRate <= 0 || samples.size() % size_t(channels) != 0) {
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(samples), channels, sampleRate, std::move(name));
}

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name)
    : pcm_(std::move(samples)), channels_(channels), sampleRate_(sampleRate),
      name_(std::move(name)) {}

AudioClip::AudioClip(std::vector<uint8_t> encoded, int channels, int sampleRate, std::string name)
    : encoded_(std::move(encoded)), decoded_(false), channels_(channels), sampleRate_(sampleRate),
      name_(std::move(name)) {}

void AudioClip::DecodeNow() const {
    std::lock_guard lock(decodeMutex_);
    if (decoded_.load(std::memory_order_relaxed)) {
        return;
    }
    bool complete = false;
    int channels = 0, rate = 0;
    std::vector<int16_t> pcm = DecodeOggSamples(encoded_, complete, channels, rate);
    if (channels == channels_ && rate == sampleRate_) {
        pcm_ = std::move(pcm);
    }
    if (!complete) {
        Log::Warning("audio: clip " + name_ + " did not decode whole (" +
                     std::to_string(pcm_.size() / size_t(channels_)) + " sample frames kept)");
    }
    std::vector<uint8_t>().swap(encoded_);
    decoded_.store(true, std::memory_order_release);
}

AudioClip::~AudioClip() {
    // Buffers of a device that was closed went with it.
    if (buffer_ != 0 && bufferDevice_ == AudioDevice::Generation() && !AudioDevice::IsNull()) {
        alDeleteBuffers(1, &buffer_);
    }
}

void AudioClip::Destroy() {
    std::lock_guard lock(decodeMutex_);
    destroyed_ = true;
    std::vector<int16_t>().swap(pcm_);
    std::vector<uint8_t>().swap(encoded_);
    decoded_.store(true, std::memory_order_release);
}

unsigned AudioClip::Buffer() const {
    if (AudioDevice::IsNull()) {
        return 0;
    }
    if (buffer_ != 0 && bufferDevice_ == AudioDevice::Generation()) {
        return buffer_;
    }
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    const std::vector<int16_t>& samples = pcm();
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 ALsizei(samples.size() * sizeof(int16_t)), sampleRate_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::Warning("audio: could not upload clip " + name_);
        return 0;
    }
    buffer_ = id;
    bufferDevice_ = AudioDevice::Generation();
    return buffer_;
}

} // namespace engine
