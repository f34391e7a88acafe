// The drawn presenter: countdown and close, sheets and their buttons, queued showings, taps, and
// what it draws (screenshots go to GAME_SCREENSHOT_DIR when set, else a temporary folder).
#include "engine/bridge/DesktopOverlay.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/bridge/JavaClass.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;
using Button = DesktopOverlay::Button;

namespace {

// A tap point that lies inside the button whatever its size.
Vec2 Centre(Rect r) {
    return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
}
// Four pixels in from the top left, where the drawing test reads a button's fill colour.
Vec2 Corner(Rect r) {
    return {r.x + 4.0f, r.y + 4.0f};
}

// Creates the folder as well, so a screenshot can be saved there straight away.
std::filesystem::path ScreenshotDir() {
    const char* dir = std::getenv("GAME_SCREENSHOT_DIR");
    auto path = dir != nullptr ? std::filesystem::path(dir)
                               : std::filesystem::temp_directory_path() / "bridge_overlay";
    std::filesystem::create_directories(path);
    return path;
}

// The canvas colour at a point, as 0xRRGGBB.
uint32_t PixelAt(Renderer& renderer, Vec2 p) {
    // This function owns the surface and must free it after the last read. The row is found by the
    // pitch in bytes, since rows may be padded beyond their pixels.
    SDL_Surface* s = renderer.ReadCanvas();
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(p.y) * s->pitch;
    uint8_t r, g, b, a;
    // Reading through a 32-bit pointer needs a canvas with four bytes per pixel. The surface's own
    // format settles the channel order, so the result doesn't depend on it.
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[static_cast<int>(p.x)], s->format, &r, &g,
                &b, &a);
    SDL_FreeSurface(s);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

} // namespace

TEST(DesktopOverlay, AnAdEndsWatchedOnlyAfterItsCountdown) {
    // The cases sit on both sides of the five-second limit: 4.9 is still early, while exactly 5.0
    // counts as watched.
    struct Case {
        float watched;
        AdOutcome outcome;
    };
    for (const Case c :
         {Case{0.0f, AdOutcome::ClosedEarly}, Case{4.9f, AdOutcome::ClosedEarly},
          Case{5.0f, AdOutcome::WatchedToEnd}, Case{9.0f, AdOutcome::WatchedToEnd}}) {
        SCOPED_TRACE(c.watched);
        DesktopOverlay overlay;
        std::optional<AdOutcome> got;
        overlay.ShowAd({true, "p", 5.0f}, [&](AdOutcome o) { got = o; });
        EXPECT_FALSE(overlay.Press(Button::Confirm)); // an ad has only its close button
        // Feeds time in frames of at most 0.1 seconds and shortens the last one to end on the
        // wanted total. The small margin keeps rounding in the sum from adding one more tiny
        // frame. For 0.0 no update runs at all.
        for (float t = 0.0f; t < c.watched - 1e-4f; t += 0.1f) {
            overlay.Update(std::min(0.1f, c.watched - t));
        }
        // The end of the countdown decides nothing by itself: even after nine seconds the ad waits
        // for its close button.
        EXPECT_FALSE(got.has_value());
        EXPECT_TRUE(overlay.Tap(Centre(overlay.ButtonRect(Button::Close))));
        EXPECT_EQ(got, c.outcome);
        EXPECT_FALSE(overlay.IsShowing());
    }
}

TEST(DesktopOverlay, SheetsDecideByTheirButtonsAndWaitTheirTurn) {
    DesktopOverlay overlay;
    std::vector<std::string> decided;
    // Both sheets are asked for at once, but only the first shows. The second waits until the
    // first is decided.
    overlay.ShowStoreSheet({"role10", "Role 10", "$4.99"},
                           [&](bool ok) { decided.push_back(ok ? "buy" : "no"); });
    overlay.ShowShareSheet({"Share", "https://x", "Image.png", {}},
                           [&](bool ok) { decided.push_back(ok ? "shared" : "kept"); });
    EXPECT_TRUE(overlay.Tap({5.0f, 5.0f})); // taken, but no button there
    EXPECT_TRUE(decided.empty());
    EXPECT_EQ(overlay.Showing(), DesktopOverlay::Kind::Store);
    // Cancel answers the store callback with false and brings up the waiting sheet.
    overlay.Tap(Centre(overlay.ButtonRect(Button::Cancel)));
    EXPECT_EQ(decided, std::vector<std::string>{"no"});
    ASSERT_TRUE(overlay.IsShowing()); // the share sheet came next
    EXPECT_EQ(overlay.Showing(), DesktopOverlay::Kind::Share);
    overlay.Tap(Centre(overlay.ButtonRect(Button::Confirm)));
    EXPECT_EQ(decided, (std::vector<std::string>{"no", "shared"}));
    EXPECT_EQ(overlay.Showing(), std::nullopt);
    EXPECT_FALSE(overlay.Tap({5.0f, 5.0f})); // nothing showing: the game gets the tap
}

TEST(DesktopOverlay, DrawsTheAdAndTheSheets) {
    auto renderer = Renderer::CreateHeadless();
    ASSERT_NE(renderer, nullptr);
    DesktopOverlay overlay;
    const auto dir = ScreenshotDir();
    // Repaints the whole canvas before each picture, so nothing of the previous showing remains.
    // The canvas keeps its content after saving, which lets PixelAt check the same frame.
    auto shot = [&](const char* name) {
        renderer->BeginFrame(Color::Hex(0x8FD694FF)); // a stand-in for the scene below
        overlay.Draw(*renderer);
        EXPECT_TRUE(renderer->SaveScreenshot(dir / name));
    };
    overlay.ShowAd({true, "p", 5.0f}, [](AdOutcome) {});
    // At 1.2 of 5 seconds the close button is grey. The next update brings the total to 6.2, past
    // the countdown, and the button turns red.
    overlay.Update(1.2f);
    shot("overlay_rewarded_countdown.png");
    EXPECT_EQ(PixelAt(*renderer, Corner(overlay.ButtonRect(Button::Close))), 0x6C757Du); // grey
    overlay.Update(5.0f);
    shot("overlay_rewarded_done.png");
    EXPECT_EQ(PixelAt(*renderer, Corner(overlay.ButtonRect(Button::Close))), 0xD62828u); // red
    // Each showing has to be ended before the next picture, or the new sheet would wait in the
    // queue and the old one would be drawn again.
    overlay.Press(Button::Close);

    overlay.ShowStoreSheet({"role10", "Role 10", "$4.99"}, [](bool) {});
    shot("overlay_store_sheet.png");
    EXPECT_EQ(PixelAt(*renderer, {10.0f, 1000.0f}), 0xF8F9FAu); // the sheet
    overlay.Press(Button::Confirm);

    overlay.ShowShareSheet({"Share", "https://play.example/app", "Image.png", {}}, [](bool) {});
    shot("overlay_share_sheet.png");
    overlay.Press(Button::Cancel);

    renderer->BeginFrame(Color::Hex(0x8FD694FF));
    overlay.Draw(*renderer); // nothing showing: the scene stays as it is
    EXPECT_EQ(PixelAt(*renderer, {10.0f, 10.0f}), 0x8FD694u);
}

TEST(DesktopOverlay, TheAdLibraryReportsWhatThePlayerDidInTheOverlay) {
    // The process id keeps runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("bridge_overlay_" + std::to_string(getpid()));
    Paths::SetDataDir(dir);
    Log::SetSink([](LogLevel, std::string_view) {});
    auto overlay = std::make_shared<DesktopOverlay>();
    DesktopSettings settings;
    settings.callbackDelaySeconds = 0.0;
    // With the overlay as presenter, the outcome comes from the button pressed below and not from
    // a queued answer.
    DesktopPlatform::Install(settings, overlay);
    JavaObjectRef ads = JavaClass(platform_class::AdSdk).CallStatic("getInstance").AsObject();

    // The library answers from its worker thread while the test reads, so both sides take the lock
    // and Calls hands out a copy.
    struct Listener final : JavaObject {
        const std::string& ClassName() const override { return name; }
        JavaValue Call(std::string_view method, const JavaArgs&) override {
            std::lock_guard lock(mutex);
            calls.emplace_back(method);
            return {};
        }
        using JavaObject::Call;
        std::vector<std::string> Calls() {
            std::lock_guard lock(mutex);
            return calls;
        }
        std::string name = "test.Listener";
        std::mutex mutex;
        std::vector<std::string> calls;
    };
    auto init = std::make_shared<Listener>();
    ads->Call("Init", {"Admob", JavaValue(), JavaObjectRef(init)});
    // Init, load and show depend on each other, so each answer has to arrive before the next
    // request is made.
    ASSERT_TRUE(DesktopPlatform::WaitIdle());
    auto load = std::make_shared<Listener>();
    ads->Call("LoadRewardAd", {"p", JavaObjectRef(load)});
    ASSERT_TRUE(DesktopPlatform::WaitIdle());
    auto show = std::make_shared<Listener>();
    ads->Call("ShowRewardAd", {JavaObjectRef(show)});
    // Checked without a wait: the ad is expected on the overlay by the time the call returns.
    ASSERT_TRUE(overlay->IsShowing());
    // One update covers the whole countdown, so closing now counts as watched and OnRewarded comes
    // between OnShow and OnClose.
    overlay->Update(settings.adCountdownSeconds);
    overlay->Press(Button::Close);
    ASSERT_TRUE(DesktopPlatform::WaitIdle());
    EXPECT_EQ(show->Calls(), (std::vector<std::string>{"OnShow", "OnRewarded", "OnClose"}));

    // The platform goes first, so that its work has stopped before the registry, the queue, the
    // log sink and the folder are taken away.
    DesktopPlatform::Uninstall();
    JavaBridge::Reset();
    MainThreadQueue::Clear();
    Log::SetSink(nullptr);
    std::filesystem::remove_all(dir);
}
