// The text layer: faces per script, wrapping by word and by character, shrink-to-fit, rich-text
// tags, layout caching and localized texts.
#include "engine/ui/Text.h"

#include "UiTestUtil.h"
#include "engine/base/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Font.h"
#include "engine/ui/LocalizedText.h"

namespace engine::uitest {
namespace {

// Measures texts without looking at pixels: each test puts a Text on a rectangle of known size and
// reads its line count, preferred size, resolved font size or overflow, or counts how often it was
// laid out. Layout is lazy: changing the string, a field, the rectangle or the language only
// changes the inputs, and the next Refresh or measurement picks that up. Fonts, the glyph atlas
// and the localization table are shared by the process, so SetUp installs a small table of its own
// and TearDown resets the localization.
class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        FontLibrary::SetFontDir(std::filesystem::path(GAME_ASSETS_DIR) / "fonts");
        // The reset also makes English the current language, which the localized test relies on
        // for its first text.
        Localization::Reset();
        auto parsed = TermTable::Parse(
            "Key,Chinese,English,ChineseTran,Japanese,Russian,Portuguese\n"
            "greet,你好{rank},Hello {rank},你好{rank},こんにちは{rank},Привет {rank},Olá {rank}\n");
        ASSERT_TRUE(parsed);
        Localization::SetTable(std::move(*parsed.table));
    }
    void TearDown() override {
        Localization::Reset();
        UiFixture::TearDown();
    }
    // The default size of 28 matters to the rich-text test, whose size tag names the same number
    // and so must change nothing.
    Text& MakeText(std::string_view s, Vec2 size, int fontSize = 28) {
        GameObject& go = Rect("Text", {0, 0}, size);
        auto& t = go.AddComponent<Text>();
        t.fontSize = fontSize;
        t.SetText(s);
        return t;
    }
};

TEST_F(TextTest, FacesArePickedPerScript) {
    struct Case {
        uint32_t cp;
        const char* language;
        FontFace face;
    };
    // The Han character 0x4F60 shows the language's part: simplified for Chinese, traditional for
    // ChineseTran, and simplified again for English, which has no face of its own for it. Latin
    // and Cyrillic letters take the Latin face.
    const Case cases[] = {
        {'A', "Chinese", FontFace::Latin},       {0x0416, "Russian", FontFace::Latin}, // Ж
        {0x4F60, "Chinese", FontFace::SC},       {0x4F60, "ChineseTran", FontFace::TC},
        {0x3053, "Japanese", FontFace::JP},      {0x4F60, "English", FontFace::SC},
        {0x00E1, "Portuguese", FontFace::Latin}, // á
    };
    for (const Case& c : cases) {
        // Two steps: the language picks the face for East Asian characters, then the code point
        // decides between that face and Latin.
        EXPECT_EQ(FontLibrary::FaceFor(c.cp, FontLibrary::CjkFaceFor(c.language)), c.face)
            << std::hex << c.cp << " " << c.language;
    }
}

TEST_F(TextTest, EveryCharacterOfTheShippedTermsHasAGlyph) {
    const auto file = std::filesystem::path(GAME_ASSETS_DIR) / "i18n" / "terms.csv";
    ASSERT_TRUE(Localization::LoadTable(file));
    const TermTable& table = Localization::Table();
    for (const std::string& language : table.Languages()) {
        const FontFace cjk = FontLibrary::CjkFaceFor(language);
        for (const std::string& key : table.Keys()) {
            const std::string& s = *table.Find(key, language);
            // There is no increment here because DecodeUtf8 moves i past the bytes it has read,
            // one to four for each character.
            for (size_t i = 0; i < s.size();) {
                const uint32_t cp = DecodeUtf8(s, i);
                // Control characters such as the line break (0x0A) are not drawn and need no
                // glyph.
                if (cp < 0x20) {
                    continue;
                }
                EXPECT_TRUE(FontLibrary::HasGlyph(FontLibrary::FaceFor(cp, cjk), cp))
                    << key << " (" << language << ") U+" << std::hex << cp
                    << ": run tools/fonts/subset_fonts.py";
            }
        }
    }
}

TEST_F(TextTest, WrapsByWordAndCjkByCharacter) {
    Text& en = MakeText("Tap the house to call more followers", {260, 400});
    // Just a lower bound, since the exact breaks depend on the font's letter widths.
    EXPECT_GE(en.lineCount(), 2);
    EXPECT_FALSE(en.IsOverflowing());
    EXPECT_LE(en.preferredSize().x, 260.0f);
    Text& one = MakeText("Tap the house", {1000, 100});
    EXPECT_EQ(one.lineCount(), 1);
    Text& lines = MakeText("one\ntwo\n\nfour", {1000, 400});
    // The empty line between the two breaks counts: "one", "two", "" and "four".
    EXPECT_EQ(lines.lineCount(), 4);

    Localization::SetCurrentLanguage("Chinese");
    Text& zh = MakeText("点击房子可以召唤更多的伙伴，伙伴越多产量越高。", {200, 600});
    // The sentence has 23 characters and no spaces. At about 28 units each, 7 fit into 200, and 23
    // characters need 4 lines.
    EXPECT_GE(zh.lineCount(), 4) << "Chinese breaks between characters";
    EXPECT_FALSE(zh.IsOverflowing());
    EXPECT_LE(zh.preferredSize().x, 200.0f);

    // A word longer than the line is cut and reported as not fitting only through overflow of
    // the height; shrink-to-fit prefers a smaller size over cutting.
    Text& longWord = MakeText("Supercalifragilistic", {120, 400});
    EXPECT_GE(longWord.lineCount(), 2);
}

TEST_F(TextTest, ShrinkToFitAndOverflow) {
    const char* s = "A long sentence that cannot possibly fit into this small box at full size";
    Text& plain = MakeText(s, {200, 80}, 40);
    // The same string without shrinking must overflow, or the next check would prove nothing.
    EXPECT_TRUE(plain.IsOverflowing());
    Text& shrunk = MakeText(s, {200, 80}, 40);
    shrunk.bestFit = true;
    shrunk.minSize = 8;
    EXPECT_LT(shrunk.resolvedSize(), 40);
    EXPECT_FALSE(shrunk.IsOverflowing());
    // Half a unit of slack for fractional line heights.
    EXPECT_LE(shrunk.preferredSize().y, 80.5f);
    // Too small even at the minimum size: still reported.
    Text& hopeless = MakeText(s, {40, 10}, 40);
    hopeless.bestFit = true;
    hopeless.minSize = 20;
    // Shrinking stops at minSize and keeps that size even though the text still does not fit.
    EXPECT_EQ(hopeless.resolvedSize(), 20);
    EXPECT_TRUE(hopeless.IsOverflowing());
}

TEST_F(TextTest, RichTextTagsAreNotShownAndSpritesTakeRoom) {
    // The box is wide enough for one line, so the widths in this test can be compared directly.
    const float plain = MakeText("100", {1000, 100}).preferredSize().x;
    // Tags cut the string into pieces; the equal width shows that neither the tags nor the cuts
    // take any room.
    EXPECT_FLOAT_EQ(
        MakeText("<color=red>1</color><size=28>00</size>", {1000, 100}).preferredSize().x, plain);
    EXPECT_FLOAT_EQ(MakeText("<color=#FF0000>1</color>00<b></b>", {1000, 100}).preferredSize().x,
                    plain);
    EXPECT_GT(MakeText("<sprite=1>100", {1000, 100}).preferredSize().x, plain + 20.0f);
    // Unknown or malformed tags are text.
    EXPECT_GT(MakeText("<wobble>100", {1000, 100}).preferredSize().x, plain + 20.0f);
    EXPECT_GT(MakeText("<color=nope>100", {1000, 100}).preferredSize().x, plain + 20.0f);
    EXPECT_GT(MakeText("<sprite=x>100", {1000, 100}).preferredSize().x, plain + 20.0f);
    Color c;
    EXPECT_TRUE(Text::ColorByName("red", c));
    EXPECT_FALSE(Text::ColorByName("mauve-ish", c));
}

TEST_F(TextTest, LaysOutAgainOnlyWhenSomethingChanged) {
    Text& t = MakeText("Hello", {300, 100});
    t.Refresh();
    // The baseline is taken after a Refresh, so the first layout is not counted below.
    const int n = t.layoutCount();
    for (int i = 0; i < 5; ++i) {
        t.Refresh();
        // Setting an equal string must not count as a change.
        t.SetText("Hello");
    }
    EXPECT_EQ(t.layoutCount(), n);
    // From here each step changes one input (string, font size, rectangle, language) and must cost
    // exactly one layout.
    t.SetText("Hello!");
    t.Refresh();
    EXPECT_EQ(t.layoutCount(), n + 1);
    t.fontSize = 30;
    t.Refresh();
    EXPECT_EQ(t.layoutCount(), n + 2);
    t.rectTransform().sizeDelta = {200, 100};
    t.Refresh();
    EXPECT_EQ(t.layoutCount(), n + 3);
    Localization::SetCurrentLanguage("Japanese");
    t.Refresh();
    EXPECT_EQ(t.layoutCount(), n + 4) << "a new language may pick other faces";
}

TEST_F(TextTest, AFullAtlasStartsOverAndTextsLayOutAgain) {
    Text& t = MakeText("Hello", {300, 100});
    t.Refresh();
    const int layouts = t.layoutCount();
    const uint32_t generation = FontLibrary::AtlasGeneration();
    // Big glyphs at many sizes until the atlas has to start over.
    Text& filler = MakeText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {100000, 100000});
    // The size limit ends the loop even if the atlas never starts over: at most 43 sizes from 100
    // to 394, with 26 letters each. The assertion below then fails instead of the test hanging.
    for (int size = 100; size < 400 && FontLibrary::AtlasGeneration() == generation; size += 7) {
        filler.fontSize = size;
        filler.Refresh();
    }
    ASSERT_NE(FontLibrary::AtlasGeneration(), generation);
    // The text itself is unchanged; the new atlas generation alone must trigger this layout.
    t.Refresh();
    EXPECT_EQ(t.layoutCount(), layouts + 1) << "glyph places changed, so the text lays out again";
    // "Hello" has only four different letters, so five takes at least one glyph more.
    EXPECT_GE(FontLibrary::GlyphCount(), 5);

    // A glyph larger than the whole atlas is measured but not drawn (and does not loop).
    Text& huge = MakeText("W", {5000, 5000}, 1500);
    EXPECT_GT(huge.preferredSize().x, 500.0f);
}

TEST_F(TextTest, LocalizedTextFollowsLanguageAndParameters) {
    Text& t = MakeText("", {600, 100});
    auto& loc = t.gameObject().AddComponent<LocalizedText>();
    loc.SetTerm("greet");
    // SetTerm fills the text at once, without a frame; a parameter with no value stays visible as
    // its placeholder.
    EXPECT_EQ(t.text(), "Hello {rank}");
    Localization::SetParameter("rank", "7");
    // Changes of parameters and language reach the text with the next frame.
    Frame();
    EXPECT_EQ(t.text(), "Hello 7");
    Localization::SetCurrentLanguage("Russian");
    Frame();
    // The parameter outlives the change of language.
    EXPECT_EQ(t.text(), "Привет 7");
    const int layouts = t.layoutCount();
    // Idle frames must not cause layouts while the resolved string stays the same.
    Frames(5);
    EXPECT_EQ(t.layoutCount(), layouts);
}

} // namespace
} // namespace engine::uitest
