// The component lifecycle: callback order, changes made during a frame, deferred destruction,
// cloning, scene loads and the single-instance component.
#include "engine/base/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoSingleton.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives the engine's frame loop by hand and checks which callbacks components receive, and in
// what order. Probe components append their callbacks to g_calls, Frame runs one complete frame,
// and Take empties the log so that a comparison covers just the calls since the previous Take.
// Tests with noisy setup therefore call Take before the step they examine. The fixture resets the
// clock and log first and shuts the scenes down afterwards, where it also expects that no engine
// object is left alive.
std::vector<std::string> g_calls;

// Records every callback as "<tag>.<callback>".
class Probe : public Component {
public:
    std::string tag;
    // Because the entry is written before the hook runs, whatever the hook triggers is logged
    // after the callback that caused it: "a.Update" comes before "n.Awake" when a's Update creates
    // n.
    std::function<void(Probe&, const char*)> hook; // runs after recording

    explicit Probe(std::string t = "") : tag(std::move(t)) {}

protected:
    void Record(const char* what) {
        g_calls.push_back(tag + "." + what);
        if (hook) {
            hook(*this, what);
        }
    }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Record("Quit"); }
};

// The order matters: Start and Update callbacks come from the first scene call, LateUpdate from
// the second, and EndFrame carries out the postponed work, such as destruction and scene loads
// requested during the frame.
void Frame() {
    Time::BeginFrame(1.0 / 60.0);
    SceneManager::Update();
    SceneManager::LateUpdate();
    SceneManager::EndFrame();
}

// Swapping with an empty vector hands over the log and clears it in one step, so no call is
// reported twice.
std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(g_calls);
    return out;
}

using Calls = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Probes still alive at the previous teardown can record calls after that test's last
        // Take, and these must not leak into this test.
        g_calls.clear();
    }
    void TearDown() override {
        SceneManager::Shutdown();
        // The count means something only after Shutdown, since a test may end with live objects.
        // Being in the fixture, the check covers each test here.
        EXPECT_EQ(Object::LiveCount(), 0u) << "objects leaked past shutdown";
    }
};

} // namespace

TEST_F(Lifecycle, OrderOverFramesAndDestroy) {
    GameObject& o = GameObject::Create("A");
    o.AddComponent<Probe>("a");
    // Awake and OnEnable run inside AddComponent, before any frame, because the object is active
    // and the component enabled.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Frame();
    // Start is held back until the next frame and comes directly before the first Update.
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
    Destroy(o);
    // The mark is set at once, while the object itself stays until EndFrame.
    EXPECT_TRUE(o.IsDestroying());
    EXPECT_TRUE(Take().empty()) << "destruction is deferred";
    Frame();
    // An object marked before the frame still gets a full Update and LateUpdate; OnDisable and
    // OnDestroy follow at the end of that frame.
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(SceneManager::Find("A"), nullptr);
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationAndDisabledComponentStillWakes) {
    GameObject& parent = GameObject::Create("P");
    // Deactivating the parent before the child exists means that the child's components are added
    // under an inactive tree, so not even Awake runs.
    parent.SetActive(false);
    GameObject& child = GameObject::Create("C", &parent);
    child.AddComponent<Probe>("c");
    Probe& d = child.AddComponent<Probe>("d");
    // Disabled before its first Awake, d later separates the two conditions: Awake depends on the
    // object being active, OnEnable on the component being enabled as well.
    d.SetEnabled(false);
    EXPECT_TRUE(Take().empty());
    Frame();
    EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";
    parent.SetActive(true);
    // Activation wakes the components inside SetActive and in the order they were added. Each one
    // finishes Awake and OnEnable before the next begins; d stops after Awake because it is
    // disabled.
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable", "d.Awake"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"c.Start", "c.Update", "c.LateUpdate"}));
    d.SetEnabled(true);
    Frame();
    // OnEnable comes from SetEnabled itself, the rest from the frame. Pending Starts run ahead of
    // the Updates, so d.Start precedes even c.Update.
    EXPECT_EQ(Take(), (Calls{"d.OnEnable", "d.Start", "c.Update", "d.Update", "c.LateUpdate",
                             "d.LateUpdate"}));
    parent.SetActive(false);
    // An active child is disabled through its parent, at once and without waiting for the end of
    // the frame.
    EXPECT_EQ(Take(), (Calls{"c.OnDisable", "d.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.OnEnable", "d.OnEnable"})) << "Awake and Start run once";
}

// Objects created, disabled and destroyed by other components in the middle of a frame.
TEST_F(Lifecycle, ChangesDuringAFrame) {
    struct Case {
        const char* name;
        std::function<void(Probe& self)> onUpdate; // run by "a" in its first Update
        Calls frame1;                              // calls in the frame of the change
        Calls frame2;                              // calls in the frame after
    };
    // The cases share one pattern. Activation changes act immediately, so their callbacks appear
    // right after "a.Update"; destruction waits, so its callbacks close the frame. Since a is
    // created before b, a's hook runs before b's Update, which is why disabling b there removes
    // "b.Update", while destroying b does not.
    const Case cases[] = {
        {"create during Update: Start and Update wait for the next frame",
         [](Probe&) { GameObject::Create("N").AddComponent<Probe>("n"); },
         {"a.Start", "b.Start", "a.Update", "n.Awake", "n.OnEnable", "b.Update", "a.LateUpdate",
          "b.LateUpdate"},
         {"n.Start", "a.Update", "b.Update", "n.Update", "a.LateUpdate", "b.LateUpdate",
          "n.LateUpdate"}},
        {"disable a later component: it misses this Update",
         [](Probe&) { SceneManager::Find("B")->GetComponent<Probe>()->SetEnabled(false); },
         {"a.Start", "b.Start", "a.Update", "b.OnDisable", "a.LateUpdate"},
         {"a.Update", "a.LateUpdate"}},
        {"destroy a later object: it runs to the end of the frame",
         [](Probe&) { Destroy(*SceneManager::Find("B")); },
         {"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
          "b.OnDisable", "b.OnDestroy"},
         {"a.Update", "a.LateUpdate"}},
        {"destroy itself and deactivate the other",
         [](Probe& self) {
             // The two effects land at different times: b is disabled in the middle of Update,
             // whereas a still reaches LateUpdate and leaves at the end. Nothing is left to run in
             // the second frame.
             Destroy(self.gameObject());
             SceneManager::Find("B")->SetActive(false);
         },
         {"a.Start", "b.Start", "a.Update", "b.OnDisable", "a.LateUpdate", "a.OnDisable",
          "a.OnDestroy"},
         {}},
        {"create and destroy in the same frame: never started",
         [](Probe&) {
             // Awake and OnEnable have already run when n is destroyed, so they are matched by
             // OnDisable and OnDestroy at the end of the frame, although Start and Update never
             // came.
             GameObject& n = GameObject::Create("N");
             n.AddComponent<Probe>("n");
             Destroy(n);
         },
         {"a.Start", "b.Start", "a.Update", "n.Awake", "n.OnEnable", "b.Update", "a.LateUpdate",
          "b.LateUpdate", "n.OnDisable", "n.OnDestroy"},
         {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"destroy one component only",
         [](Probe&) { Destroy(*SceneManager::Find("B")->GetComponent<Probe>()); },
         {"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
          "b.OnDisable", "b.OnDestroy"},
         {"a.Update", "a.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& a = GameObject::Create("A").AddComponent<Probe>("a");
        GameObject::Create("B").AddComponent<Probe>("b");
        // Limits the change to one frame. Without it the second frame would repeat the change, and
        // where B has been destroyed, Find("B") would return null and be dereferenced.
        bool done = false;
        // The hook holds references to done and c, which live for one pass of the loop. The
        // Shutdown at the end of the pass removes the probe before they go.
        a.hook = [&](Probe& self, const char* what) {
            // The conversion to std::string compares the text; comparing two const char pointers
            // would compare addresses.
            if (!done && std::string(what) == "Update") {
                done = true;
                c.onUpdate(self);
            }
        };
        // Drops the Awake and OnEnable calls of a and b, which are not part of the expected lists.
        Take();
        Frame();
        EXPECT_EQ(Take(), c.frame1);
        Frame();
        EXPECT_EQ(Take(), c.frame2);
        // Every case needs a fresh A and B, as Find looks them up by name and survivors of an
        // earlier case would add their own calls.
        SceneManager::Shutdown();
        Take();
    }
}

TEST_F(Lifecycle, DestroyTakesTheTreeAndHandlesGoStale) {
    GameObject& root = GameObject::Create("R");
    GameObject& child = GameObject::Create("C", &root);
    Probe& p = child.AddComponent<Probe>("c");
    // Both handles point at things below the destroyed root, so they show that the request reaches
    // the child object and its component without naming them.
    Handle<GameObject> hc(&child);
    Handle<Probe> hp(&p);
    ASSERT_EQ(hc.Get(), &child);
    Destroy(root);
    // Both requests fall in the same frame, while the root is marked but still present.
    Destroy(root); // a second request is harmless
    EXPECT_TRUE(hc) << "alive until the end of the frame";
    Frame();
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hp);
    // The last call comes from the child's component, although Destroy was called on the root
    // alone.
    EXPECT_EQ(Take().back(), "c.OnDestroy");
    // A new object reusing the slot must not revive the old handle.
    GameObject::Create("X");
    EXPECT_EQ(hc.Get(), nullptr);
}

TEST_F(Lifecycle, PauseAndQuitReachAwakeActiveComponents) {
    GameObject::Create("A").AddComponent<Probe>("a");
    GameObject& b = GameObject::Create("B");
    b.AddComponent<Probe>("b");
    // b has already been awake and enabled, so its absence from the expected list comes from its
    // inactive object and not from a missing Awake.
    b.SetActive(false);
    Take();
    SceneManager::NotifyPause(true);
    SceneManager::NotifyPause(false);
    SceneManager::NotifyQuit();
    EXPECT_EQ(Take(), (Calls{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(Lifecycle, TransformHierarchyAndSiblingOrder) {
    GameObject& root = GameObject::Create("Root");
    root.transform().SetLocalPosition({10, 0, 1});
    root.transform().SetLocalRotation(90);
    root.transform().SetLocalScale({2, 2});
    GameObject& a = GameObject::Create("A", &root);
    GameObject& b = GameObject::Create("B", &root);
    GameObject& c = GameObject::Create("C", &root);
    a.transform().SetLocalPosition({1, 0, 2});
    // Scale, rotation and translation apply in that order: (1, 0) scaled by 2 is (2, 0), turned by
    // 90 degrees it is (0, 2), and moved by (10, 0) it is (10, 2). Depth is simply added, 1 + 2 =
    // 3.
    const Vec3 w = a.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_FLOAT_EQ(w.z, 3);
    // The way back: A's own world point must map to its local origin.
    const Vec2 back = a.transform().InverseTransformPoint({10, 2});
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(root.transform().GetChild(0).gameObject().name(), "C");
    // Moving C to the front gives C, A, B, so A shifts from 0 to 1.
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    c.transform().SetAsLastSibling();
    // The order is now A, B, C, and the last of three children has index 2.
    EXPECT_EQ(c.transform().GetSiblingIndex(), 2);

    // Reparenting keeps the world placement; refuses cycles.
    a.transform().SetParent(&b.transform());
    // B was given no placement of its own, so A keeps the world point (10, 2) worked out above.
    EXPECT_NEAR(a.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(a.transform().position().y, 2, 1e-4);
    EXPECT_EQ(SceneManager::Find("Root/B/A"), &a);
    EXPECT_EQ(a.Path(), "Root/B/A");
    // A is a descendant of Root by way of B, so this would close a loop. The call is refused and
    // Root stays without a parent.
    root.transform().SetParent(&a.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
    a.transform().SetParent(nullptr);
    // With no parent left, A has to carry the scale of 2 and the turn of 90 degrees that it used
    // to inherit from Root.
    EXPECT_NEAR(a.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(a.transform().lossyScale().x, 2, 1e-4);
    EXPECT_NEAR(a.transform().rotation(), 90, 1e-3);
    // A path starts at a root object, so the bare name finds A once it has become a root.
    EXPECT_EQ(SceneManager::Find("A"), &a);
}

TEST_F(Lifecycle, ComponentLookupsAcrossTheTree) {
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A", &root);
    GameObject& b = GameObject::Create("B", &a);
    Probe& pr = root.AddComponent<Probe>("r");
    Probe& pb = b.AddComponent<Probe>("b");
    // A's probe is added after B's on purpose: the expected list r, a, b can then come only from
    // the tree order, parent before child, and not from the order of creation.
    Probe& pa = a.AddComponent<Probe>("a");
    EXPECT_EQ(pa.GetComponent<Probe>(), &pa);
    EXPECT_EQ(a.GetComponentInChildren<Probe>(), &pa);
    std::vector<Probe*> all;
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Probe*>{&pr, &pa, &pb}));
    // Deactivating A hides its own probe and the one on B below it, leaving the root's. Passing
    // true in the later search brings both back.
    a.SetActive(false);
    all.clear();
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Probe*>{&pr}));
    all.clear();
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 3u);
    Destroy(pr);
    // No frame has run since Destroy, so the component still exists; the lookup skips it because
    // it is marked.
    EXPECT_EQ(root.GetComponent<Probe>(), nullptr) << "a component being destroyed is not found";
}

TEST_F(Lifecycle, ReparentUnderInactiveParentDisables) {
    GameObject& off = GameObject::Create("Off");
    off.SetActive(false);
    GameObject& o = GameObject::Create("O");
    o.AddComponent<Probe>("o");
    Take();
    o.transform().SetParent(&off.transform());
    // Moving under an inactive parent has the same immediate effect as being deactivated.
    EXPECT_EQ(Take(), (Calls{"o.OnDisable"}));
    EXPECT_FALSE(o.activeInHierarchy());
    // The object's own flag is untouched; only the combined state, which takes in the parents, has
    // changed.
    EXPECT_TRUE(o.activeSelf());
}

namespace {

class Follower : public Component {
public:
    Handle<GameObject> target;
    int value = 0;
    // Passes the handle through the map of a clone operation. A target inside the copied tree
    // comes back as its copy, and one outside comes back unchanged.
    void RemapReferences(const CloneMap& map) override { target = map.Remap(target); }
};

} // namespace

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    GameObject& outside = GameObject::Create("Outside");
    GameObject& tmpl = GameObject::Create("Tmpl");
    tmpl.SetLayer(5);
    tmpl.transform().SetLocalPosition({3, 4, 0});
    GameObject& inner = GameObject::Create("Inner", &tmpl);
    Follower& f1 = tmpl.AddComponent<Follower>();
    // This reference stays inside the template and the one in f2 leaves it, so the two followers
    // cover both outcomes of the remapping.
    f1.target = &inner;
    f1.value = 7;
    Follower& f2 = inner.AddComponent<Follower>();
    f2.target = &outside;
    inner.AddComponent<Probe>("p");
    // The original probe has already run Awake by now. Its copy must start afresh, which the later
    // activation of copyInner shows.
    inner.SetActive(false);
    Take();

    GameObject& copy = Instantiate(tmpl);
    EXPECT_TRUE(Take().empty()) << "the copied Probe sits under an inactive child";
    EXPECT_NE(&copy, &tmpl);
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{3, 4, 0}));
    GameObject& copyInner = copy.transform().GetChild(0).gameObject();
    EXPECT_FALSE(copyInner.activeSelf());
    EXPECT_EQ(copy.GetComponent<Follower>()->value, 7);
    EXPECT_EQ(copy.GetComponent<Follower>()->target.Get(), &copyInner) << "inside: remapped";
    EXPECT_EQ(copyInner.GetComponent<Follower>()->target.Get(), &outside) << "outside: kept";
    copyInner.SetActive(true);
    // The copy gets its own Awake, under the tag copied from the original.
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"}));

    GameObject& under = Instantiate(tmpl, &outside);
    EXPECT_EQ(under.transform().parent(), &outside.transform());
    // The count is 1 because the first copy was made without a parent and so does not sit under
    // Outside.
    EXPECT_EQ(outside.transform().childCount(), 1);
}

TEST_F(Lifecycle, SceneLoadKeepsSurvivorsAndIsDeferredInsideAFrame) {
    int builds = 0;
    SceneManager::Register("One", [&](Scene&) {
        ++builds;
        GameObject::Create("OneRoot").AddComponent<Probe>("one");
    });
    SceneManager::Register("Two", [&](Scene& s) {
        ++builds;
        EXPECT_EQ(s.key(), "Two");
        GameObject::Create("TwoRoot");
    });
    // A name without a registered builder is refused through the return value.
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    // Outside a frame the load happens inside the call, so the new scene is active as soon as it
    // returns.
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    EXPECT_EQ(SceneManager::ActiveScene().key(), "One");
    GameObject& keep = GameObject::Create("Keep");
    GameObject& keepChild = GameObject::Create("KeepChild", &keep);
    DontDestroyOnLoad(keepChild); // marks the whole tree from its root
    Take();

    // The frame is written out here because the load has to be requested between Update and
    // LateUpdate, which Frame does not allow.
    Time::BeginFrame(0.1);
    SceneManager::Update();
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::ActiveScene().key(), "One") << "deferred to the end of the frame";
    SceneManager::LateUpdate();
    SceneManager::EndFrame();
    EXPECT_EQ(SceneManager::ActiveScene().key(), "Two");
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SceneManager::Find("OneRoot"), nullptr);
    EXPECT_NE(SceneManager::Find("TwoRoot"), nullptr);
    // The same address shows that the object itself was carried over, not rebuilt.
    EXPECT_EQ(SceneManager::Find("Keep/KeepChild"), &keepChild);
    const Calls calls = Take();
    // The frame also logged Start, Update and LateUpdate for this probe, so just the last two
    // entries are compared: the old scene is torn down after the frame's callbacks.
    EXPECT_EQ(Calls(calls.end() - 2, calls.end()), (Calls{"one.OnDisable", "one.OnDestroy"}));

    // A builder that loads another scene gets it after it returns, not in the middle.
    SceneManager::Register("Hop", [&](Scene&) {
        // The request is made while Hop is still being built. HopRoot is therefore created first
        // and then removed along with Hop when One replaces it, all before the outer LoadScene
        // returns.
        SceneManager::LoadScene("One");
        GameObject::Create("HopRoot");
    });
    builds = 0;
    ASSERT_TRUE(SceneManager::LoadScene("Hop"));
    EXPECT_EQ(SceneManager::ActiveScene().key(), "One");
    EXPECT_EQ(SceneManager::Find("HopRoot"), nullptr);
    EXPECT_NE(SceneManager::Find("OneRoot"), nullptr);
    // Hop's builder does not touch the counter, so 1 means that One was built exactly once.
    EXPECT_EQ(builds, 1);
}

namespace {

class Solo : public MonoSingleton<Solo> {
public:
    int tag = 0;
};

} // namespace

// The first instance keeps its place, and a later one has its whole object marked for destruction
// as soon as the component is added. Both objects move to the persistent scene, including the one
// about to go.
TEST_F(Lifecycle, MonoSingletonFirstStaysLaterDestroyedBothSurvive) {
    SceneManager::Register("S", [](Scene&) {});
    SceneManager::LoadScene("S");
    GameObject& first = GameObject::Create("First");
    Solo& s1 = first.AddComponent<Solo>();
    s1.tag = 1;
    GameObject& second = GameObject::Create("Second");
    second.AddComponent<Solo>().tag = 2;
    EXPECT_EQ(Solo::Instance(), &s1);
    EXPECT_EQ(&first.scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(&second.scene(), &SceneManager::PersistentScene());
    EXPECT_TRUE(second.IsDestroying());
    Frame();
    EXPECT_EQ(SceneManager::Find("Second"), nullptr);
    // Reloading the same key still replaces the scene, so s1 remains because its object lives in
    // the persistent scene.
    SceneManager::LoadScene("S");
    EXPECT_EQ(Solo::Instance(), &s1) << "survives a scene load";
    // Destroyed: the instance reads as none rather than dangling; a new one can take over.
    Destroy(first);
    Frame();
    // Clearing the instance is what allows Third to register below instead of being treated as a
    // later duplicate.
    EXPECT_EQ(Solo::Instance(), nullptr);
    Solo& s3 = GameObject::Create("Third").AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &s3);
    // A copy made by Instantiate is a later instance too: its object goes.
    GameObject& copy = Instantiate(s3.gameObject());
    EXPECT_TRUE(copy.IsDestroying());
    EXPECT_EQ(&copy.scene(), &SceneManager::PersistentScene());
    Frame();
    EXPECT_EQ(Solo::Instance(), &s3);
    // First, Second and the copy have been removed, which leaves Third as the single root.
    EXPECT_EQ(SceneManager::PersistentScene().rootCount(), 1);
}

TEST_F(Lifecycle, RegistryCreatesByName) {
    ComponentRegistry::Register<Follower>("Follower");
    GameObject& o = GameObject::Create("O");
    Component* c = ComponentRegistry::Create(o, "Follower");
    ASSERT_NE(c, nullptr);
    // The component is attached to the object it was created for, and an ordinary typed lookup
    // finds it.
    EXPECT_EQ(o.GetComponent<Follower>(), c);
    EXPECT_EQ(ComponentRegistry::NameOf(*c), "Follower");
    // An unregistered name gives null, so callers that take names from data have to check the
    // result.
    EXPECT_EQ(ComponentRegistry::Create(o, "Missing"), nullptr);
}
