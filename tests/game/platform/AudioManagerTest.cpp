// The audio manager on OpenAL's null driver (a real mixer without output, so play state and
// positions are real): clip lists, music that is not restarted, effects not stacked, tease sounds,
// role voices by tease value and restricted mode, volumes.
#include "game/platform/AudioManager.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ConfigSource.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/platform/ResourceMgr.h"

#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace engine;

namespace {

// Plays music, effects and voices through a real AudioManager and reads the results from its two
// sources, one for music and one for effects. The mixer runs in real time, so some tests sleep,
// and this helper polls until a source falls silent or five seconds have passed. The fixture loads
// the shipped assets and configuration and creates the manager last. Effect requests are ignored
// while another effect sounds, which is why many tests stop the sound before asking for the next.
bool WaitSilent(const AudioSource& s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s.isPlaying()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        // Saved data goes to a temporary directory, so a run does not touch a player's own files.
        Paths::SetDataDir(std::filesystem::temp_directory_path() / "audio-manager-test-data");
        Assets::Reload();
        ResourceMgr::ResetInstance();
        GameMgr::ResetForTests();
        GameConfig::Clear();
        // The shipped configuration: its role voices must name shipped clips.
        ASSERT_TRUE(GameConfig::LoadConfig(ResourceConfigSource()));
        GameMgr::instance().SetGameData(gameData_);
        // A fixed seed keeps the random choices of sounds and pitches the same in every run.
        Random::InitState(12345);
        manager_ = &GameObject::Create("AudioManager").AddComponent<AudioManager>();
        // Adding the component has already registered it as the shared instance, with no frame
        // needed in between.
        ASSERT_EQ(AudioManager::Instance(), manager_);
    }
    void TearDown() override {
        // Cleared first because a test's sink may refer to its local variables, which no longer
        // exist here.
        Log::SetSink({});
        SceneManager::Shutdown();
        GameMgr::ResetForTests();
        GameConfig::Clear();
        ResourceMgr::ResetInstance();
    }

    // The record of role 101, the role whose voice is tested below.
    girl& First() { return *(*GameMgr::instance().playerVo()->girls)[0]; }

    // Owned by the fixture and handed to GameMgr, which is reset in TearDown before this member
    // goes away.
    GameData gameData_;
    AudioManager* manager_ = nullptr;
};

} // namespace

TEST_F(AudioManagerTest, EveryClipIndexHasASound) {
    ASSERT_EQ(manager_->data.size(), 6u);
    // The sizes are asserted because later tests use fixed indices, up to 8 in this list and 5 in
    // the background list.
    ASSERT_EQ(manager_->cut.size(), 9u) << "critical, hit, six skills, level passed";
    ASSERT_EQ(manager_->background.size(), 6u) << "town, four rooms, battle";
    for (const auto* list : {&manager_->data, &manager_->cut, &manager_->background}) {
        for (const auto& clip : *list) {
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->length(), 0.04f) << clip->name();
        }
    }
    EXPECT_GT(manager_->background[0]->length(), 5.0f) << "music loops are loops, not blips";
}

TEST_F(AudioManagerTest, MusicAlreadyPlayingIsNotRestarted) {
    manager_->BackGroudPlay(0);
    EXPECT_EQ(manager_->LastMusic, manager_->background[0]);
    EXPECT_TRUE(manager_->musicPlayer->loop());
    // Lets the mixer really play for 200 ms. The check after it asks only for 0.1 s, which leaves
    // room for scheduling delays.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const float before = manager_->musicPlayer->time();
    ASSERT_GT(before, 0.1f);
    manager_->BackGroudPlay(0);
    // A restart would put the position back near 0, below the value read before.
    EXPECT_GE(manager_->musicPlayer->time(), before) << "the same track keeps its place";

    manager_->BackGroudPlay(5);
    EXPECT_EQ(manager_->LastMusic, manager_->background[5]);
    EXPECT_EQ(manager_->musicPlayer->clip, manager_->background[5]);
    EXPECT_LT(manager_->musicPlayer->time(), 0.1f) << "another track starts from its beginning";
    EXPECT_TRUE(manager_->musicPlayer->isPlaying());
    EXPECT_EQ(manager_->sFXPlayer->oneShotsPlaying(), 0) << "music is not on the effect source";
}

TEST_F(AudioManagerTest, EffectRequestedWhileOneSoundsIsNotHeard) {
    manager_->DataPlay(2); // coins, 0.7 s
    EXPECT_EQ(manager_->sFXPlayer->oneShotsPlaying(), 1);
    // Both requests come while the first effect still sounds. Each gets as far as assigning its
    // clip, so the last one asked for remains on the source although it is never heard.
    manager_->DataPlay(0);
    manager_->CutPlay(1);
    EXPECT_EQ(manager_->sFXPlayer->oneShotsPlaying(), 1) << "nothing starts over a sounding effect";
    EXPECT_EQ(manager_->sFXPlayer->clip, manager_->cut[1]) << "the clip is still assigned";

    // Stopping frees the source, so the next request is played again.
    manager_->StopSound();
    EXPECT_FALSE(manager_->sFXPlayer->isPlaying());
    manager_->DataPlay(0);
    EXPECT_EQ(manager_->sFXPlayer->oneShotsPlaying(), 1);
    // The other way to free the source: once the effect has ended by itself, a new one may start.
    ASSERT_TRUE(WaitSilent(*manager_->sFXPlayer));
    manager_->CutPlay(8);
    EXPECT_TRUE(manager_->sFXPlayer->isPlaying());
}

TEST_F(AudioManagerTest, RoleVoiceByTeaseValueAndRestrictedMode) {
    const RoleMusic* music = GameConfig::FindRoleMusic(GameConfig::FindRole(101)->womanName);
    ASSERT_TRUE(music);
    // The cases hold references to these two strings, so both must outlive the table.
    const std::string common = music->common, special = music->special;
    struct Case {
        int tease;
        bool shield;
        const std::string& voice;
    };
    // The common voice needs a tease value of at least 20 and normal mode. 19 is just below, 20
    // just reaches it, and restricted mode gives the special voice even at 20.
    const Case cases[] = {
        {19, false, special}, {20, false, common}, {20, true, special},
        {0, false, special},  {35, false, common}, {-1, true, special},
    };
    for (const Case& c : cases) {
        First().value = c.tease;
        GameConfig::globalConfig.isShield = c.shield;
        // Without this the previous voice could still be sounding, and the new one would not
        // start.
        manager_->StopSound();
        manager_->FigureCommonMusic(101);
        EXPECT_EQ(manager_->path, c.voice) << c.tease << (c.shield ? " restricted" : "");
        ASSERT_TRUE(manager_->sFXPlayer->clip);
        // The stored path leaves out the "Music/" folder that is part of the clip's name.
        EXPECT_EQ(manager_->sFXPlayer->clip->name(), std::string("Music/") + c.voice);
        EXPECT_TRUE(manager_->sFXPlayer->isPlaying());
    }
    // A role id without configuration changes nothing.
    const std::string last = manager_->path;
    // No role has the id 150, so the path from the last case must still be there.
    manager_->FigureCommonMusic(150);
    EXPECT_EQ(manager_->path, last);
}

TEST_F(AudioManagerTest, EveryRoleHasBothVoices) {
    auto& girls = *GameMgr::instance().playerVo()->girls;
    for (int id = 101; id <= 111; ++id) {
        // One value on each side of the threshold of 20, so that both voices can be asked for.
        for (int tease : {0, 20}) {
            // Roles are numbered from 101 and the list from 0, so role 111 is entry 10.
            girls[size_t(id - 101)]->value = tease;
            manager_->StopSound();
            manager_->FigureCommonMusic(id);
            ASSERT_TRUE(manager_->sFXPlayer->clip) << id << " at " << tease;
            EXPECT_EQ(manager_->sFXPlayer->clip->name(), "Music/" + manager_->path);
            EXPECT_GT(manager_->sFXPlayer->clip->length(), 0.2f);
        }
    }
}

TEST_F(AudioManagerTest, TeaseSoundsPickManOrWomanAndFastOnesSetThePitch) {
    std::set<std::string> slow, fast;
    // Each call picks one of two clips at random. With even odds, 40 calls would miss one of them
    // only about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        manager_->StopSound();
        manager_->BackgroudSlowPlay(ManSlowType::CarSlowMan, WomanSlowType::CarSlowWoman);
        slow.insert(manager_->sFXPlayer->clip->name());
        EXPECT_FLOAT_EQ(manager_->sFXPlayer->pitch(), 1.0f) << "slow sounds keep the pitch";
    }
    EXPECT_EQ(slow, (std::set<std::string>{"Music/45tease", "Music/31tease"}));
    for (int i = 0; i < 40; ++i) {
        manager_->StopSound();
        manager_->BagroundFastPlay(ManFastType::LockerFastMan, WomanFastType::LockerFastWoman);
        fast.insert(manager_->sFXPlayer->clip->name());
        // The pitch is drawn anew for fast sounds, so only its limits can be checked.
        EXPECT_GE(manager_->sFXPlayer->pitch(), AudioManager::MIN_PITCH);
        EXPECT_LE(manager_->sFXPlayer->pitch(), AudioManager::MAX_PITCH);
    }
    EXPECT_EQ(fast, (std::set<std::string>{"Music/58tease", "Music/26tease"}));
    const float pitch = manager_->sFXPlayer->pitch();
    // A slow sound does not set the pitch back to 1, so it takes over whatever the last fast one
    // left. The check of 1 further up holds only because no fast sound had played yet.
    manager_->BackgroudSlowPlay(ManSlowType::ShowsSlowMan, WomanSlowType::ShowsSlowWoman);
    EXPECT_FLOAT_EQ(manager_->sFXPlayer->pitch(), pitch) << "the fast pitch stays until the next";
    // The cache key is the full name with its folder, and the clip stays there after it has
    // played.
    EXPECT_EQ(ResourceMgr::instance().resourceCache.count("Music/58tease"), 1u);
}

TEST_F(AudioManagerTest, VolumesComeFromTheAudioRecord) {
    GameMgr::instance().audioData()->sFXvolume = 0.25f;
    GameMgr::instance().audioData()->musicvolume = 0.5f;
    manager_->ModifySound();
    EXPECT_FLOAT_EQ(manager_->sFXPlayer->volume(), 0.25f);
    // The music volume is still 1 although the record already says 0.5: each call applies only its
    // own half of the record.
    EXPECT_FLOAT_EQ(manager_->musicPlayer->volume(), 1.0f);
    manager_->ModifMusic();
    EXPECT_FLOAT_EQ(manager_->musicPlayer->volume(), 0.5f);
}

TEST_F(AudioManagerTest, IndicesOutsideTheListsAreLoggedAndChangeNothing) {
    int errors = 0;
    // The sink counts errors only, so messages of other levels do not disturb the total.
    Log::SetSink([&](LogLevel l, std::string_view) { errors += l == LogLevel::Error; });
    // One past the end of the six clips, where the last valid index is 5. The -1 below tests the
    // other end.
    manager_->DataPlay(6);
    manager_->CutPlay(-1);
    EXPECT_FALSE(manager_->sFXPlayer->isPlaying());
    manager_->BackGroudPlay(0);
    manager_->BackGroudPlay(99);
    EXPECT_TRUE(manager_->musicPlayer->isPlaying()) << "the music goes on";
    EXPECT_EQ(manager_->LastMusic, manager_->background[0]);
    // One error for each bad index, 6, -1 and 99; the valid music request adds none.
    EXPECT_EQ(errors, 3);
}

TEST_F(AudioManagerTest, ASecondManagerIsDestroyed) {
    auto& second = GameObject::Create("Another").AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), manager_);
    // Destruction is only marked here and carried out at the end of the frame, so the reference
    // can still be used for this check.
    EXPECT_TRUE(second.gameObject().IsDestroying());
    SceneManager::EndFrame();
    // Asked again after the second object is really gone, since its removal must not clear the
    // shared instance.
    EXPECT_EQ(AudioManager::Instance(), manager_);
}
