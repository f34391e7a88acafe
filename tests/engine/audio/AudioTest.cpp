// Clips, sources and the output device: decoding, play state on the null device, and what a
// real mixer writes (through OpenAL's wave-file driver).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int Rate = 44100;

std::shared_ptr<AudioClip> Sine(float hz, float seconds, float amplitude = 0.5f) {
    std::vector<int16_t> pcm(size_t(seconds * Rate));
    for (size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = int16_t(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * double(i) / Rate));
    }
    return AudioClip::FromSamples(std::move(pcm), 1, Rate, "sine");
}

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& pcm, int channels, int rate, int bits) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    const uint32_t dataBytes = uint32_t(pcm.size() * size_t(bits / 8));
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (int16_t s : pcm) {
        if (bits == 16) {
            u16(uint16_t(s));
        } else {
            b.push_back(uint8_t((s >> 8) + 128));
        }
    }
    return b;
}

bool WaitUntilSilent(const AudioSource& source, double timeoutSeconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (source.isPlaying()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs one test of this binary in a fresh process with extra environment, so the audio library
// reads its configuration anew. Returns the child's exit status.
int RunChild(const std::string& filter, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& x : extraEnv) {
            replaced = replaced || x.rfind(key, 0) == 0;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.emplace_back("AUDIO_TEST_CHILD=1");
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string arg = "--gtest_filter=" + filter;
    char* argv[] = {self.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    // The child has its own timeouts; this bounds the wait in case it hangs anyway.
    for (int i = 0; i < 3000; ++i) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -2;
}

bool IsChild() {
    return std::getenv("AUDIO_TEST_CHILD") != nullptr;
}

fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

struct Segment {
    size_t begin, end; // sample frames
};

// Runs of sound separated by at least `gap` frames of near-silence.
std::vector<Segment> SoundSegments(const std::vector<int16_t>& pcm, size_t gap) {
    std::vector<Segment> out;
    size_t quiet = gap;
    for (size_t i = 0; i < pcm.size(); ++i) {
        if (std::abs(int(pcm[i])) > 500) {
            if (quiet >= gap) {
                out.push_back({i, i + 1});
            }
            out.back().end = i + 1;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return out;
}

// Frequency from rising zero crossings over the middle of a segment.
double Frequency(const std::vector<int16_t>& pcm, Segment s, int rate) {
    const size_t margin = (s.end - s.begin) / 10;
    size_t first = 0, last = 0, count = 0;
    for (size_t i = s.begin + margin + 1; i < s.end - margin; ++i) {
        if (pcm[i - 1] < 0 && pcm[i] >= 0) {
            if (count == 0) {
                first = i;
            }
            last = i;
            ++count;
        }
    }
    if (count < 2) {
        return 0.0;
    }
    return double(count - 1) * rate / double(last - first);
}

} // namespace

TEST(AudioClip, DecodesWavAndRejectsOtherBytes) {
    const std::vector<int16_t> pcm = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
    struct Case {
        int channels, bits;
    };
    for (Case c : {Case{1, 16}, Case{2, 16}, Case{1, 8}}) {
        auto clip = AudioClip::Decode(WavBytes(pcm, c.channels, 22050, c.bits), "t");
        ASSERT_TRUE(clip) << c.channels << "ch " << c.bits << " bit";
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->samples(), int64_t(pcm.size()) / c.channels);
        if (c.bits == 16) {
            EXPECT_EQ(clip->pcm(), pcm);
        } else {
            EXPECT_NEAR(clip->pcm()[1], 1000, 256);
        }
    }
    auto truncated = WavBytes(pcm, 1, 22050, 16);
    truncated.resize(truncated.size() - 6); // the data chunk claims more than the file holds
    auto clip = AudioClip::Decode(truncated, "cut");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 5);

    const std::vector<uint8_t> junk = {'O', 'g', 'g', 'S', 1, 2, 3};
    EXPECT_FALSE(AudioClip::Decode(junk, "junk"));
    EXPECT_FALSE(AudioClip::Decode({}, "empty"));
    EXPECT_FALSE(AudioClip::LoadFile("/nonexistent/clip.ogg"));
    EXPECT_FALSE(AudioClip::FromSamples({1, 2, 3}, 2, Rate, "odd"));
}

// ctest runs these with ALSOFT_DRIVERS=null: a real mixer with no output, so play state is real.
std::vector<uint8_t> FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ogg Vorbis files are read at once and decoded on the worker thread, or by whoever needs the
// samples first; either way the samples are the ones an immediate decode gives.
TEST(AudioClip, OggFilesDecodeLaterToTheSameSamples) {
    const fs::path dir = fs::path(GAME_ASSETS_DIR) / "audio";
    const std::vector<fs::path> files = {dir / "data/click.ogg", dir / "background/town.ogg",
                                         dir / "cut/hit.ogg"};
    std::vector<std::shared_ptr<AudioClip>> loaded;
    for (const fs::path& f : files) {
        loaded.push_back(AudioClip::LoadFile(f));
        ASSERT_TRUE(loaded.back()) << f;
    }
    // Whoever asks first gets the samples, decoded by the worker or right there.
    EXPECT_GT(loaded[1]->length(), 5.0f);
    AudioClip::WaitForDecoder();
    for (size_t i = 0; i < files.size(); ++i) {
        auto now = AudioClip::Decode(FileBytes(files[i]), "now");
        ASSERT_TRUE(now);
        EXPECT_TRUE(loaded[i]->decoded());
        EXPECT_EQ(loaded[i]->channels(), now->channels());
        EXPECT_EQ(loaded[i]->frequency(), now->frequency());
        EXPECT_EQ(loaded[i]->pcm(), now->pcm()) << files[i];
        EXPECT_EQ(loaded[i]->name(), files[i].stem().string());
    }
    // Clips let go before the worker reaches them are skipped; one destroyed first is silent.
    for (int i = 0; i < 20; ++i) {
        AudioClip::LoadFile(files[0]);
    }
    auto destroyed = AudioClip::LoadFile(files[1]);
    destroyed->Destroy();
    EXPECT_EQ(destroyed->length(), 0.0f);
    AudioClip::WaitForDecoder();
    EXPECT_EQ(destroyed->length(), 0.0f);
}

TEST(AudioClip, ABrokenOggFileKeepsWhatDecodedOrIsRefused) {
    const fs::path dir = TempDir("broken-ogg");
    const std::vector<uint8_t> whole =
        FileBytes(fs::path(GAME_ASSETS_DIR) / "audio/background/town.ogg");
    auto full = AudioClip::Decode(whole, "whole");
    ASSERT_TRUE(full);

    // Cut part-way: the headers are there, the samples before the cut are kept.
    std::vector<uint8_t> half(whole.begin(), whole.begin() + ptrdiff_t(whole.size() / 2));
    std::ofstream(dir / "half.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(half.data()), std::streamsize(half.size()));
    auto cut = AudioClip::LoadFile(dir / "half.ogg");
    ASSERT_TRUE(cut) << "the header is whole";
    ASSERT_GT(cut->samples(), 0);
    EXPECT_LT(cut->samples(), full->samples());
    EXPECT_TRUE(std::equal(cut->pcm().begin(), cut->pcm().end(), full->pcm().begin()));

    // Cut inside the setup headers: the layout is known, nothing decodes, it plays as silence.
    std::vector<uint8_t> head(whole.begin(), whole.begin() + 200);
    std::ofstream(dir / "head.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    auto headOnly = AudioClip::LoadFile(dir / "head.ogg");
    ASSERT_TRUE(headOnly);
    EXPECT_EQ(headOnly->channels(), full->channels());
    EXPECT_EQ(headOnly->length(), 0.0f);
    // Not Vorbis at all: refused when loading.
    std::ofstream(dir / "junk.ogg", std::ios::binary) << "OggS and then nothing of the kind";
    EXPECT_FALSE(AudioClip::LoadFile(dir / "junk.ogg"));
    fs::remove_all(dir);
}

TEST(AudioSource, PlayLoopOneShotAndStop) {
    AudioSource source;
    EXPECT_FALSE(source.isPlaying());
    source.Play(); // no clip: nothing happens
    EXPECT_FALSE(source.isPlaying());

    source.clip = Sine(440, 0.1f);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(WaitUntilSilent(source, 3.0));

    source.SetLoop(true);
    source.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(source.isPlaying()) << "a looping clip keeps playing past its end";
    EXPECT_LT(source.time(), 0.1f) << "the position wraps round the loop";
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    source.PlayOneShot(Sine(880, 0.05f), 0.5f);
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    source.Stop();
    EXPECT_FALSE(source.isPlaying()) << "Stop ends the clip and the one-shots";

    source.SetLoop(false);
    source.PlayOneShot(Sine(880, 0.1f));
    EXPECT_TRUE(source.isPlaying()) << "a one-shot alone counts as playing";
    EXPECT_TRUE(WaitUntilSilent(source, 3.0));

    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
}

TEST(AudioSource, OneShotPoolReusesTheOldestVoice) {
    AudioSource source;
    auto longClip = Sine(300, 5.0f);
    for (size_t i = 0; i < AudioSource::MaxOneShots * 2; ++i) {
        source.PlayOneShot(longClip);
    }
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

// Child half of the no-device test: the driver list names nothing that exists.
TEST(AudioChild, NoDevice) {
    if (!IsChild()) {
        GTEST_SKIP() << "runs only inside NullDevice.NoSoundDeviceIsNotAFailure";
    }
    AudioSource source;
    ASSERT_TRUE(AudioDevice::IsNull());
    EXPECT_EQ(AudioDevice::Name(), "null");
    source.clip = Sine(440, 0.1f);
    source.Play();
    ASSERT_TRUE(source.isPlaying()) << "the null device keeps time";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_GT(source.time(), 0.01f);
    ASSERT_TRUE(WaitUntilSilent(source, 3.0));
    source.SetLoop(true);
    source.SetPitch(2.0f);
    source.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(source.isPlaying());
    source.Stop();
    ASSERT_FALSE(source.isPlaying());
    source.SetLoop(false);
    source.PlayOneShot(Sine(440, 0.2f)); // at pitch 2 this ends after about 0.1 s
    ASSERT_TRUE(source.isPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_FALSE(source.isPlaying());
}

TEST(NullDevice, NoSoundDeviceIsNotAFailure) {
    if (IsChild()) {
        GTEST_SKIP();
    }
    EXPECT_EQ(RunChild("AudioChild.NoDevice", {"ALSOFT_DRIVERS=no-such-driver"}), 0);
}

// Child half of the wave test: a clip at pitch 1, a pause, then one-shots at pitch 1.5: a tone,
// the same tone again after a stop (its voice still holds it), another clip, the first tone.
TEST(AudioChild, WaveOutput) {
    if (!IsChild()) {
        GTEST_SKIP() << "runs only inside WaveDriver.WritesWhatWasPlayed";
    }
    {
        AudioSource source;
        ASSERT_FALSE(AudioDevice::IsNull()) << "the wave driver should open";
        source.clip = Sine(440, 0.3f);
        source.Play();
        ASSERT_TRUE(WaitUntilSilent(source, 5.0));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        source.SetPitch(1.5f);
        const auto tone = Sine(440, 0.3f);
        for (const auto& clip : {tone, tone, Sine(330, 0.3f), tone}) {
            source.Stop();
            source.PlayOneShot(clip, 1.0f);
            ASSERT_TRUE(WaitUntilSilent(source, 5.0));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    AudioDevice::Close(); // finishes the file
}

TEST(WaveDriver, WritesWhatWasPlayed) {
    if (IsChild()) {
        GTEST_SKIP();
    }
    const fs::path dir = TempDir("wave-driver");
    const fs::path out = dir / "out.wav";
    const fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                           "frequency = 44100\nhrtf = false\n[wave]\nfile = "
                        << out.string() << "\n";
    ASSERT_EQ(
        RunChild("AudioChild.WaveOutput", {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf.string()}),
        0);
    auto written = AudioClip::LoadFile(out);
    ASSERT_TRUE(written) << "no readable wave file at " << out;
    ASSERT_EQ(written->channels(), 1);
    const int rate = written->frequency();
    const auto& pcm = written->pcm();

    double energy = 0;
    for (int16_t s : pcm) {
        energy += double(s) * s;
    }
    EXPECT_GT(std::sqrt(energy / double(pcm.size())), 1000.0) << "the file is silent";

    const auto segments = SoundSegments(pcm, size_t(rate / 20));
    ASSERT_EQ(segments.size(), 5u);
    // At pitch 1.5 a clip sounds a fifth higher and lasts two thirds as long.
    const double expected[] = {440.0, 660.0, 660.0, 495.0, 660.0};
    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Frequency(pcm, segments[i], rate), expected[i], expected[i] * 0.02);
        const double length = double(segments[i].end - segments[i].begin) / rate;
        EXPECT_NEAR(length, i == 0 ? 0.3 : 0.2, 0.03);
    }
    fs::remove_all(dir);
}
