// The drawn desktop presenter: a full-screen ad with its countdown and close button, and the
// store and share sheets with their two buttons, on the 720 x 1280 canvas. The program updates it,
// passes it taps and draws it over the scene each frame; while it shows, it takes every tap.
// Scripts press its buttons by name (Press) or tap the button's rectangle. Main thread only.
#pragma once

#include "engine/base/Math.h"
#include "engine/bridge/DesktopPresenter.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Renderer;

class DesktopOverlay final : public DesktopPresenter {
public:
    enum class Button { None, Close, Confirm, Cancel };
    enum class Kind { Ad, Store, Share };

    DesktopOverlay();
    ~DesktopOverlay() override;

    void ShowAd(const AdShowing& ad, std::function<void(AdOutcome)> done) override;
    void ShowStoreSheet(const StoreSheet& sheet, std::function<void(bool confirmed)> done) override;
    void ShowShareSheet(const ShareSheet& sheet, std::function<void(bool shared)> done) override;

    bool IsShowing() const { return current_.has_value(); }
    // What shows (nothing when the overlay is hidden).
    std::optional<Kind> Showing() const {
        return current_ ? std::optional<Kind>(current_->kind) : std::nullopt;
    }
    // Seconds left on the ad's countdown (0 when it ran out or no ad shows).
    float CountdownLeft() const;

    // Runs the ad's countdown.
    void Update(float deltaSeconds);
    // A tap at a canvas point; true when the overlay took it (always, while it shows).
    bool Tap(Vec2 canvasPoint);
    // Presses a button of what is showing; false when it has no such button.
    bool Press(Button button);
    // The button's rectangle on the canvas for what is showing (empty when it has none).
    Rect ButtonRect(Button button) const;

    void Draw(Renderer& renderer) const;

private:
    struct Shown {
        Kind kind = Kind::Ad;
        AdShowing ad;
        StoreSheet store;
        ShareSheet share;
        float left = 0.0f;
        std::function<void(AdOutcome)> adDone;
        std::function<void(bool)> sheetDone;
    };

    void Enqueue(Shown showing);
    void Finish();

    class Quads;
    std::unique_ptr<Quads> quads_; // drawing buffers, reused
    std::optional<Shown> current_;
    std::deque<Shown> waiting_; // a request while another one shows waits its turn
};

} // namespace engine
