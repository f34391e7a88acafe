// All of the game's sound: looping music on one source; effects, role voices and the rooms'
// tease sounds on another. Effects, battle sounds and music are lists of clips addressed by
// index (read from "audio/clips.json" when the component wakes); voices and tease sounds are
// loaded by path from the resources folder ("Music/...") through the resource manager. One
// instance per run (a MonoSingleton, kept across scene loads).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/MonoSingleton.h"

#include <memory>
#include <string>
#include <vector>

// The rooms' tease sounds; the room view passes the same index for both tables of a call
// (house 1001 → 0, 1002 → 1, 1003 → 2, 1004 → 3).
enum class ManSlowType { ShowsSlowMan, CarSlowMan, LockerSlowMan, HotSpringSlowMan };
enum class WomanSlowType { ShowsSlowWoman, CarSlowWoman, LockerSlowWoman, HotSpringSlowWoman };
enum class ManFastType { ShowsFastMan, CarFastMan, LockerFastMan, HotSpringFastMan };
enum class WomanFastType { ShowsFastWoman, CarFastWoman, LockerFastWoman, HotSpringFastWoman };

class AudioManager : public engine::MonoSingleton<AudioManager> {
public:
    static constexpr float MIN_PITCH = 0.9f;
    static constexpr float MAX_PITCH = 1.1f;
    // Where the clip lists are, under the assets root.
    static constexpr const char* ClipListsFile = "audio/clips.json";

    std::vector<std::shared_ptr<engine::AudioClip>> data;       // short effects
    std::vector<std::shared_ptr<engine::AudioClip>> cut;        // battle and skill effects
    std::vector<std::shared_ptr<engine::AudioClip>> background; // music tracks
    // Made when the component is; the music source loops.
    std::unique_ptr<engine::AudioSource> sFXPlayer;
    std::unique_ptr<engine::AudioSource> musicPlayer;
    std::string path;                             // the last role voice, without "Music/"
    std::shared_ptr<engine::AudioClip> LastMusic; // the music track last started

    AudioManager();
    AudioManager(const AudioManager& other);

    void DataPlay(int index);
    void CutPlay(int index);
    void BackGroudPlay(int index);
    void BackgroudSlowPlay(ManSlowType man, WomanSlowType woman);
    void BagroundFastPlay(ManFastType man, WomanFastType woman);
    void FigureCommonMusic(int roleId);
    void StopSound();
    void StopMusic();
    void ModifySound();
    void ModifMusic();

    // The clip paths of the tease tables (with "Music/").
    static const char* SlowClip(ManSlowType man);
    static const char* SlowClip(WomanSlowType woman);
    static const char* FastClip(ManFastType man);
    static const char* FastClip(WomanFastType woman);

    // Reads the three clip lists; called on Awake. Returns false (lists left empty) when the file
    // is missing or unreadable; a clip that does not decode stays as an empty slot.
    bool LoadClipLists();

protected:
    void Awake() override;

private:
    // Plays the effect source's clip once, unless the source is sounding already.
    void PlaySfx();
    // The clip at `index`, or nothing (logged) when the list has no clip there.
    static std::shared_ptr<engine::AudioClip>
    At(const std::vector<std::shared_ptr<engine::AudioClip>>& list, int index, const char* name);
};
