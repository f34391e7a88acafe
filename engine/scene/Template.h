// Templates: JSON files that describe an object tree to build (windows, figures, effects).
//
//   {
//     "name": "Dialog", "active": true, "layer": 5,
//     "position": [0, 0, 0], "scale": [1, 1], "rotation": 0,
//     "components": [
//       {"type": "RectTransform", "sizeDelta": [600, 800]},
//       {"type": "ScrollRect", "content": "@Viewport/Content", "vertical": true}
//     ],
//     "children": [ { "name": "Viewport", ... } ]
//   }
//
// "type" names a component registered with ComponentRegistry; every other member of a component
// sets the field of that name, through the setters registered with TemplateFields. A string
// value "@path" binds a reference field to the object at that path below the template's root
// ("@" alone is the root; "@./path" and "@." start from the component's own object): to the
// object itself, or to its component of the field's type.
// Bindings are resolved once the whole tree exists. Components are added in list order; the
// fields of one component are set in the order of their names (JSON objects keep their members
// sorted): a setter that reads another field of its component sees the template's value only
// when that field's name sorts first.
//
// An object's "layer" is a layer name ("Boss") or number; a layer-mask field (a LayerMask member)
// takes a name, a list of names or a number (see Layers.h). A template-reference field (a
// TemplateRef member) takes another template's key: "sonPrefab": "layouts/town/Son.json"; the
// key must load when the field is set, so a misspelt key is an error of the template naming it.
//
// The tree is built inactive, its fields set and its bindings resolved, and only then activated,
// so components see their final fields in Awake and OnEnable.
//
// Templates are addressed by the keys the game uses ("Assets/Res/Windows/MainPanel.prefab");
// the resolver maps a key to a file and can be replaced (the asset catalog does that).
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// The state of one instantiation: the tree's root, deferred bindings and what went wrong.
class TemplateContext {
public:
    GameObject* root = nullptr;
    std::vector<std::string> errors;
    // The file the template came from (for messages and relative asset paths).
    std::string source;

    // The object at `path` below the root ("" is the root), or below `self` for a path that
    // starts with "./" ("." is `self`); nullptr when there is none.
    GameObject* Find(std::string_view path, GameObject* self = nullptr) const;
    // Defers `resolve` until the tree is complete; it gets the bound object and returns false
    // when it cannot take it. `self` is the object of the component that asks.
    void Bind(std::string what, std::string path, GameObject* self,
              std::function<bool(GameObject*)> resolve);
    void Error(std::string message) { errors.push_back(source + ": " + std::move(message)); }

    void ResolveBindings();

private:
    struct Binding {
        std::string what;
        std::string path;
        Handle<GameObject> self;
        std::function<bool(GameObject*)> resolve;
    };
    std::vector<Binding> bindings_;
};

// Field setters by component type name and field name.
class TemplateFields {
public:
    // Sets the field from JSON; false (with an error in the context) when the value is unusable.
    using Setter = std::function<bool(Component&, const nlohmann::json&, TemplateContext&)>;

    static void Add(std::string_view type, std::string_view field, Setter setter);
    static const Setter* Find(std::string_view type, std::string_view field);

    // A data member of a plain type (bool, int, float, std::string, Vec2, Vec3, Color), a layer
    // mask (LayerMask), a template reference (TemplateRef), a reference (Handle<GameObject>,
    // Handle<SomeComponent>, bound with "@path") or a list of references
    // (std::vector<Handle<...>>, bound with ["@path", ...]).
    template <class C, class M>
    static void Member(std::string_view type, std::string_view field, M C::*member);
    // An enumeration member, by the names in `names` (index = enumerator value).
    template <class C, class E>
    static void Enum(std::string_view type, std::string_view field, E C::*member,
                     std::vector<std::string> names);
};

// JSON conversions shared by setters: numbers, [x, y], [x, y, z], colours as "#RRGGBB",
// "#RRGGBBAA" or [r, g, b, a] in 0..1.
bool ReadJson(const nlohmann::json& j, bool& out);
bool ReadJson(const nlohmann::json& j, int& out);
bool ReadJson(const nlohmann::json& j, float& out);
bool ReadJson(const nlohmann::json& j, std::string& out);
bool ReadJson(const nlohmann::json& j, Vec2& out);
bool ReadJson(const nlohmann::json& j, Vec3& out);
bool ReadJson(const nlohmann::json& j, Color& out);

class Template {
public:
    // Parses a template document; nullptr (error set) when it is not a valid one.
    static std::shared_ptr<Template> Parse(std::string_view jsonText, std::string source,
                                           std::string* error = nullptr);
    static std::shared_ptr<Template> LoadFile(const std::filesystem::path& file,
                                              std::string* error = nullptr);

    const std::string& source() const { return source_; }
    const nlohmann::json& document() const { return doc_; }

    struct Result {
        GameObject* root = nullptr;
        std::vector<std::string> errors;
    };
    // Builds the tree as the last child of `parent` (or a root of the active scene). Errors are
    // logged and returned; the tree is built as far as it can be.
    Result Instantiate(GameObject* parent = nullptr) const;

private:
    std::string source_;
    nlohmann::json doc_;
};

// Templates by key, cached after the first load.
class Templates {
public:
    using Resolver = std::function<std::optional<std::filesystem::path>(std::string_view key)>;

    // Maps "Assets/Res/Windows/<Name>.prefab" to <assets>/layouts/windows/<Name>.json and a plain
    // relative path ending in .json to that file under the assets folder; refuses keys that
    // would leave the assets folder.
    static std::optional<std::filesystem::path> DefaultResolve(std::string_view key);
    static void SetResolver(Resolver resolver);

    // The template for `key`; nullptr (logged) when it cannot be found or parsed.
    static std::shared_ptr<Template> Load(std::string_view key);
    // Loads and instantiates in one go; nullptr when the template is missing.
    static GameObject* Instantiate(std::string_view key, GameObject* parent = nullptr);
    // Instantiates and returns the tree's first component of type T (a window class, say);
    // nullptr when the template is missing or holds none (the tree is then destroyed).
    template <class T>
    static T* InstantiateWith(std::string_view key, GameObject* parent = nullptr);
    // The key of a window's template: "Assets/Res/Windows/" + name + ".prefab".
    static std::string WindowKey(std::string_view windowName);
    static void ClearCache();
};

// A field that names another template by key: what a spawner instantiates (followers, bosses,
// effects, list entries). Copies share the loaded template.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    bool empty() const { return key_.empty(); }
    // The template, loaded through Templates on first use; nullptr (logged) when it is missing.
    std::shared_ptr<Template> Get() const;
    // Builds a copy as the last child of `parent` (or a root of the active scene); nullptr when
    // the template is missing.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    // The same, returning the copy's first component of type T; nullptr (the copy destroyed)
    // when the copy holds none.
    template <class T>
    T* InstantiateWith(GameObject* parent = nullptr) const;

private:
    std::string key_;
    mutable std::shared_ptr<Template> template_;
};

// ---- implementation of the templates ----

template <class T>
T* TemplateRef::InstantiateWith(GameObject* parent) const {
    GameObject* root = Instantiate(parent);
    if (root == nullptr) {
        return nullptr;
    }
    T* found = root->GetComponentInChildren<T>(true);
    if (found == nullptr) {
        Destroy(*root);
    }
    return found;
}

template <class T>
T* Templates::InstantiateWith(std::string_view key, GameObject* parent) {
    GameObject* root = Instantiate(key, parent);
    if (root == nullptr) {
        return nullptr;
    }
    T* found = root->GetComponentInChildren<T>(true);
    if (found == nullptr) {
        Destroy(*root);
    }
    return found;
}

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsHandleList : std::false_type {};
template <class T>
struct IsHandleList<std::vector<Handle<T>>> : std::true_type {
    using Target = T;
};

template <class C, class M>
void TemplateFields::Member(std::string_view type, std::string_view field, M C::*member) {
    std::string name(field);
    Add(type, field,
        [member, name](Component& c, const nlohmann::json& j, TemplateContext& ctx) -> bool {
            C* self = dynamic_cast<C*>(&c);
            if (self == nullptr) {
                return false;
            }
            if constexpr (IsHandle<M>::value) {
                using Target = typename IsHandle<M>::Target;
                if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("@")) {
                    ctx.Error("field \"" + name + "\" needs a binding \"@path\"");
                    return false;
                }
                Handle<C> owner(self);
                ctx.Bind(name, j.get<std::string>().substr(1), &c.gameObject(),
                         [owner, member](GameObject* target) -> bool {
                             C* o = owner.Get();
                             if (o == nullptr || target == nullptr) {
                                 return false;
                             }
                             if constexpr (std::is_same_v<Target, GameObject>) {
                                 o->*member = Handle<GameObject>(target);
                                 return true;
                             } else {
                                 Target* t = target->GetComponent<Target>();
                                 o->*member = Handle<Target>(t);
                                 return t != nullptr;
                             }
                         });
                return true;
            } else if constexpr (IsHandleList<M>::value) {
                // ["@A", "@B", ...]: each entry keeps its place; one that does not resolve is
                // an error of the template.
                using Target = typename IsHandleList<M>::Target;
                auto isBinding = [](const nlohmann::json& e) {
                    return e.is_string() && e.get_ref<const std::string&>().starts_with("@");
                };
                if (!j.is_array() || !std::all_of(j.begin(), j.end(), isBinding)) {
                    ctx.Error("field \"" + name + "\" needs a list of \"@path\"");
                    return false;
                }
                (self->*member).assign(j.size(), Handle<Target>());
                Handle<C> owner(self);
                for (size_t i = 0; i < j.size(); ++i) {
                    ctx.Bind(name, j[i].get<std::string>().substr(1), &c.gameObject(),
                             [owner, member, i](GameObject* target) -> bool {
                                 C* o = owner.Get();
                                 if (o == nullptr || target == nullptr ||
                                     i >= (o->*member).size()) {
                                     return false;
                                 }
                                 if constexpr (std::is_same_v<Target, GameObject>) {
                                     (o->*member)[i] = Handle<GameObject>(target);
                                     return true;
                                 } else {
                                     Target* t = target->GetComponent<Target>();
                                     (o->*member)[i] = Handle<Target>(t);
                                     return t != nullptr;
                                 }
                             });
                }
                return true;
            } else if constexpr (std::is_same_v<M, LayerMask>) {
                std::string error;
                if (!ReadLayerMask(j, self->*member, &error)) {
                    ctx.Error("field \"" + name + "\": " + error);
                    return false;
                }
                return true;
            } else if constexpr (std::is_same_v<M, TemplateRef>) {
                std::string key;
                if (!ReadJson(j, key) || key.empty()) {
                    ctx.Error("field \"" + name + "\" needs a template key");
                    return false;
                }
                TemplateRef ref(key);
                if (ref.Get() == nullptr) {
                    ctx.Error("field \"" + name + "\": no template \"" + key + "\"");
                    return false;
                }
                self->*member = std::move(ref);
                return true;
            } else {
                if (!ReadJson(j, self->*member)) {
                    ctx.Error("field \"" + name + "\" has an unusable value " + j.dump());
                    return false;
                }
                return true;
            }
        });
}

template <class C, class E>
void TemplateFields::Enum(std::string_view type, std::string_view field, E C::*member,
                          std::vector<std::string> names) {
    std::string name(field);
    Add(type, field,
        [member, name, names](Component& c, const nlohmann::json& j, TemplateContext& ctx) {
            C* self = dynamic_cast<C*>(&c);
            if (self == nullptr) {
                return false;
            }
            if (j.is_string()) {
                for (size_t i = 0; i < names.size(); ++i) {
                    if (names[i] == j.get_ref<const std::string&>()) {
                        self->*member = static_cast<E>(i);
                        return true;
                    }
                }
            }
            ctx.Error("field \"" + name + "\" has an unknown value " + j.dump());
            return false;
        });
}

} // namespace engine
