/*
 * Checks the render components by their numbers: fields read from scene JSON, camera and light
 * directions, normals, cube texture coordinates and a generated texture. The JSON tests go through
 * Build, which fills an empty scene and then runs the creation step on its roots; the others
 * create objects directly or use plain maths. The conventions held throughout are that an
 * unrotated object faces +z, with y up and x to the right. Objects and textures belong to the
 * fixture's app, so pointers taken from them hold only while it and the scene live.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CubeMesh.h"
#include "engine/render/DemoTexture.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/scenefile/SceneFile.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

struct RenderComponentsTest : ::testing::Test {
    testing_support::TestApp t;
    // Building only makes the objects and fills their fields; the creation pass that follows lets
    // components act on them, as DemoTexture needs before its texture can be looked at. The check
    // is an EXPECT because an ASSERT returns without a value, which a function returning Scene&
    // cannot do.
    Scene& Build(const char* text) {
        Scene& scene = t.app.Scenes().OpenEmpty("Test");
        EXPECT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(text)));
        for (SceneObject* root : scene.Roots())
            root->RunCreateRecursive();
        return scene;
    }
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_F(RenderComponentsTest, SceneFilesFillCameraLightAndMeshRenderer) {
    Scene& scene = Build(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 45, "near": 0.5, "far": 80,
                                      "clearColor": "#336699"}]},
      {"name": "Sun", "components": [{"type": "DirectionalLight", "color": [1, 0.5, 0.25], "intensity": 3.7}]},
      {"name": "Lit", "components": [{"type": "MeshRenderer", "shader": "Simple Lit", "color": [0.2, 0.4, 0.6, 1]}]},
      {"name": "Flat", "components": [{"type": "MeshRenderer", "shader": "Unlit Color"}]},
      {"name": "Odd", "components": [{"type": "MeshRenderer", "shader": "Glass"}]}
    ]})");
    const Camera* cam = scene.Find("Cam")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClip, 80);
    // The middle pair of #336699 is green: 0x66 is 102, and 102 / 255 is 0.4.
    EXPECT_NEAR(cam->clearColor.g, 0x66 / 255.0f, 1e-6);

    const DirectionalLight* sun = scene.Find("Sun")->GetComponent<DirectionalLight>();
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->intensity, 3.7f);
    // The file gives three numbers, and the missing alpha becomes 1.
    EXPECT_EQ(sun->color, (Color{1, 0.5f, 0.25f, 1}));

    const MeshRenderer* lit = scene.Find("Lit")->GetComponent<MeshRenderer>();
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->material.shader, FindShader("Simple Lit"));
    EXPECT_EQ(lit->material.color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(scene.Find("Flat")->GetComponent<MeshRenderer>()->material.shader,
              FindShader("Unlit Color"));
    // An unknown shader keeps the default one and says so.
    EXPECT_EQ(scene.Find("Odd")->GetComponent<MeshRenderer>()->material.shader,
              FindShader("Unlit Color"));
    EXPECT_TRUE(t.app.Log().Contains("FindShader: no shader named Glass"));
}

TEST_F(RenderComponentsTest, CameraProjectsWhatItFacesToTheCentreWithYUpAndXRight) {
    SceneObject& o = t.app.Scenes().OpenEmpty("Test").CreateObject("Cam");
    Camera& cam = o.AddComponent<Camera>();
    // At 90 degrees and an aspect of 1 the half-width of the view equals the depth, so the
    // expected screen position is offset / depth: 5 to the side at a depth of 10 gives 0.5.
    cam.fieldOfView = 90;
    const struct {
        const char* what;
        Vec3 position, rotation, world, screen;
    } cases[] = {
        {"straight ahead", {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"to the right", {0, 0, -10}, {0, 0, 0}, {5, 0, 0}, {0.5f, 0, 0}},
        {"above", {0, 0, -10}, {0, 0, 0}, {0, 5, 0}, {0, 0.5f, 0}},
        {"turned to +x", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {0, 0, 0}},
        {"tilted down", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        o.GetTransform().localPosition = c.position;
        o.GetTransform().localRotation = Quat::FromEulerDegrees(c.rotation);
        // The view matrix applies first, then the projection. The point that comes back is already
        // divided by depth, which is why it can be compared with -1 to 1 directly.
        const Vec3 ndc = (cam.ProjectionMatrix(1) * cam.ViewMatrix()).TransformPoint(c.world);
        EXPECT_NEAR(ndc.x, c.screen.x, 1e-4) << c.what;
        EXPECT_NEAR(ndc.y, c.screen.y, 1e-4) << c.what;
        EXPECT_GT(ndc.z, -1) << c.what;
        EXPECT_LT(ndc.z, 1) << c.what;
    }
    // Depth runs from the near plane (-1) to the far plane (1).
    o.GetTransform().localPosition = {};
    // The loop leaves the camera at the last case's pose. Back at the origin without rotation, a
    // point's z is its distance from the camera, so the clip distances can be used as coordinates.
    o.GetTransform().localRotation = Quat::Identity();
    const Mat4 vp = cam.ProjectionMatrix(1) * cam.ViewMatrix();
    EXPECT_NEAR(vp.TransformPoint({0, 0, cam.nearClip}).z, -1, 1e-4);
    EXPECT_NEAR(vp.TransformPoint({0, 0, cam.farClip}).z, 1, 1e-3);
}

TEST_F(RenderComponentsTest, LightShinesAlongItsObjectsForwardAxis) {
    SceneObject& o = t.app.Scenes().OpenEmpty("Test").CreateObject("Sun");
    DirectionalLight& light = o.AddComponent<DirectionalLight>();
    ExpectNear(light.Direction(), {0, 0, 1}, "no rotation");
    o.GetTransform().localRotation = Quat::FromEulerDegrees({90, 0, 0});
    // A positive turn about x tips the forward axis from +z down to -y, so a light pitched by 90
    // degrees shines straight down.
    ExpectNear(light.Direction(), {0, -1, 0}, "pitched down");
    SceneObject& child = o.CreateChild("Child");
    DirectionalLight& inner = child.AddComponent<DirectionalLight>();
    child.GetTransform().localRotation = Quat::FromEulerDegrees({-90, 0, 0});
    // The parent's 90 degrees and the child's -90 cancel out, which gives +z again. Using the
    // local rotation alone would give +y.
    ExpectNear(inner.Direction(), {0, 0, 1}, "a child turns with its parent");
}

TEST_F(RenderComponentsTest, NormalsStayPerpendicularToTurnedAndStretchedFaces) {
    // A face tilted 45 degrees inside an object that is turned and stretched along x.
    const Mat4 model =
        Mat4::Placement({1, 2, 3}, Quat::FromEulerDegrees({10, 20, 30}), {2, 1, 0.5f});
    // A stretched face needs a matrix of its own for normals. With x doubled, the tangent (1, -1,
    // 0) becomes (2, -1, 0); the normal (0.7, 0.7, 0) has to become (0.35, 0.7, 0) to stay
    // perpendicular, while the model matrix would make it (1.4, 0.7, 0).
    const auto n = model.NormalMatrix();  // column-major 3 x 3
    const Vec3 localNormal{0.7071f, 0.7071f, 0}, localTangent{1, -1, 0}, localSide{0, 0, 1};
    auto carryNormal = [&](Vec3 v) {
        return Vec3{n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
                    n[2] * v.x + n[5] * v.y + n[8] * v.z};
    };
    // Leaves out the fourth column, since a direction along the face must not pick up the object's
    // position.
    auto carryDirection = [&](Vec3 v) {
        return Vec3{model.At(0, 0) * v.x + model.At(0, 1) * v.y + model.At(0, 2) * v.z,
                    model.At(1, 0) * v.x + model.At(1, 1) * v.y + model.At(1, 2) * v.z,
                    model.At(2, 0) * v.x + model.At(2, 1) * v.y + model.At(2, 2) * v.z};
    };
    auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const Vec3 normal = carryNormal(localNormal);
    EXPECT_NEAR(dot(normal, carryDirection(localTangent)), 0, 1e-5);
    EXPECT_NEAR(dot(normal, carryDirection(localSide)), 0, 1e-5);
    // A matrix of zeros would pass both checks above, so the normal must also keep some length.
    EXPECT_GT(normal.Length(), 0.1f);
}

TEST_F(RenderComponentsTest, CubeFacesShowTheirPictureUprightFromOutside) {
    const CubeMesh& cube = BuiltInCube();
    for (const MeshVertex& v : cube.vertices) {
        // Position dotted with the unit normal is the distance of the face from the centre, 0.5
        // for a cube of side 1. A normal pointing inwards would give -0.5.
        EXPECT_NEAR(v.px * v.nx + v.py * v.ny + v.pz * v.nz, 0.5f, 1e-6)
            << "corners lie on their face";
    }
    // The front face (towards a camera without rotation): u runs along +x, v along +y.
    for (const MeshVertex& v : cube.vertices) {
        // An unrotated camera looks along +z, so the face it sees is the one whose normal points
        // back at it, along -z.
        if (v.nz != -1)
            continue;
        EXPECT_FLOAT_EQ(v.u, v.px + 0.5f);
        EXPECT_FLOAT_EQ(v.v, v.py + 0.5f);
    }
    // The back face, seen from behind, runs u along -x so its picture is not mirrored.
    for (const MeshVertex& v : cube.vertices) {
        if (v.nz != 1)
            continue;
        // The corner at x = -0.5 gets u = 1 and the one at x = 0.5 gets u = 0.
        EXPECT_FLOAT_EQ(v.u, 0.5f - v.px);
    }
}

TEST_F(RenderComponentsTest, DemoTexturePutsACheckerOnTheMeshAndFreesItWithTheObject) {
    Scene& scene = Build(R"({"objects": [
      {"name": "Cube", "components": [{"type": "MeshRenderer", "shader": "Simple Lit"},
                                      {"type": "DemoTexture", "size": 16, "cells": 4,
                                       "colorA": [1, 0, 0], "colorB": [0, 0, 1]}]}]})");
    SceneObject* cube = scene.Find("Cube");
    const Texture* texture = cube->GetComponent<MeshRenderer>()->material.mainTexture.Get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 16);
    // Sixteen pixels over four cells make cells of 4 x 4. Pixel (0, 0) is in the first cell, (4,
    // 0) one cell along and so in the other colour, and (4, 4) one along and one up, back to the
    // first colour.
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel(4, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture->GetPixel(4, 4), (Color32{255, 0, 0, 255}));
    // Compared as a difference, so other textures in the store do not matter.
    const std::size_t count = t.app.Get<TextureStore>().Count();
    cube->Destroy();
    // Destroy only marks the object; the texture leaves the store when a frame has run, so the
    // count is read after one. The texture pointer from above must not be used past this point.
    HeadlessRunner(t.app).Frames(1);
    EXPECT_EQ(t.app.Get<TextureStore>().Count(), count - 1);
}

}  // namespace
