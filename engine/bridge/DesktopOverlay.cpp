// The drawn desktop presenter. Texts use a small built-in 5 x 7 pixel font (capitals, digits and
// price punctuation), so the overlay needs no font file.
#include "engine/bridge/DesktopOverlay.h"

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <cctype>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Shows ads, store sheets and share sheets one at a time and reports the player's decision for
// each. A request becomes the current showing or waits in a queue; Update runs down an ad's
// countdown, Tap turns a point into a button, and Press ends the showing, brings up the next and
// calls back. Draw builds the current showing from coloured quads in buffers it reuses. Drawing
// and hit testing take their button rectangles from the same constants. Nothing here locks, so
// calls must not overlap between threads.
struct Glyph {
    char ch;
    uint8_t rows[7]; // five bits a row, the leftmost column in bit 4
};

constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
};

// Returns null for a character the font lacks, such as a space, which Text then leaves blank.
const Glyph* Find(char c) {
    for (const Glyph& g : kFont) {
        if (g.ch == c) {
            return &g;
        }
    }
    return nullptr;
}

constexpr float W = static_cast<float>(Renderer::CanvasWidth);
constexpr float H = static_cast<float>(Renderer::CanvasHeight);

} // namespace

// Collects canvas quads and draws them in one call; its buffers are kept between frames, so a
// showing overlay draws without allocating once they have grown.
class DesktopOverlay::Quads {
public:
    void Fill(Rect r, Color c) {
        // Components are expected in 0 to 1, and the cast drops the fraction: an alpha of 0.55
        // gives 140.
        const SDL_Color color{static_cast<Uint8>(c.r * 255.0f), static_cast<Uint8>(c.g * 255.0f),
                              static_cast<Uint8>(c.b * 255.0f), static_cast<Uint8>(c.a * 255.0f)};
        // Index of this quad's first corner. The four corners are shared by two triangles, so the
        // second quad starts at 4 and adds the indices 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(vertices_.size());
        for (const Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                             Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}}) {
            vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{0, 0}});
        }
        for (const int i : {0, 1, 2, 0, 2, 3}) {
            indices_.push_back(base + i);
        }
    }
    // One line of text centred on `centre`, each font pixel `scale` canvas units.
    void Text(const std::string& text, Vec2 centre, float scale, Color c) {
        // A character takes five columns and a one-column gap, and the gap after the last is taken
        // off. "AD" at scale 8 is 2 * 48 - 8 = 88 units wide and so starts 44 left of the centre.
        const float width = static_cast<float>(text.size()) * 6.0f * scale - scale;
        float x = centre.x - width / 2.0f;
        // Half of the seven rows, which centres the line vertically.
        const float y = centre.y - 3.5f * scale;
        for (const char raw : text) {
            // Lower case is drawn with the capitals. The cast to unsigned char is needed because
            // toupper is undefined for negative values other than EOF, which a plain char can hold
            // in non-ASCII text.
            const Glyph* g = Find(static_cast<char>(std::toupper(static_cast<unsigned char>(raw))));
            for (int row = 0; g != nullptr && row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    // Column 0 reads bit 4 and column 4 reads bit 0. A set bit becomes one square
                    // quad.
                    if ((g->rows[row] >> (4 - col)) & 1) {
                        Fill({x + static_cast<float>(col) * scale,
                              y + static_cast<float>(row) * scale, scale, scale},
                             c);
                    }
                }
            }
            // Moves on even when there is no glyph, so the line keeps the width it was centred
            // with.
            x += 6.0f * scale;
        }
    }
    void Button(Rect r, const std::string& label, Color fill) {
        Fill(r, fill);
        // The label size is fixed, so a label has to fit its button: "CANCEL" takes 6 * 30 - 5 =
        // 175 of 280 units.
        Text(label, {r.x + r.width / 2.0f, r.y + r.height / 2.0f}, 5.0f, Color::White());
    }
    void Draw(Renderer& renderer) {
        const Affine2D toOutput = renderer.CanvasToOutput();
        // Positions stay in canvas units until here and are converted in place, so the buffers
        // have to be emptied afterwards or the next frame would convert the old corners again.
        for (SDL_Vertex& v : vertices_) {
            const Vec2 p = toOutput.Apply({v.position.x, v.position.y});
            v.position = SDL_FPoint{p.x, p.y};
        }
        renderer.SetTarget(nullptr);
        renderer.DrawGeometry(nullptr, vertices_, indices_);
        vertices_.clear();
        indices_.clear();
    }

private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

namespace {

// Fits a text to the sheet's width by cutting it (the built-in font has one size per line).
std::string Fit(const std::string& text, size_t chars) {
    // The two dots count towards the limit: with 10, a name of 14 characters keeps its first 8.
    // The limit must be at least 2, or the subtraction wraps round; the smallest one passed here
    // is 10.
    return text.size() <= chars ? text : text.substr(0, chars - 2) + "..";
}

// 128 is the button's width of 88 plus a margin of 40, the same as at the top.
constexpr Rect kCloseRect{W - 128.0f, 40.0f, 88.0f, 88.0f};
constexpr Rect kSheet{0.0f, H - 560.0f, W, 560.0f};
constexpr Rect kConfirmRect{60.0f, H - 200.0f, 280.0f, 120.0f};
// 340 is the width of 280 plus a margin of 60, which mirrors the confirm button on the left.
constexpr Rect kCancelRect{W - 340.0f, H - 200.0f, 280.0f, 120.0f};

} // namespace

DesktopOverlay::DesktopOverlay() : quads_(std::make_unique<Quads>()) {}
// Defined here, where Quads is a complete type, because the unique_ptr has to be able to delete
// it.
DesktopOverlay::~DesktopOverlay() = default;

// Keeps the rule that showings wait only while there is a current one. Press maintains it by
// moving the oldest waiting one up, so they appear in the order they were requested.
void DesktopOverlay::Enqueue(Shown showing) {
    if (current_) {
        waiting_.push_back(std::move(showing));
    } else {
        current_ = std::move(showing);
    }
}

void DesktopOverlay::ShowAd(const AdShowing& ad, std::function<void(AdOutcome)> done) {
    Shown s;
    s.kind = Kind::Ad;
    s.ad = ad;
    // Update touches the current showing alone, so an ad that waits in the queue still starts with
    // its full countdown.
    s.left = ad.countdownSeconds;
    s.adDone = std::move(done);
    Enqueue(std::move(s));
}

void DesktopOverlay::ShowStoreSheet(const StoreSheet& sheet, std::function<void(bool)> done) {
    Shown s;
    s.kind = Kind::Store;
    s.store = sheet;
    s.sheetDone = std::move(done);
    Enqueue(std::move(s));
}

void DesktopOverlay::ShowShareSheet(const ShareSheet& sheet, std::function<void(bool)> done) {
    Shown s;
    s.kind = Kind::Share;
    s.share = sheet;
    s.sheetDone = std::move(done);
    Enqueue(std::move(s));
}

// Zero has three meanings here: the countdown is over, a sheet is showing, or nothing is.
float DesktopOverlay::CountdownLeft() const {
    return current_ && current_->kind == Kind::Ad ? current_->left : 0.0f;
}

void DesktopOverlay::Update(float deltaSeconds) {
    if (current_ && current_->kind == Kind::Ad && current_->left > 0.0f) {
        current_->left -= deltaSeconds;
        if (current_->left < 1e-4f) { // summed frame times leave float crumbs
            // Set to exactly zero, also after overshooting below it, because CountdownLeft returns
            // this value as it is. A remainder of 0.00005 s counts as finished.
            current_->left = 0.0f;
        }
    }
}

// An empty rectangle means that the current showing does not have the button; Tap and Press both
// rely on its zero width.
Rect DesktopOverlay::ButtonRect(Button button) const {
    if (!current_) {
        return {};
    }
    if (current_->kind == Kind::Ad) {
        return button == Button::Close ? kCloseRect : Rect{};
    }
    switch (button) {
    case Button::Confirm:
        return kConfirmRect;
    case Button::Cancel:
        return kCancelRect;
    default:
        return {};
    }
}

// Returns true whenever something is showing, even if the point hits no button, so the caller can
// tell that the overlay took the tap.
bool DesktopOverlay::Tap(Vec2 canvasPoint) {
    if (!current_) {
        return false;
    }
    for (const Button b : {Button::Close, Button::Confirm, Button::Cancel}) {
        const Rect r = ButtonRect(b);
        if (r.width > 0.0f && r.Contains(canvasPoint)) {
            Press(b);
            // Press may already have brought up the next showing. Going on would test the same
            // point against its buttons, and one tap could decide two showings.
            break;
        }
    }
    return true;
}

// Returns false and reports nothing if the button is not part of the current showing, such as
// Confirm on an ad.
bool DesktopOverlay::Press(Button button) {
    if (!current_ || ButtonRect(button).width <= 0.0f) {
        return false;
    }
    // Moved to a local so that the callback stays alive while it runs, even if it changes the
    // current showing.
    Shown s = std::move(*current_);
    current_.reset();
    if (!waiting_.empty()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
    }
    // The decision is reported after the overlay moved on, so a callback may show the next one.
    if (s.kind == Kind::Ad) {
        // An ad can be closed at any time; the time left alone decides the outcome. An ad
        // requested with a countdown of 0 counts as watched at once.
        s.adDone(s.left <= 0.0f ? AdOutcome::WatchedToEnd : AdOutcome::ClosedEarly);
    } else {
        s.sheetDone(button == Button::Confirm);
    }
    return true;
}

void DesktopOverlay::Draw(Renderer& renderer) const {
    if (!current_) {
        return;
    }
    const Shown& s = *current_;
    // The method is const, but the buffers are reached through a pointer, so they can still be
    // filled.
    Quads& q = *quads_;
    const Color ink = Color::Hex(0x2B2D42FF);
    if (s.kind == Kind::Ad) {
        // Quads are drawn in the order they are added, so backgrounds have to come before the
        // texts on them.
        q.Fill({0, 0, W, H}, Color::Hex(0x101828FF));
        q.Fill({60, 300, W - 120, 640},
               s.ad.rewarded ? Color::Hex(0xFFB703FF) : Color::Hex(0x219EBCFF));
        q.Text(s.ad.rewarded ? "REWARDED AD" : "AD", {W / 2, 400}, 8.0f, ink);
        q.Text("DESKTOP AD LIBRARY", {W / 2, 470}, 4.0f, ink);
        if (s.left > 0.0f) {
            q.Fill({W / 2 - 110, 540, 220, 220}, Color::Hex(0xFFFFFFFF));
            // Rounded up, so 2.1 s left shows 3 and the number never reads 0 while the countdown
            // runs.
            q.Text(std::to_string(static_cast<int>(std::ceil(s.left))), {W / 2, 650}, 18.0f, ink);
            q.Text(s.ad.rewarded ? "CLOSE NOW: NO REWARD" : "CLOSING IN A MOMENT", {W / 2, 850},
                   4.0f, ink);
        } else {
            q.Text(s.ad.rewarded ? "REWARD EARNED!" : "THANKS FOR WATCHING", {W / 2, 650}, 6.0f,
                   ink);
            q.Text("CLOSE TO CONTINUE", {W / 2, 850}, 4.0f, ink);
        }
        // Just the colour depends on the countdown; the button works in both states.
        q.Fill(kCloseRect, s.left > 0.0f ? Color::Hex(0x6C757DFF) : Color::Hex(0xD62828FF));
        q.Text("X", {kCloseRect.x + kCloseRect.width / 2, kCloseRect.y + kCloseRect.height / 2},
               8.0f, Color::White());
    } else {
        q.Fill({0, 0, W, H}, Color{0.0f, 0.0f, 0.0f, 0.55f});
        q.Fill(kSheet, Color::Hex(0xF8F9FAFF));
        q.Fill({kSheet.x, kSheet.y, kSheet.width, 8}, Color::Hex(0xADB5BDFF));
        if (s.kind == Kind::Store) {
            q.Text("DESKTOP STORE", {W / 2, kSheet.y + 70}, 6.0f, ink);
            // The limits go with the text sizes: 20 characters at scale 5 take 595 units, and 12
            // at scale 9 take 639.
            q.Text(Fit(s.store.name, 20), {W / 2, kSheet.y + 170}, 5.0f, ink);
            q.Text(Fit(s.store.formatPrice, 12), {W / 2, kSheet.y + 260}, 9.0f,
                   Color::Hex(0x2A9D8FFF));
            q.Button(kConfirmRect, "BUY", Color::Hex(0x2A9D8FFF));
        } else {
            q.Text(Fit(s.share.title.empty() ? "SHARE" : s.share.title, 20), {W / 2, kSheet.y + 70},
                   6.0f, ink);
            q.Fill({W / 2 - 90, kSheet.y + 120, 180, 140}, Color::Hex(0xCED4DAFF));
            // Ten characters at scale 3 take 177 units, which just fits the box of 180 behind
            // them.
            q.Text(s.share.fileName.empty() ? "NO PICTURE" : Fit(s.share.fileName, 10),
                   {W / 2, kSheet.y + 190}, 3.0f, ink);
            q.Text(Fit(s.share.url, 40), {W / 2, kSheet.y + 300}, 2.5f, ink);
            q.Button(kConfirmRect, "SHARE", Color::Hex(0x3A86FFFF));
        }
        q.Button(kCancelRect, "CANCEL", Color::Hex(0x6C757DFF));
    }
    // Leaves the buffers empty for the next frame.
    q.Draw(renderer);
}

} // namespace engine
