// Template parsing, instantiation, bindings and the cache by key.
#include "engine/scene/Template.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/scene/ComponentRegistry.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Setters by component type name, then field name. As a function-local static the map is built on
// the first call, so registrations that run during static initialisation find it ready.
// std::less<> lets Find look up a string_view without making a std::string.
std::map<std::string, std::map<std::string, TemplateFields::Setter, std::less<>>, std::less<>>&
Fields() {
    static std::map<std::string, std::map<std::string, TemplateFields::Setter, std::less<>>,
                    std::less<>>
        f;
    return f;
}

// Templates are kept under the key as asked for, not the file it maps to. An empty resolver means
// DefaultResolve is used.
struct Cache {
    std::map<std::string, std::shared_ptr<Template>, std::less<>> byKey;
    Templates::Resolver resolver;
};

Cache& cache() {
    static Cache c;
    return c;
}

// A plain relative path: no root, no "..", no backslashes, no empty segments.
bool IsPlainRelative(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find(':') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, and finds an empty segment.
    while (start <= p.size()) {
        const size_t slash = p.find('/', start);
        const std::string_view seg = p.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

// Builds one object and then, recursively, its children. A bad member is reported in ctx and
// skipped, so one mistake does not lose the rest of the tree. "active" is not applied here: the
// caller does that through `out` once the subtree stands, and `out` stays untouched when the node
// is not an object.
void Build(const Json& node, GameObject* parent, TemplateContext& ctx, bool isRoot,
           GameObject** out) {
    if (!node.is_object()) {
        ctx.Error("an object must be a JSON object");
        return;
    }
    const std::string name = node.value("name", std::string("GameObject"));
    GameObject& go = GameObject::Create(name, parent);
    if (isRoot) {
        // Built inactive: activated once every field and binding is in place.
        go.SetActive(false);
        ctx.root = &go;
    }
    if (out != nullptr) {
        *out = &go;
    }
    if (node.contains("layer")) {
        int layer = 0;
        std::string error;
        if (ReadLayer(node["layer"], layer, &error)) {
            go.SetLayer(layer);
        } else {
            ctx.Error(name + ": " + error);
        }
    }
    if (node.contains("position")) {
        Vec3 p;
        if (ReadJson(node["position"], p)) {
            go.transform().SetLocalPosition(p);
        } else {
            ctx.Error(name + ": bad position");
        }
    }
    if (node.contains("scale")) {
        Vec2 s;
        float u = 0;
        // A pair is tried first, then a single number for both axes: 2 gives {2, 2}.
        if (ReadJson(node["scale"], s)) {
            go.transform().SetLocalScale(s);
        } else if (ReadJson(node["scale"], u)) {
            go.transform().SetLocalScale({u, u});
        } else {
            ctx.Error(name + ": bad scale");
        }
    }
    if (node.contains("rotation")) {
        float r = 0;
        if (ReadJson(node["rotation"], r)) {
            go.transform().SetLocalRotation(r);
        } else {
            ctx.Error(name + ": bad rotation");
        }
    }
    static const char* const kObjectKeys[] = {"name",       "active",   "layer",
                                              "position",   "scale",    "rotation",
                                              "components", "children", "comment"};
    // "active" and "comment" are listed so that they pass this check, though neither is read in
    // this function for its own node.
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) {
            known = known || it.key() == k;
        }
        if (!known) {
            ctx.Error(name + ": unknown member \"" + it.key() + "\"");
        }
    }
    if (node.contains("components")) {
        const Json& list = node["components"];
        if (!list.is_array()) {
            ctx.Error(name + ": components must be an array");
        } else {
            for (const Json& cj : list) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.Error(name + ": a component needs a \"type\"");
                    continue;
                }
                const std::string type = cj["type"].get<std::string>();
                // A component the object already has (a graphic's rect transform) is reused.
                Component* c = nullptr;
                // Checked before the search and the creation, so a misspelt type gets its own
                // message instead of "cannot create".
                if (!ComponentRegistry::IsRegistered(type)) {
                    ctx.Error(name + ": no component type named \"" + type + "\"");
                    continue;
                }
                // The match is by registered name, so a second entry of a type already on the
                // object sets fields on the existing component rather than adding another.
                for (int i = 0; i < go.componentCount(); ++i) {
                    if (ComponentRegistry::NameOf(go.GetComponentAt(i)) == type) {
                        c = &go.GetComponentAt(i);
                    }
                }
                if (c == nullptr) {
                    c = ComponentRegistry::Create(go, type);
                }
                if (c == nullptr) {
                    ctx.Error(name + ": cannot create \"" + type + "\"");
                    continue;
                }
                for (auto f = cj.begin(); f != cj.end(); ++f) {
                    if (f.key() == "type" || f.key() == "comment") {
                        continue;
                    }
                    // Handled here for every component type, so a setter registered under the name
                    // "enabled" would not be reached.
                    if (f.key() == "enabled") {
                        bool on = true;
                        if (ReadJson(f.value(), on)) {
                            c->SetEnabled(on);
                        }
                        continue;
                    }
                    const TemplateFields::Setter* setter = TemplateFields::Find(type, f.key());
                    if (setter == nullptr) {
                        ctx.Error(name + ": " + type + " has no field \"" + f.key() + "\"");
                        continue;
                    }
                    (*setter)(*c, f.value(), ctx);
                }
            }
        }
    }
    if (node.contains("children")) {
        const Json& kids = node["children"];
        if (!kids.is_array()) {
            ctx.Error(name + ": children must be an array");
        } else {
            for (const Json& k : kids) {
                GameObject* child = nullptr;
                Build(k, &go, ctx, false, &child);
                // The root is still inactive, so this only settles the child's own flag; the child
                // wakes, if at all, when Instantiate activates the root.
                if (child != nullptr && k.is_object() && k.contains("active")) {
                    bool on = true;
                    if (ReadJson(k["active"], on)) {
                        child->SetActive(on);
                    }
                }
            }
        }
    }
}

} // namespace

GameObject* TemplateContext::Find(std::string_view path, GameObject* self) const {
    // Paths arrive without their "@". "./Icon" searches for "Icon" below self, and there is no
    // fallback to the root when self is null.
    if (path == "." || path.starts_with("./")) {
        if (self == nullptr) {
            return nullptr;
        }
        if (path == ".") {
            return self;
        }
        Transform* t = self->transform().Find(path.substr(2));
        return t ? &t->gameObject() : nullptr;
    }
    if (root == nullptr) {
        return nullptr;
    }
    // A bare "@" leaves an empty path, which means the root itself.
    if (path.empty() || path == ".") {
        return root;
    }
    Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Nothing is looked up yet, since the target may belong to a part of the tree that is not built.
// `what` is only used in messages. The asking object is held by handle, so one destroyed in the
// meantime reads as null instead of dangling.
void TemplateContext::Bind(std::string what, std::string path, GameObject* self,
                           std::function<bool(GameObject*)> resolve) {
    bindings_.push_back(
        {std::move(what), std::move(path), Handle<GameObject>(self), std::move(resolve)});
}

// Runs after Build and before the root is activated. Bindings resolve in the order they were
// added, and a failed one is reported without stopping the others. A resolve callback must not
// call Bind: that would grow the vector this loop is walking.
void TemplateContext::ResolveBindings() {
    for (Binding& b : bindings_) {
        GameObject* target = Find(b.path, b.self.Get());
        if (target == nullptr) {
            Error("binding \"" + b.what + "\": no object at \"@" + b.path + "\"");
        } else if (!b.resolve(target)) {
            Error("binding \"" + b.what + "\": \"@" + b.path +
                  "\" has no component of the field's type");
        }
    }
    bindings_.clear();
}

// A second registration of the same type and field replaces the first.
void TemplateFields::Add(std::string_view type, std::string_view field, Setter setter) {
    Fields()[std::string(type)][std::string(field)] = std::move(setter);
}

// The pointer leads into the map. Adding other fields does not move map nodes, so it stays valid
// across later registrations.
const TemplateFields::Setter* TemplateFields::Find(std::string_view type, std::string_view field) {
    auto& all = Fields();
    auto t = all.find(type);
    if (t == all.end()) {
        return nullptr;
    }
    auto f = t->second.find(field);
    return f == t->second.end() ? nullptr : &f->second;
}

// Every ReadJson overload leaves `out` untouched when it returns false; callers rely on this to
// keep their defaults. Conversion is strict: 1 or "true" is not a bool.
bool ReadJson(const Json& j, bool& out) {
    if (!j.is_boolean()) {
        return false;
    }
    out = j.get<bool>();
    return true;
}
// A number written with a fraction is refused, even 1.0.
bool ReadJson(const Json& j, int& out) {
    if (!j.is_number_integer()) {
        return false;
    }
    out = j.get<int>();
    return true;
}
// Integers are accepted as well, so a rotation can be written as 90.
bool ReadJson(const Json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    out = j.get<float>();
    return true;
}
bool ReadJson(const Json& j, std::string& out) {
    if (!j.is_string()) {
        return false;
    }
    out = j.get<std::string>();
    return true;
}
bool ReadJson(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
bool ReadJson(const Json& j, Vec3& out) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
        return false;
    }
    // All elements are checked before the first write, so a bad one cannot leave `out` half set.
    // Two numbers set z to 0: [3, 4] gives (3, 4, 0).
    for (const Json& v : j) {
        if (!v.is_number()) {
            return false;
        }
    }
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return true;
}
bool ReadJson(const Json& j, Color& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The sizes count the '#': 7 for six digits, 9 for eight. Eight digits fill the 32 bits of
        // v exactly, so the shifts below lose nothing.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            return false;
        }
        uint32_t v = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            const char c = s[i];
            int d = 0;
            if (c >= '0' && c <= '9') {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            } else {
                return false;
            }
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        // Six digits get an opaque alpha byte appended: "#FF8000" reads as 0x00FF8000 and becomes
        // 0xFF8000FF.
        out = Color::Hex(s.size() == 7 ? (v << 8) | 0xFF : v);
        return true;
    }
    // Components are taken as they are, without clamping; with three of them alpha is 1.
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const Json& v : j) {
            if (!v.is_number()) {
                return false;
            }
        }
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string source,
                                          std::string* error) {
    // The final false turns parse exceptions off: bad text yields a discarded value. Only the top
    // level is checked here; mistakes deeper in the document show up in Instantiate.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error != nullptr) {
            *error = source + ": not a JSON object";
        }
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->source_ = std::move(source);
    t->doc_ = std::move(doc);
    return t;
}

std::shared_ptr<Template> Template::LoadFile(const std::filesystem::path& file,
                                             std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = file.string() + ": cannot be read";
        }
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string outlives the call, and the parsed document keeps its own copies. The
    // file path becomes the source that prefixes each error.
    return Parse(text.str(), file.string(), error);
}

// The order matters: build inactive, bind, then activate, so that Awake and OnEnable meet finished
// fields. The document is only read, so one template can be instantiated many times.
Template::Result Template::Instantiate(GameObject* parent) const {
    TemplateContext ctx;
    ctx.source = source_;
    GameObject* root = nullptr;
    Build(doc_, parent, ctx, true, &root);
    ctx.ResolveBindings();
    if (root != nullptr) {
        // Stays true when "active" is missing or not a boolean.
        bool active = true;
        if (doc_.contains("active")) {
            ReadJson(doc_["active"], active);
        }
        root->SetActive(active);
    }
    for (const std::string& e : ctx.errors) {
        Log::Error("template " + e);
    }
    return {root, std::move(ctx.errors)};
}

std::optional<std::filesystem::path> Templates::DefaultResolve(std::string_view key) {
    constexpr std::string_view kWindows = "Assets/Res/Windows/";
    constexpr std::string_view kPrefab = ".prefab";
    if (key.starts_with(kWindows) && key.ends_with(kPrefab)) {
        // For "Assets/Res/Windows/MainPanel.prefab" this takes 35 - 19 - 7 = 9 characters from
        // offset 19: "MainPanel". The prefix ends in a slash and the suffix holds none, so the two
        // cannot overlap and the length cannot wrap below zero.
        const std::string_view name =
            key.substr(kWindows.size(), key.size() - kWindows.size() - kPrefab.size());
        // Window names are a single segment: "Shop/Main" is refused here.
        if (!IsPlainRelative(name) || name.find('/') != std::string_view::npos) {
            return std::nullopt;
        }
        return Paths::AssetsDir() / "layouts" / "windows" / (std::string(name) + ".json");
    }
    if (key.ends_with(".json") && IsPlainRelative(key)) {
        return Paths::AssetsDir() / std::filesystem::path(std::string(key));
    }
    return std::nullopt;
}

void Templates::SetResolver(Resolver resolver) {
    cache().resolver = std::move(resolver);
    // Entries found through the previous resolver would otherwise keep answering for their keys. A
    // TemplateRef that has already loaded keeps its template.
    ClearCache();
}

std::shared_ptr<Template> Templates::Load(std::string_view key) {
    Cache& c = cache();
    if (auto it = c.byKey.find(key); it != c.byKey.end()) {
        return it->second;
    }
    // A set resolver replaces the default entirely; a key it declines is not tried with
    // DefaultResolve.
    std::optional<std::filesystem::path> file = c.resolver ? c.resolver(key) : DefaultResolve(key);
    if (!file) {
        Log::Error("template: no file for \"" + std::string(key) + "\"");
        return nullptr;
    }
    std::string error;
    auto t = Template::LoadFile(*file, &error);
    if (!t) {
        Log::Error("template: " + error);
        return nullptr;
    }
    // Only successes are cached, so a failed key is tried, and logged, again on the next call.
    c.byKey.emplace(std::string(key), t);
    return t;
}

GameObject* Templates::Instantiate(std::string_view key, GameObject* parent) {
    // The local shared_ptr keeps the template alive while it builds, even if a component callback
    // clears the cache.
    auto t = Load(key);
    return t ? t->Instantiate(parent).root : nullptr;
}

std::shared_ptr<Template> TemplateRef::Get() const {
    // Loads once and keeps its own share, so later calls skip the cache. After a failure template_
    // stays null and the next call tries again.
    if (!template_ && !key_.empty()) {
        template_ = Templates::Load(key_);
    }
    return template_;
}

GameObject* TemplateRef::Instantiate(GameObject* parent) const {
    auto t = Get();
    return t ? t->Instantiate(parent).root : nullptr;
}

// The prefix and suffix must match those in DefaultResolve, which takes this key apart again.
std::string Templates::WindowKey(std::string_view windowName) {
    return "Assets/Res/Windows/" + std::string(windowName) + ".prefab";
}

// Drops only the cache's share: templates held elsewhere live on, and the resolver stays set.
void Templates::ClearCache() {
    cache().byKey.clear();
}

} // namespace engine
