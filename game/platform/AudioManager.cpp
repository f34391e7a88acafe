// The audio manager.
#include "game/platform/AudioManager.h"

#include "engine/assets/InstalledContent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/platform/ResourceMgr.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Entries follow the order of the matching enum, so CarSlowMan, value 1, gives "Music/45tease".
// Reordering either side changes which sound plays.
constexpr const char* SlowMan[] = {"Music/43tease", "Music/45tease", "Music/57tease",
                                   "Music/47tease"};
constexpr const char* SlowWoman[] = {"Music/37tease", "Music/31tease", "Music/25tease",
                                     "Music/29tease"};
constexpr const char* FastMan[] = {"Music/44tease", "Music/46tease", "Music/58tease",
                                   "Music/48tease"};
constexpr const char* FastWoman[] = {"Music/38tease", "Music/32tease", "Music/26tease",
                                     "Music/30tease"};

// The array reference fixes the length at 4, so a table of another size does not compile. A value
// outside the enum falls back to entry 0; a negative one becomes a huge size_t and takes the same
// path.
template <class E>
const char* Pick(const char* const (&table)[4], E value) {
    const auto i = static_cast<size_t>(value);
    return i < 4 ? table[i] : table[0];
}

std::shared_ptr<engine::AudioClip> LoadMusic(const std::string& path) {
    return ResourceMgr::instance().LoadResourceFromResources<engine::AudioClip>(path);
}

} // namespace

// Both sources exist from construction on, so the play and volume methods can use them without a
// null check, even before Awake.
AudioManager::AudioManager()
    : sFXPlayer(std::make_unique<engine::AudioSource>()),
      musicPlayer(std::make_unique<engine::AudioSource>()) {}

// A copy (Instantiate) gets sources of its own and the same clip lists.
AudioManager::AudioManager(const AudioManager& other)
    : MonoSingleton(other), data(other.data), cut(other.cut), background(other.background),
      sFXPlayer(std::make_unique<engine::AudioSource>()),
      musicPlayer(std::make_unique<engine::AudioSource>()) {}

const char* AudioManager::SlowClip(ManSlowType man) {
    return Pick(SlowMan, man);
}
const char* AudioManager::SlowClip(WomanSlowType woman) {
    return Pick(SlowWoman, woman);
}
const char* AudioManager::FastClip(ManFastType man) {
    return Pick(FastMan, man);
}
const char* AudioManager::FastClip(WomanFastType woman) {
    return Pick(FastWoman, woman);
}

void AudioManager::Awake() {
    // Loads only when all three lists are empty, so a copy that already received its clips does
    // not read the file again.
    if (data.empty() && cut.empty() && background.empty()) {
        LoadClipLists();
    }
}

bool AudioManager::LoadClipLists() {
    const auto file = engine::InstalledContent::Locate(ClipListsFile);
    if (!file) {
        engine::Log::Error(std::string("audio: no clip lists at ") + ClipListsFile);
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so
    // syntax errors and a wrong top-level type share the error path below.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error(std::string("audio: unreadable clip lists ") + ClipListsFile);
        return false;
    }
    // Clears the list before looking for its key, so a missing or non-array entry leaves it empty
    // rather than keeping old clips. That case is not logged and LoadClipLists still returns true.
    auto fill = [&](const char* name, std::vector<std::shared_ptr<engine::AudioClip>>& list) {
        list.clear();
        if (!j.contains(name) || !j[name].is_array()) {
            return;
        }
        for (const auto& entry : j[name]) {
            std::shared_ptr<engine::AudioClip> clip;
            if (entry.is_string() && engine::IsSafeRelativePath(entry.get<std::string>())) {
                if (auto f = engine::InstalledContent::Locate(entry.get<std::string>())) {
                    clip = engine::AudioClip::LoadFile(*f);
                }
            }
            if (!clip) {
                engine::Log::Error(std::string("audio: clip missing in ") + name + ": " +
                                   entry.dump());
            }
            // A failed clip is stored as null to keep the later indices in place: if the second of
            // three entries fails, the third is still index 2.
            list.push_back(std::move(clip));
        }
    };
    fill("data", data);
    fill("cut", cut);
    fill("background", background);
    return true;
}

std::shared_ptr<engine::AudioClip>
AudioManager::At(const std::vector<std::shared_ptr<engine::AudioClip>>& list, int index,
                 const char* name) {
    // The bounds are tested before the element is read, and a null slot left by loading counts as
    // no clip. Callers therefore only need to test the returned pointer.
    if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]) {
        engine::Log::Error(std::string("audio: no clip ") + std::to_string(index) + " in " + name);
        return nullptr;
    }
    return list[size_t(index)];
}

// Callers put their clip on the source first. If a sound is still playing, the new one is not
// started or queued.
void AudioManager::PlaySfx() {
    if (!sFXPlayer->isPlaying()) {
        sFXPlayer->PlayOneShot(sFXPlayer->clip, sFXPlayer->volume());
    }
}

// An index with no clip is logged and changes nothing (the sources keep what they play).
void AudioManager::DataPlay(int index) {
    if (auto clip = At(data, index, "data")) {
        sFXPlayer->clip = std::move(clip);
        PlaySfx();
    }
}

void AudioManager::CutPlay(int index) {
    if (auto clip = At(cut, index, "cut")) {
        sFXPlayer->clip = std::move(clip);
        PlaySfx();
    }
}

void AudioManager::BackGroudPlay(int index) {
    auto clip = At(background, index, "background");
    // Asking for the track that was started last does nothing, so repeated calls do not restart it
    // from the beginning.
    if (!clip || clip == LastMusic) {
        return;
    }
    musicPlayer->Stop();
    musicPlayer->clip = clip;
    musicPlayer->SetLoop(true);
    musicPlayer->Play();
    LastMusic = clip;
}

void AudioManager::BackgroudSlowPlay(ManSlowType man, WomanSlowType woman) {
    // Picks one of the two voices: 1 takes the man's clip and any other result the woman's. Only
    // the chosen clip is loaded.
    const int pick = engine::Random::Range(1, 3);
    sFXPlayer->clip = LoadMusic(pick == 1 ? SlowClip(man) : SlowClip(woman));
    PlaySfx();
}

void AudioManager::BagroundFastPlay(ManFastType man, WomanFastType woman) {
    const int pick = engine::Random::Range(1, 3);
    engine::Log::Info(std::to_string(pick));
    sFXPlayer->clip = LoadMusic(pick == 1 ? FastClip(man) : FastClip(woman));
    // The pitch is drawn between 0.9 and 1.1 before playback starts, so repeats of one clip can
    // sound different. The slow variant does not set a pitch.
    sFXPlayer->SetPitch(engine::Random::Range(MIN_PITCH, MAX_PITCH));
    PlaySfx();
}

// Plays a role's voice, chosen by the player's record for that role. The role supplies womanName,
// which finds the voice paths, while the id itself gives the position in the player's girls list.
void AudioManager::FigureCommonMusic(int roleId) {
    const Role* role = GameConfig::FindRole(roleId);
    const RoleMusic* music = role ? GameConfig::FindRoleMusic(role->womanName) : nullptr;
    const PlayerVo* player = GameMgr::instance().playerVo();
    // The last two digits count from 1: role 1001 gives index 0 and 1012 gives 11. An id ending in
    // 00 gives -1, which the range check below rejects before the cast to size_t.
    const int index = roleId % 100 - 1;
    const girl* record = nullptr;
    if (player != nullptr && player->girls && index >= 0 && size_t(index) < player->girls->size()) {
        record = (*player->girls)[size_t(index)].get();
    }
    // An unknown role, missing voice paths, no player and an empty record all end here, before
    // path or the source's clip changes.
    if (music == nullptr || record == nullptr) {
        engine::Log::Error("audio: no voice for role " + std::to_string(roleId));
        return;
    }
    // A value of 19 plays the special voice and 20 the common one, unless isShield is set, which
    // selects special at any value.
    if (record->value < 20 || GameConfig::globalConfig.isShield) {
        path = music->special;
    } else {
        path = music->common;
        engine::Log::Info(path);
    }
    // path is kept without the folder, so the prefix is added only for loading.
    sFXPlayer->clip = LoadMusic("Music/" + path);
    PlaySfx();
}

void AudioManager::StopSound() {
    sFXPlayer->Stop();
}
void AudioManager::StopMusic() {
    musicPlayer->Stop();
}

// Copies the stored effect volume to the source. Nothing here watches the settings, so this has to
// be called after they change; without audio data the current volume stays.
void AudioManager::ModifySound() {
    if (const AudioData* a = GameMgr::instance().audioData()) {
        sFXPlayer->SetVolume(a->sFXvolume);
    }
}

// Does the same for the music source, using its own stored volume, so the two levels are
// independent.
void AudioManager::ModifMusic() {
    if (const AudioData* a = GameMgr::instance().audioData()) {
        musicPlayer->SetVolume(a->musicvolume);
    }
}
