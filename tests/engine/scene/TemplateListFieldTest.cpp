// Lists of references in templates: ["@path", ...] binds each entry in its place, to an object or
// to a component of it, and an entry that names nothing is an error of the template.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Checks how a template's JSON lists of "@path" strings become vectors of handles on a component.
// SetUp registers the component types and ties each JSON key to a member of Holder. A test then
// parses a template, instantiates it, and looks either at the bound handles or at the reported
// errors.
class Marker : public Component {};

class Holder : public Component {
public:
    std::vector<Handle<GameObject>> objects;
    // An entry here names an object by path, and the handle is bound to the Marker on that object.
    std::vector<Handle<Marker>> markers;
};

class TemplateListField : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Shutdown();
        ComponentRegistry::Register<Marker>("Marker");
        ComponentRegistry::Register<Holder>("Holder");
        TemplateFields::Member("Holder", "objects", &Holder::objects);
        TemplateFields::Member("Holder", "markers", &Holder::markers);
    }
    void TearDown() override { SceneManager::Shutdown(); }
};

TEST_F(TemplateListField, EntriesBindInTheirPlaces) {
    // B is listed before A, the reverse of the children's order, so binding by position in the
    // tree would be noticed. "@." names the holder's own object. The paths refer to children that
    // appear later in the text.
    auto t = Template::Parse(R"({"name": "Root", "components": [
        {"type": "Holder", "objects": ["@./B", "@./A", "@."], "markers": ["@./A", "@./B"]}],
      "children": [{"name": "A", "components": [{"type": "Marker"}]},
                   {"name": "B", "components": [{"type": "Marker"}]}]})",
                             "list.json");
    ASSERT_NE(t, nullptr);
    const Template::Result r = t->Instantiate();
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    auto* h = r.root->GetComponent<Holder>();
    ASSERT_EQ(h->objects.size(), 3u);
    EXPECT_EQ(h->objects[0]->name(), "B");
    EXPECT_EQ(h->objects[1]->name(), "A");
    EXPECT_EQ(h->objects[2].Get(), r.root);
    ASSERT_EQ(h->markers.size(), 2u);
    EXPECT_EQ(&h->markers[0]->gameObject(), &r.root->transform().Find("A")->gameObject());
}

TEST_F(TemplateListField, MissingTargetsAndWrongValuesAreErrors) {
    // In order: a path that names nothing, a single string where a list is expected, a number
    // among the entries, and an object that exists but lacks the required component.
    const char* cases[] = {
        R"({"components": [{"type": "Holder", "markers": ["@./Nope"]}]})",
        R"({"components": [{"type": "Holder", "objects": "@."}]})",
        R"({"components": [{"type": "Holder", "objects": ["@.", 3]}]})",
        R"({"components": [{"type": "Holder", "markers": ["@."]}]})", // no Marker on the root
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        auto t = Template::Parse(json, "bad.json");
        // These templates are valid JSON and parse normally; the errors show up when they are
        // instantiated.
        ASSERT_NE(t, nullptr);
        const Template::Result r = t->Instantiate();
        EXPECT_FALSE(r.errors.empty());
        // An error does not rule out that a tree was built, so any root is destroyed before the
        // next case.
        if (r.root != nullptr) {
            Destroy(*r.root);
        }
    }
}

} // namespace
} // namespace engine
