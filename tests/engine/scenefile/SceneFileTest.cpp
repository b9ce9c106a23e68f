/*
 * Checks how scene JSON becomes objects, components and references, and what is logged when it
 * cannot. A script registered here under the name TestProbe stands at the receiving end, with
 * fields of several kinds to fill and a method to call. Errors come in two grades: a malformed
 * object makes the build fail, while an unknown type, an unknown field or a bad field value is
 * logged and the rest is built. The last test goes through files and the scene manager, where a
 * load takes effect only once a frame has run and a failed one leaves the current scene in place.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Scene.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/SceneFile.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Holds one field for each kind of value under test: whole number, fraction, text, a reference to
// an object, one to a component, and a list. `created` counts the OnCreate calls and is not
// registered, so a file cannot set it.
class Probe : public Script {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Handle<SceneObject> target;
    Handle<Probe> peer;
    std::vector<Handle<SceneObject>> list;
    int created = 0;
    void OnCreate() override { ++created; }
    void Bump() { ++count; }
};

// Being a global, it registers the type before the tests run. Files know the class by this string,
// not by its C++ name, and reach only the members listed here.
const Registrar<Probe> kProbe("TestProbe", [](auto& t) {
    t.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("list", &Probe::list)
        .Method("Bump", &Probe::Bump);
});

// A comes first but refers to B and B/Inner, which are read later, so references can only be
// resolved once all objects exist. C carries an unknown type and an unknown field to show that
// neither stops the build.
const char* kScene = R"({
  "objects": [
    {"name": "A", "position": [1, 2, 3], "components": [
      {"type": "TestProbe", "count": 4, "speed": 1.5, "label": "hi", "target": "B/Inner",
       "peer": "B", "list": ["A", "B/Inner"]}]},
    {"name": "B", "active": true, "components": [{"type": "TestProbe"}], "children": [
      {"name": "Inner", "active": false}]},
    {"name": "C", "components": [{"type": "NoSuchType"}, {"type": "TestProbe", "nope": 1}]}
  ]})";

struct SceneFileTest : ::testing::Test {
    testing_support::TestApp t;
};

TEST_F(SceneFileTest, FillsFieldsAndReferencesAfterEveryObjectExists) {
    Scene& scene = t.app.Scenes().OpenEmpty("Test");
    ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(kScene)));
    Probe* a = scene.FindPath("A")->GetComponent<Probe>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 4);
    EXPECT_FLOAT_EQ(a->speed, 1.5f);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->target.Get(), scene.FindPath("B/Inner"));  // inactive objects can be referenced
    // The file names only object B; the type of the field decides that the Probe on it is meant.
    EXPECT_EQ(a->peer.Get(), scene.FindPath("B")->GetComponent<Probe>());
    ASSERT_EQ(a->list.size(), 2u);
    EXPECT_EQ(scene.FindPath("A")->GetTransform().localPosition, (Vec3{1, 2, 3}));
}

TEST_F(SceneFileTest, UnknownTypesAndFieldsAreLoggedAndSkipped) {
    Scene& scene = t.app.Scenes().OpenEmpty("Test");
    ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(kScene)));
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Scene Test: unknown component type \"NoSuchType\""));
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Scene Test: TestProbe has no field \"nope\""));
    // The unknown type before it and the unknown field on it do not keep the probe from being
    // added.
    EXPECT_NE(scene.FindPath("C")->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneFileTest, MethodBindingCallsTheScriptByName) {
    Scene& scene = t.app.Scenes().OpenEmpty("Test");
    ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(kScene)));
    // The context belongs to C while the call targets A, so the target is found by its path in the
    // scene and not on the context's own object.
    SceneContext ctx(scene, *scene.FindPath("C"));
    auto call =
        ctx.ResolveMethodCall({{"target", "A"}, {"component", "TestProbe"}, {"method", "Bump"}});
    ASSERT_TRUE(call);
    call();
    // The file sets 4, and the one call makes it 5.
    EXPECT_EQ(scene.FindPath("A")->GetComponent<Probe>()->count, 5);
    // A method that cannot be found gives an empty callable, so a caller has to test it before
    // calling.
    EXPECT_FALSE(ctx.ResolveMethodCall({{"target", "A"}, {"method", "Missing"}}));
}

TEST_F(SceneFileTest, AMalformedObjectIsNamedWithItsPropertyAndNothingIsBuilt) {
    // `says` is the start of the message after "Scene Bad: ". It names the place by its path, such
    // as A/B for a child, by "a root object" when the name itself is bad, or by "the file" at the
    // top. 1e300 is a valid double but too large for a float position.
    const struct {
        const char* doc;
        const char* says;
    } cases[] = {
        {R"({"objects": [3]})", "the file: \"objects\": an entry is not an object: 3"},
        {R"({"objects": [{"name": 5}]})", "a root object: \"name\": "},
        {R"({"objects": [{"name": "A", "active": "yes"}]})", "A: \"active\": "},
        {R"({"objects": [{"name": "A", "position": [1, "b", 3]}]})", "A: \"position\": "},
        {R"({"objects": [{"name": "A", "rotation": 90}]})", "A: \"rotation\": "},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": "big"}]}]})",
         "A/B: \"scale\": "},
        {R"({"objects": [{"name": "A", "children": [null]}]})",
         "A: \"children\": an entry is not an object: null"},
        {R"({"objects": [{"name": "A", "children": 3}]})", "A: \"children\": "},
        {R"({"objects": [{"name": "A", "components": "x"}]})", "A: \"components\": "},
        {R"({"objects": [{"name": "A", "components": [5]}]})",
         "A: \"components\": an entry is not an object: 5"},
        {R"({"objects": [{"name": "A", "components": [{"type": 5}]}]})", "A: \"type\": "},
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "A: \"position\": expected a finite number in range, got 1e+300"},
    };
    for (const auto& c : cases) {
        t.app.Log().ClearCapture();
        Scene& scene = t.app.Scenes().OpenEmpty("Bad");
        EXPECT_FALSE(BuildSceneFromJson(scene, nlohmann::json::parse(c.doc))) << c.doc;
        const auto errors = t.app.Log().Texts(LogLevel::Error);
        // One broken property gives exactly one line, so an error is not repeated by the objects
        // above it.
        ASSERT_EQ(errors.size(), 1u) << c.doc;
        EXPECT_TRUE(errors[0].starts_with(std::string("Scene Bad: ") + c.says)) << c.doc << "\n"
                                                                                << errors[0];
    }
}

TEST_F(SceneFileTest, NumbersOutOfRangeOrOfTheWrongKindAreNamedAndLeaveTheFieldAlone) {
    // The limits are those of the field's type. 3000000000 is above the int maximum of 2147483647,
    // while -2147483648 is the lowest int and is taken. 2.0 passes as a whole number but 1.5 does
    // not, and 1e39 is beyond a float's 3.4e38.
    const struct {
        const char* field;  // one field of a TestProbe on object "A/B"
        const char* says;   // empty: the value is taken
        double taken = 0;
    } cases[] = {
        {R"("count": 1e13)",
         "count on A/B: expected a whole number in range, got 10000000000000.0"},
        {R"("count": 3000000000)",
         "count on A/B: expected a whole number in range, got 3000000000"},
        {R"("count": -3000000000)", "count on A/B: expected a whole number in range"},
        {R"("count": 1.5)", "count on A/B: expected a whole number in range, got 1.5"},
        {R"("count": true)", "count on A/B: expected a whole number in range, got true"},
        {R"("count": "4")", "count on A/B: expected a whole number in range, got \"4\""},
        {R"("speed": 1e39)", "speed on A/B: expected a finite number in range"},
        {R"("speed": "fast")", "speed on A/B: expected a number"},
        {R"("count": -2147483648)", "", -2147483648.0},
        {R"("count": 2.0)", "", 2},
        {R"("speed": -2.5e3)", "", -2500},
    };
    for (const auto& c : cases) {
        t.app.Log().ClearCapture();
        Scene& scene = t.app.Scenes().OpenEmpty("Bad");
        const std::string doc = std::string(R"({"objects": [{"name": "A", "children": [)") +
                                R"({"name": "B", "components": [{"type": "TestProbe", )" + c.field +
                                "}]}]}]}";
        // A bad field value does not fail the build, unlike a malformed object.
        ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(doc))) << doc;
        const Probe* probe = scene.FindPath("A/B")->GetComponent<Probe>();
        const auto errors = t.app.Log().Texts(LogLevel::Error);
        if (*c.says == 0) {
            EXPECT_TRUE(errors.empty()) << doc;
            // A case sets only one of the two fields and the other stays 0, so their sum is the
            // value taken. Adding as doubles keeps any int exact.
            EXPECT_EQ(probe->count + static_cast<double>(probe->speed), c.taken) << doc;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << doc;
        EXPECT_TRUE(errors[0].starts_with(std::string("Scene Bad: field TestProbe.") + c.says))
            << doc << "\n"
            << errors[0];
        // The refused value is neither clamped nor cut short: the field keeps the 0 it was
        // initialised with.
        EXPECT_EQ(probe->count, 0);
        EXPECT_EQ(probe->speed, 0);
    }
}

TEST_F(SceneFileTest, LoadingByNameReplacesTheSceneAfterTheCurrentFrame) {
    const auto dir = t.dir.Path() / "Scenes";
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // load reads it.
    std::ofstream(dir / "Menu.json") << kScene;
    std::ofstream(dir / "Broken.json") << "{ not json";
    t.app.Scenes().SetSource(std::make_unique<SceneFileSource>(dir));
    t.app.Scenes().Load("Menu");
    // Load only notes the request, so no scene is active until the frame below has run.
    EXPECT_EQ(t.app.Scenes().ActiveName(), "");
    HeadlessRunner(t.app).Frames(1);
    EXPECT_EQ(t.app.Scenes().ActiveName(), "Menu");
    // The loader runs the creation step itself, and only once.
    EXPECT_EQ(FindObject("A")->GetComponent<Probe>()->created, 1);
    // Inner was built but is inactive, and FindObject passes over inactive objects, where FindPath
    // would return it.
    EXPECT_EQ(FindObject("Inner"), nullptr);

    t.app.Scenes().Load("Broken");
    HeadlessRunner(t.app).Frames(1);
    EXPECT_EQ(t.app.Scenes().ActiveName(), "Menu");
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Scene file is not valid JSON"));

    // A scene that does not exist is an error in the log, and the game plays on.
    t.app.Scenes().Load("NoSuchScene");
    HeadlessRunner(t.app).Frames(2);
    EXPECT_EQ(t.app.Scenes().ActiveName(), "Menu");
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Scene file not found: "));
    EXPECT_TRUE(
        t.app.Log().Contains("Scene NoSuchScene cannot be loaded; the current scene stays"));
    // Still 1 after two failed loads, so Menu was kept as it was and not built again.
    EXPECT_EQ(FindObject("A")->GetComponent<Probe>()->created, 1);
}

}  // namespace
