/*
 * Checks the order in which a scene's components get their steps, and how showing, hiding,
 * destroying, reparenting and loading affect it. Recorder components append one line per step to a
 * shared list, and the tests compare that list whole, so a missing, extra or reordered step fails.
 * The fixture's Load registers a scene built by a lambda and loads it at once; each runtime.Step()
 * after that is one frame. The Transform tests at the end use a bare Scene and check placement
 * arithmetic without running a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Global, so it outlives each test's runtime; SetUp has to empty it or one test's steps would show
// up in the next.
std::vector<std::string> events;

class Recorder : public Component {
public:
    explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
    void Awake() override { events.push_back("awake " + label_); }
    void Start() override { events.push_back("start " + label_); }
    void Update() override { events.push_back("update " + label_); }
    void OnDestroy() override { events.push_back("destroy " + label_); }

private:
    std::string label_;
};

// Instantiates a child in its creation step: later objects must still get their steps.
class Spawner : public Component {
public:
    void Awake() override {
        events.push_back("awake spawner");
        // The scene is still running creation steps here, so its set of objects grows while that
        // pass is under way.
        GameObject& child = scene().CreateObject("Spawned", &gameObject());
        child.AddComponent<Recorder>("spawned");
    }
};

class SceneTest : public testing::Test {
protected:
    void SetUp() override { events.clear(); }
    Runtime runtime;
    // The build callback runs within the load, so the creation and start steps are already in the
    // list on return; tests interested only in later steps clear it first. ASSERT macros need a
    // function returning void, hence EXPECT_TRUE.
    Scene& Load(const std::function<void(Scene&)>& build) {
        runtime.RegisterScene("Test", build);
        EXPECT_TRUE(runtime.LoadSceneNow("Test"));
        return *runtime.activeScene();
    }
};

TEST_F(SceneTest, EveryCreationStepRunsBeforeAnyStartStepAndHiddenObjectsWait) {
    Scene& scene = Load([](Scene& s) {
        s.CreateObject("A").AddComponent<Recorder>("a");
        GameObject& hidden = s.CreateObject("Hidden");
        hidden.AddComponent<Recorder>("hidden");
        // Hiding the object before the build callback ends holds back its creation step as well as
        // its start step, although the component is already attached.
        hidden.SetActive(false);
        s.CreateObject("B").AddComponent<Recorder>("b");
    });
    EXPECT_EQ(events, (std::vector<std::string>{"awake a", "awake b", "start a", "start b"}));

    events.clear();
    scene.FindByPath("Hidden")->SetActive(true);
    EXPECT_EQ(events, std::vector<std::string>{"awake hidden"});  // at once
    runtime.Step();
    // The creation step came at once, but the start step waits for the frame and runs ahead of
    // that frame's updates. Updates follow the order in which the objects were created, not the
    // order in which they woke.
    EXPECT_EQ(events,
              (std::vector<std::string>{"awake hidden", "start hidden", "update a", "update hidden", "update b"}));
}

TEST_F(SceneTest, ObjectsCreatedDuringACreationStepAreWokenAndStartedWithTheScene) {
    Load([](Scene& s) { s.CreateObject("S").AddComponent<Spawner>(); });
    EXPECT_EQ(events, (std::vector<std::string>{"awake spawner", "awake spawned", "start spawned"}));
}

TEST_F(SceneTest, ComponentShownAndHiddenAgainBeforeItsStartStartsWhenShownOnceMore) {
    Scene& scene = Load([](Scene& s) {
        GameObject& o = s.CreateObject("O");
        o.AddComponent<Recorder>("o");
        o.SetActive(false);
    });
    GameObject* o = scene.FindByPath("O");
    // The first showing runs the creation step. Hiding the object again before a frame must hold
    // the start step back without losing it, and the later showing must not wake the component a
    // second time.
    o->SetActive(true);
    o->SetActive(false);
    runtime.Step();
    EXPECT_EQ(events, std::vector<std::string>{"awake o"});
    o->SetActive(true);
    runtime.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"awake o", "start o", "update o"}));
}

TEST_F(SceneTest, FindSeesOnlyShownObjectsAndTagsFindOnlyShownOnes) {
    Scene& scene = Load([](Scene& s) {
        GameObject& room = s.CreateObject("Room");
        GameObject& door = s.CreateObject("Door", &room);
        door.SetTag("Items");
        GameObject& closed = s.CreateObject("Closed", &room);
        closed.SetActive(false);
        s.CreateObject("Key", &closed).SetTag("Items");
    });
    // A bare name is enough for Find to reach an object below the root. FindByPath takes the whole
    // path and, unlike Find, also returns hidden objects.
    EXPECT_NE(scene.Find("Door"), nullptr);
    EXPECT_EQ(scene.Find("Key"), nullptr);  // its parent is hidden
    EXPECT_EQ(scene.Find("Room/Closed/Key"), nullptr);
    EXPECT_NE(scene.FindByPath("Room/Closed/Key"), nullptr);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Items").size(), 1u);
    // Key's own flag was never cleared, so showing its parent is enough: the tag count goes from 1
    // (Door) to 2 (Door and Key).
    scene.FindByPath("Room/Closed")->SetActive(true);
    EXPECT_NE(scene.Find("Key"), nullptr);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Items").size(), 2u);
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesTurnNull) {
    Scene& scene = Load([](Scene& s) {
        GameObject& a = s.CreateObject("A");
        a.AddComponent<Recorder>("a");
        s.CreateObject("Child", &a).AddComponent<Recorder>("child");
    });
    // After the step only the handles may be consulted, because this raw pointer then refers to a
    // destroyed object.
    GameObject* a = scene.Find("A");
    ObjectRef handle(a);
    Ref<Recorder> child(scene.Find("Child")->GetComponent<Recorder>());
    events.clear();
    scene.Destroy(a);
    EXPECT_TRUE(handle);
    EXPECT_NE(scene.Find("A"), nullptr);
    runtime.Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);
    EXPECT_EQ(scene.Find("A"), nullptr);
    // The doomed object and its child still get the update of their last frame, and the parent is
    // destroyed before the child.
    EXPECT_EQ(events, (std::vector<std::string>{"update a", "update child", "destroy a", "destroy child"}));
}

TEST_F(SceneTest, SceneLoadWaitsForTheEndOfTheFrameAndEndsTheOldScene) {
    Load([](Scene& s) { s.CreateObject("Old").AddComponent<Recorder>("old"); });
    runtime.RegisterScene("Next", [](Scene& s) { s.CreateObject("New").AddComponent<Recorder>("new"); });
    Ref<Recorder> old(runtime.activeScene()->Find("Old")->GetComponent<Recorder>());
    events.clear();
    runtime.LoadScene("Next");
    EXPECT_EQ(runtime.activeSceneName(), "Test");
    runtime.Step();
    EXPECT_EQ(runtime.activeSceneName(), "Next");
    EXPECT_FALSE(old);
    // The old scene is gone before the new one wakes. The new scene is woken and started within
    // the same step, but its first update waits for the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"update old", "destroy old", "awake new", "start new"}));
}

TEST_F(SceneTest, ReparentKeepsTheLocalPlacement) {
    Scene& scene = Load([](Scene& s) {
        GameObject& a = s.CreateObject("A");
        a.transform().SetLocalPosition({10, 0, 0});
        a.transform().SetLocalEulerAngles({0, 90, 0});
        GameObject& b = s.CreateObject("B");
        b.transform().SetLocalPosition({0, 0, 1});
    });
    GameObject* b = scene.Find("B");
    // Keeping the local (0, 0, 1) means the world position jumps: the parent's yaw turns it to (1,
    // 0, 0), and the parent's own (10, 0, 0) makes that (11, 0, 0).
    b->SetParent(scene.Find("A"));
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(0, 0, 1));
    // Yaw 90 turns +z onto +x.
    const glm::vec3 world = b->transform().position();
    EXPECT_NEAR(world.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    EXPECT_EQ(b->Path(), "A/B");
}

TEST(Transform, WorldEulerAnglesRoundTripThroughParents) {
    Runtime runtime;
    Scene scene(runtime, "T");
    GameObject& parent = scene.CreateObject("P");
    parent.transform().SetLocalEulerAngles({0, 180, 0});
    GameObject& child = scene.CreateObject("C", &parent);
    // A world yaw of 270 under a parent turned by 180 has to be stored as a local yaw of 90, which
    // the last angle check confirms.
    child.transform().SetEulerAngles({10, 270, 0});
    const glm::vec3 e = child.transform().eulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(child.transform().localEulerAngles().y, 90.0f, 1e-3f);
    // Pitch tilts the view down; yaw 0 looks along +z.
    const glm::vec3 forward = Transform::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
}

TEST(Transform, ADrawnOffsetMovesOnlyTheDrawingOfTheObjectAndItsChildren) {
    Runtime runtime;
    Scene scene(runtime, "T");
    GameObject& parent = scene.CreateObject("P");
    parent.transform().SetLocalScale(glm::vec3(2.0f));
    GameObject& door = scene.CreateObject("Door", &parent);
    door.transform().SetLocalPosition({1, 0, 0});
    GameObject& handle = scene.CreateObject("Handle", &door);
    handle.transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(handle.transform().DrawnToWorld(), handle.transform().LocalToWorld());

    door.transform().SetDrawnOffset({0.5f, 0, 0}, {0, 0, 90});
    // Where the game sees it: unchanged.
    EXPECT_EQ(door.transform().position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(handle.transform().position(), glm::vec3(2, 2, 0));
    // Where it is drawn: half a unit on in the parent (scaled by 2), the handle turned with it.
    const glm::vec3 drawnDoor(door.transform().DrawnToWorld()[3]);
    // The door sits at 1 + 0.5 in its parent. The quarter turn about z takes the handle's (0, 1,
    // 0) to (-1, 0, 0), giving 0.5, and the parent's scale of 2 makes that 1.
    const glm::vec3 drawnHandle(handle.transform().DrawnToWorld()[3]);
    EXPECT_NEAR(glm::distance(drawnDoor, glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(drawnHandle, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

    door.transform().SetDrawnOffset(glm::vec3(0.0f));
    EXPECT_EQ(handle.transform().DrawnToWorld(), handle.transform().LocalToWorld());
}

}  // namespace
}  // namespace engine
