// Decoding of Ogg Vorbis and WAV files into 16-bit PCM, and the device buffer made from it.
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

#include <AL/al.h>
#include <algorithm>
#include <cstring>
#include <fstream>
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

std::shared_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> b, std::string name) {
    MemoryReader reader{b, 0};
    OggVorbis_File vf;
    const ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) {
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int channels = info != nullptr ? info->channels : 0;
    const int rate = info != nullptr ? int(info->rate) : 0;
    if (channels < 1 || channels > 2 || rate <= 0) {
        ov_clear(&vf);
        return nullptr;
    }
    std::vector<int16_t> pcm;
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
            if (n < 0) {
                ov_clear(&vf);
                return nullptr;
            }
            break;
        }
        const size_t old = pcm.size();
        pcm.resize(old + size_t(n) / 2);
        std::memcpy(pcm.data() + old, buffer, size_t(n) / 2 * 2);
    }
    ov_clear(&vf);
    pcm.resize(pcm.size() - pcm.size() % size_t(channels));
    return std::make_shared<AudioClip>(std::move(pcm), channels, rate, std::move(name));
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return Decode(bytes, file.stem().string());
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

AudioClip::~AudioClip() {
    // Buffers of a device that was closed went with it.
    if (buffer_ != 0 && bufferDevice_ == AudioDevice::Generation() && !AudioDevice::IsNull()) {
        alDeleteBuffers(1, &buffer_);
    }
}

void AudioClip::Destroy() {
    destroyed_ = true;
    std::vector<int16_t>().swap(pcm_);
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
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
                 ALsizei(pcm_.size() * sizeof(int16_t)), sampleRate_);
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
