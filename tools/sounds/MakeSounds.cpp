// Synthesises the game's sound effects, tease sounds, role voices and music loops, and writes them
// as small mono Ogg Vorbis files under <assets>/audio/, with the clip lists the audio manager
// reads. Deterministic: the same build writes the same bytes (own noise source, fixed stream
// serials).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace fs = std::filesystem;

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Buffer = std::vector<float>;

struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

size_t Frames(double seconds) {
    return size_t(seconds * Rate + 0.5);
}
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Adds `voice` into `out` at `start`; with wrap, what runs past the end comes back at the start so
// a loop joins without a click.
void Mix(Buffer& out, const Buffer& voice, size_t start, float gain, bool wrap = false) {
    for (size_t i = 0; i < voice.size(); ++i) {
        size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap) {
                break;
            }
            at %= out.size();
        }
        out[at] += voice[i] * gain;
    }
}

enum class Wave { Sine, Triangle, Square, Saw };

float Osc(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return float(std::sin(2 * Pi * p));
    case Wave::Triangle:
        return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Square:
        // Softened square: fewer harsh harmonics at low bit rates.
        return float(std::tanh(4.0 * std::sin(2 * Pi * p)) * 0.8);
    case Wave::Saw:
        return float(2 * p - 1);
    }
    return 0;
}

// A tone whose frequency glides from f0 to f1 (exponentially) with an attack and an exponential
// decay; vibrato in semitones at vibHz.
Buffer Tone(Wave w, double f0, double f1, double seconds, double attack, double decay,
            double vibSemis = 0, double vibHz = 0) {
    Buffer b(Frames(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / Rate;
        const double k = t / seconds;
        double f = f0 * std::pow(f1 / f0, k);
        if (vibSemis != 0) {
            f *= std::pow(2.0, vibSemis * std::sin(2 * Pi * vibHz * t) / 12.0);
        }
        phase += f / Rate;
        double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        env *= decay > 0 ? std::exp(-t / decay) : 1.0;
        env *= std::min(1.0, (seconds - t) / 0.005); // no click at the end
        b[i] = Osc(w, phase) * float(env);
    }
    return b;
}

// Noise burst through a one-pole low-pass (tone 0..1: 1 = bright) with an exponential decay.
Buffer Burst(uint32_t seed, double seconds, double decay, double tone, bool highpass = false) {
    Noise n(seed);
    Buffer b(Frames(seconds));
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / Rate;
        const float x = n.Next();
        lp += float(tone) * (x - lp);
        const float y = highpass ? x - lp : lp;
        b[i] = y * float(std::exp(-t / decay) * std::min(1.0, (seconds - t) / 0.003));
    }
    return b;
}

// A vowel-like voice: harmonics of f weighted by two formants, gliding along a pitch contour.
Buffer Voice(const std::vector<double>& notes, double noteSeconds, double formant1, double formant2,
             double vibSemis) {
    Buffer out(Frames(noteSeconds * double(notes.size()) + 0.1));
    for (size_t n = 0; n < notes.size(); ++n) {
        const double f = Midi(notes[n]);
        Buffer note(Frames(noteSeconds + 0.08));
        double phase = 0;
        for (size_t i = 0; i < note.size(); ++i) {
            const double t = double(i) / Rate;
            const double fv = f * std::pow(2.0, vibSemis * std::sin(2 * Pi * 5.5 * t) / 12.0);
            phase += fv / Rate;
            double s = 0;
            for (int h = 1; h <= 8; ++h) {
                const double hf = f * h;
                const double w = std::exp(-std::pow((hf - formant1) / 300.0, 2)) +
                                 0.6 * std::exp(-std::pow((hf - formant2) / 500.0, 2)) + 0.05 / h;
                s += w * std::sin(2 * Pi * phase * h);
            }
            const double env = std::min(1.0, t / 0.02) * std::exp(-t / (noteSeconds * 0.9)) *
                               std::min(1.0, (double(note.size()) / Rate - t) / 0.01);
            note[i] = float(s * env);
        }
        Mix(out, note, Frames(noteSeconds * double(n)), 1.0f);
    }
    return out;
}

Buffer Concat(std::initializer_list<std::pair<const Buffer*, double>> parts, double total) {
    Buffer out(Frames(total));
    for (auto& [b, at] : parts) {
        Mix(out, *b, Frames(at), 1.0f);
    }
    return out;
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float x : b) {
        m = std::max(m, std::abs(x));
    }
    if (m > 0) {
        for (float& x : b) {
            x *= peak / m;
        }
    }
}

// ---- music ------------------------------------------------------------------------------------

struct Song {
    double bpm;
    int bars;
    std::vector<int> chords;    // root note (MIDI) per bar
    std::vector<bool> minor;    // per bar
    std::vector<double> melody; // one entry per eighth note; 0 = rest
    Wave lead;
    bool drive; // busier drums for battle
};

Buffer RenderSong(const Song& s) {
    const double beat = 60.0 / s.bpm;
    const double eighth = beat / 2;
    Buffer out(Frames(beat * 4 * s.bars));
    for (int bar = 0; bar < s.bars; ++bar) {
        const double t0 = bar * 4 * beat;
        const int root = s.chords[size_t(bar) % s.chords.size()];
        const int third = s.minor[size_t(bar) % s.minor.size()] ? 3 : 4;
        // Bass on every beat, root and fifth.
        for (int b = 0; b < 4; ++b) {
            const double f = Midi(root - 12 + (b % 2 ? 7 : 0));
            Mix(out, Tone(Wave::Triangle, f, f, beat * 0.9, 0.005, beat * 0.6),
                Frames(t0 + b * beat), 0.45f, true);
        }
        // Chord pad, arpeggiated in eighths.
        const int arp[4] = {0, third, 7, 12};
        for (int e = 0; e < 8; ++e) {
            const double f = Midi(root + arp[e % 4]);
            Mix(out, Tone(Wave::Sine, f, f, eighth * 1.5, 0.01, eighth * 0.8),
                Frames(t0 + e * eighth), 0.18f, true);
        }
        // Drums: kick on 1 and 3 (every beat when driving), hats on eighths, snare on 2 and 4.
        for (int b = 0; b < 4; ++b) {
            if (s.drive || b % 2 == 0) {
                Mix(out, Tone(Wave::Sine, 150, 45, 0.18, 0.001, 0.08), Frames(t0 + b * beat), 0.6f,
                    true);
            }
            if (b % 2 == 1) {
                Mix(out, Burst(uint32_t(77 + bar * 4 + b), 0.15, 0.05, 0.6), Frames(t0 + b * beat),
                    0.25f, true);
            }
        }
        for (int e = 0; e < 8; ++e) {
            Mix(out, Burst(uint32_t(1000 + bar * 8 + e), 0.04, 0.012, 0.5, true),
                Frames(t0 + e * eighth), s.drive ? 0.12f : 0.07f, true);
        }
        // Melody.
        for (int e = 0; e < 8; ++e) {
            const size_t idx = size_t(bar * 8 + e);
            if (idx >= s.melody.size() || s.melody[idx] == 0) {
                continue;
            }
            const double f = Midi(s.melody[idx]);
            Mix(out, Tone(s.lead, f, f, eighth * 1.8, 0.01, eighth * 1.2, 0.1, 5.0),
                Frames(t0 + e * eighth), 0.28f, true);
        }
    }
    Normalize(out, 0.7f);
    return out;
}

// ---- encoding ---------------------------------------------------------------------------------

bool WriteOgg(const fs::path& file, const Buffer& pcm, float quality, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, Rate, quality) != 0) {
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::ofstream out(file, std::ios::binary);
    auto flushPage = [&](bool force) {
        ogg_page og;
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.write(reinterpret_cast<const char*>(og.header), og.header_len);
            out.write(reinterpret_cast<const char*>(og.body), og.body_len);
        }
    };
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    flushPage(true);
    size_t pos = 0;
    const size_t chunk = 1024;
    for (;;) {
        const size_t n = std::min(chunk, pcm.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            std::copy(pcm.begin() + long(pos), pcm.begin() + long(pos + n), buf[0]);
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPage(false);
            }
        }
        if (n == 0) {
            break;
        }
    }
    flushPage(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return bool(out);
}

// ---- the clips --------------------------------------------------------------------------------

struct Clip {
    std::string path; // under audio/, without ".ogg"
    std::function<Buffer()> make;
    float quality = 0.0f;
};

Buffer Click() {
    Buffer a = Tone(Wave::Sine, 1800, 1200, 0.05, 0.001, 0.012);
    Buffer b = Burst(3, 0.02, 0.004, 0.8);
    Mix(a, b, 0, 0.4f);
    return a;
}

Buffer Close() {
    Buffer a = Tone(Wave::Triangle, 900, 450, 0.12, 0.002, 0.05);
    return a;
}

Buffer Coins() {
    // Three bright pings climbing, with a shimmer.
    Buffer out(Frames(0.7));
    const double notes[] = {88, 93, 100};
    for (int i = 0; i < 3; ++i) {
        const double f = Midi(notes[i]);
        Buffer p = Tone(Wave::Sine, f, f, 0.4, 0.002, 0.12);
        Buffer q = Tone(Wave::Sine, f * 2.01, f * 2.01, 0.3, 0.002, 0.06);
        Mix(out, p, Frames(0.08 * i), 0.6f);
        Mix(out, q, Frames(0.08 * i), 0.25f);
    }
    return out;
}

Buffer BossHit() {
    Buffer thump = Tone(Wave::Sine, 180, 50, 0.3, 0.001, 0.09);
    Buffer crack = Burst(11, 0.25, 0.06, 0.35);
    Buffer zap = Tone(Wave::Square, 1200, 300, 0.2, 0.001, 0.07, 1.0, 40);
    Buffer out(Frames(0.35));
    Mix(out, thump, 0, 0.8f);
    Mix(out, crack, 0, 0.5f);
    Mix(out, zap, 0, 0.25f);
    return out;
}

Buffer BossBadge() {
    // A short warning horn: two low notes.
    Buffer a = Tone(Wave::Saw, Midi(50), Midi(50), 0.2, 0.01, 0.3);
    Buffer b = Tone(Wave::Saw, Midi(53), Midi(53), 0.3, 0.01, 0.3);
    return Concat({{&a, 0.0}, {&b, 0.18}}, 0.5);
}

Buffer Arpeggio(std::vector<double> notes, double step, Wave w, double tail) {
    Buffer out(Frames(step * double(notes.size()) + tail));
    for (size_t i = 0; i < notes.size(); ++i) {
        const double f = Midi(notes[i]);
        const bool last = i + 1 == notes.size();
        Mix(out, Tone(w, f, f, last ? tail : step * 1.5, 0.005, last ? tail * 0.5 : step),
            Frames(step * double(i)), 0.5f);
    }
    return out;
}

Buffer Reward() {
    return Arpeggio({72, 76, 79, 84, 88}, 0.07, Wave::Triangle, 0.45);
}

Buffer Hit() {
    Buffer thud = Tone(Wave::Sine, 220, 70, 0.15, 0.001, 0.05);
    Buffer slap = Burst(21, 0.1, 0.025, 0.5);
    Buffer out(Frames(0.16));
    Mix(out, thud, 0, 0.8f);
    Mix(out, slap, 0, 0.6f);
    return out;
}

Buffer Critical() {
    Buffer out = Hit();
    out.resize(Frames(0.5));
    Buffer ring = Tone(Wave::Square, Midi(84), Midi(96), 0.35, 0.002, 0.12, 0.3, 12);
    Buffer boom = Tone(Wave::Sine, 120, 35, 0.4, 0.001, 0.15);
    Mix(out, ring, Frames(0.02), 0.35f);
    Mix(out, boom, 0, 0.7f);
    return out;
}

Buffer Skill(int id) {
    // Each skill its own rising sweep and timbre.
    const double base = Midi(60 + id * 3);
    const Wave waves[] = {Wave::Triangle, Wave::Square,   Wave::Sine,
                          Wave::Saw,      Wave::Triangle, Wave::Square};
    Buffer sweep = Tone(waves[(id - 1) % 6], base, base * 2.5, 0.45, 0.02, 0.25, 0.4, 7 + id);
    Buffer sparkle = Burst(uint32_t(40 + id), 0.45, 0.15, 0.9, true);
    Mix(sweep, sparkle, 0, 0.15f);
    // A bright sweep rings past its peak once encoded: give it more headroom.
    Normalize(sweep, 0.7f);
    return sweep;
}

Buffer LevelFanfare() {
    // Ta-ta-ta-taaa in C major, with a chord under the last note.
    Buffer out(Frames(1.6));
    const double notes[] = {67, 67, 67, 72};
    const double at[] = {0.0, 0.12, 0.24, 0.4};
    for (int i = 0; i < 4; ++i) {
        const double f = Midi(notes[i]);
        const double len = i == 3 ? 1.1 : 0.14;
        Mix(out, Tone(Wave::Square, f, f, len, 0.005, i == 3 ? 0.6 : 0.1, i == 3 ? 0.15 : 0, 6),
            Frames(at[i]), 0.4f);
    }
    for (double n : {60.0, 64.0, 67.0}) {
        const double f = Midi(n);
        Mix(out, Tone(Wave::Triangle, f, f, 1.1, 0.01, 0.6), Frames(0.4), 0.25f);
    }
    return out;
}

// Tease sounds: playful, cartoon "giggle" trills and hums; nothing more. Slow ones are a gentle
// two-note hum, fast ones a bubbly rising trill. Man = lower voice, woman = higher; each room
// (index 0..3) has its own colour.
Buffer Tease(int room, bool woman, bool fast) {
    const double root = (woman ? 69 : 57) + room * 2;
    const double f1 = woman ? 800 : 550;
    const double f2 = (woman ? 2400 : 1700) + room * 150;
    if (!fast) {
        return Voice({root, root + 4, root + 2}, 0.22, f1, f2, 0.25);
    }
    std::vector<double> notes;
    for (int i = 0; i < 8; ++i) {
        notes.push_back(root + (i % 2 ? 5 : 0) + i);
    }
    return Voice(notes, 0.075, f1, f2, 0.5);
}

// Role voices: a cheerful three-note call, one pitch per role; the "special" form is calmer.
Buffer RoleVoice(int role, bool special) {
    const double root = 64 + (role % 6) * 2 + (role > 6 ? 1 : 0);
    if (special) {
        return Voice({root, root - 3}, 0.2, 700, 2200, 0.2);
    }
    return Voice({root, root + 4, root + 7}, 0.15, 750 + role * 20, 2300 + role * 40, 0.35);
}

Song Town() {
    // Bright major loop, 8 bars at 112 bpm: I - V - vi - IV twice.
    Song s{112, 8, {60, 67, 69, 65}, {false, false, true, false}, {}, Wave::Triangle, false};
    const double m[] = {76, 0, 79, 77, 76, 74, 72, 0, 74, 0,  71, 72, 74, 76, 74, 0,
                        72, 0, 76, 74, 72, 71, 69, 0, 69, 72, 77, 76, 77, 74, 72, 0};
    s.melody.assign(std::begin(m), std::end(m));
    s.melody.insert(s.melody.end(), std::begin(m), std::end(m));
    s.melody[56] = 72; // the second time round ends on the tonic
    s.melody[57] = 0;
    return s;
}

Song Battle() {
    // Driving minor loop, 4 bars at 140 bpm: i - VI - VII - i.
    Song s{140, 4, {57, 65, 67, 57}, {true, false, false, true}, {}, Wave::Square, true};
    const double m[] = {69, 69, 72, 69, 76, 74, 72, 71, 72, 72, 77, 76, 74, 72, 69, 0,
                        74, 74, 79, 77, 76, 74, 72, 71, 69, 72, 76, 72, 69, 0,  64, 0};
    s.melody.assign(std::begin(m), std::end(m));
    return s;
}

Song Room(int i) {
    // Four bars of a soft, dreamy loop per room, each in its own key.
    const int k = 60 + i * 2;
    Song s{96, 4, {k, k + 5, k + 9, k + 7}, {false, false, true, false}, {}, Wave::Sine, false};
    const double m[] = {0, 76, 0, 79, 0, 77, 76, 0, 0, 74, 0, 77, 0,  76, 74, 0,
                        0, 72, 0, 76, 0, 74, 72, 0, 0, 71, 0, 74, 72, 0,  0,  0};
    for (double n : m) {
        s.melody.push_back(n == 0 ? 0 : n + i * 2);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sounds <assets folder>\n");
        return 2;
    }
    const fs::path root = fs::path(argv[1]) / "audio";

    std::vector<Clip> clips = {
        {"data/click", Click},
        {"data/close", Close},
        {"data/coins", Coins},
        {"data/boss_hit", BossHit},
        {"data/boss_badge", BossBadge},
        {"data/reward", Reward},
        {"cut/critical", Critical},
        {"cut/hit", Hit},
        {"cut/level_passed", LevelFanfare},
    };
    for (int id = 1; id <= 6; ++id) {
        clips.push_back({"cut/skill" + std::to_string(id), [id] { return Skill(id); }});
    }
    clips.push_back({"background/town", [] { return RenderSong(Town()); }, 0.1f});
    clips.push_back({"background/battle", [] { return RenderSong(Battle()); }, 0.1f});
    for (int i = 1; i <= 4; ++i) {
        clips.push_back(
            {"background/room" + std::to_string(i), [i] { return RenderSong(Room(i - 1)); }, 0.1f});
    }
    // The tease table: per room, slow man, slow woman, fast man, fast woman.
    const int tease[4][4] = {
        {43, 37, 44, 38}, {45, 31, 46, 32}, {57, 25, 58, 26}, {47, 29, 48, 30}};
    for (int room = 0; room < 4; ++room) {
        for (int k = 0; k < 4; ++k) {
            const bool woman = k % 2 == 1, fast = k >= 2;
            clips.push_back({"music/" + std::to_string(tease[room][k]) + "tease",
                             [=] { return Tease(room, woman, fast); }});
        }
    }
    // Role voices, named as the game configuration's roleMusic table names them ("common" once
    // the role is teased enough, "special" otherwise), one voice per role.
    const fs::path config = fs::path(argv[1]) / "config" / "GameConfig.json";
    std::ifstream configFile(config);
    const auto j = nlohmann::json::parse(configFile, nullptr, false);
    if (!j.is_object() || !j.contains("role") || !j.contains("roleMusic")) {
        std::fprintf(stderr, "no role or roleMusic table in %s\n", config.c_str());
        return 1;
    }
    for (int role = 1; role <= 11; ++role) {
        const std::string id = std::to_string(100 + role);
        const auto& r = j["role"].value(id, nlohmann::json::object());
        const auto& music =
            j["roleMusic"].value(r.value("womanName", ""), nlohmann::json::object());
        for (const char* kind : {"common", "special"}) {
            const std::string name = music.value(kind, "");
            if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
                std::fprintf(stderr, "role %s: no usable %s voice name\n", id.c_str(), kind);
                return 1;
            }
            const bool special = std::string(kind) == "special";
            clips.push_back(
                {"music/" + name, [role, special] { return RoleVoice(role, special); }});
        }
    }

    int serial = 1;
    for (const Clip& c : clips) {
        Buffer pcm = c.make();
        if (c.path.rfind("background/", 0) != 0 && c.path.rfind("cut/skill", 0) != 0) {
            Normalize(pcm, 0.8f); // headroom: the encoder overshoots a little
        }
        const fs::path file = root / (c.path + ".ogg");
        fs::create_directories(file.parent_path());
        if (!WriteOgg(file, pcm, c.quality, serial++)) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-28s %6.2f s %7ju bytes\n", c.path.c_str(), double(pcm.size()) / Rate,
                    std::uintmax_t(fs::file_size(file)));
    }
    // The clip lists of the audio manager, by index (effects, battle sounds, music).
    const char* lists = R"({
  "data": ["audio/data/click.ogg", "audio/data/close.ogg", "audio/data/coins.ogg",
           "audio/data/boss_hit.ogg", "audio/data/boss_badge.ogg", "audio/data/reward.ogg"],
  "cut": ["audio/cut/critical.ogg", "audio/cut/hit.ogg", "audio/cut/skill1.ogg",
          "audio/cut/skill2.ogg", "audio/cut/skill3.ogg", "audio/cut/skill4.ogg",
          "audio/cut/skill5.ogg", "audio/cut/skill6.ogg", "audio/cut/level_passed.ogg"],
  "background": ["audio/background/town.ogg", "audio/background/room1.ogg",
                 "audio/background/room2.ogg", "audio/background/room3.ogg",
                 "audio/background/room4.ogg", "audio/background/battle.ogg"]
}
)";
    std::ofstream(root / "clips.json") << lists;
    return 0;
}
