/*
 * Checks how picture textures get a coloured border and how physics cubes are created and reset.
 * The texture tests paint a uniform picture, run the border code and compare pixels and the
 * version counter, first directly and then through image decoding. The cube tests read the rigid
 * body, collider material and shader of a new cube, then disturb one, reset it and step the
 * headless runner to see that it again moves straight down.
 */
#include <gtest/gtest.h>

#include "UtilsCube.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Leaves Y as the one free axis, so a cube can fall but can neither drift sideways nor turn.
constexpr Freeze kVerticalOnly = Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation;
constexpr Color32 kPicture{10, 20, 200, 255};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};

struct UtilsCubeTest : ::testing::Test {
    testing_support::TestApp t;
    // Takes t.app, so it must stay declared after t: members are initialised in declaration order.
    HeadlessRunner run{t.app, 0.02};

    Handle<Texture> Picture(int w, int h) { return Handle<Texture>(NewTexture(w, h, kPicture)); }
};

// Whether pixel (x, y) lies in a border band of thickness `band`.
bool InBand(const Texture& tex, int x, int y, int band) {
    // A band of 0 makes all four tests false for a pixel inside the texture, so no border is
    // expected. Once twice the band reaches a side's length, the whole texture counts as border.
    return x < band || y < band || x >= tex.Width() - band || y >= tex.Height() - band;
}

TEST_F(UtilsCubeTest, BorderIsTheLargerSideOver65OnAllFourEdgesAndIsAlwaysUploaded) {
    struct Case {
        int w, h, band;
    };
    // The band is the larger side divided by 65 with the remainder dropped: 64 gives 0, 129 gives
    // 1, 130 gives 2 and 1920 gives 29 (29 * 65 = 1885). Tall and wide shapes show that either
    // side can be the larger.
    const Case cases[] = {{64, 64, 0},     {10, 64, 0},     {65, 10, 1},    {129, 129, 1},
                          {130, 20, 2},    {40, 194, 2},    {720, 405, 11}, {720, 1080, 16},
                          {1280, 720, 19}, {1920, 1080, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        auto tex = Picture(c.w, c.h);
        const auto version = tex->Version();
        UtilsCube::AddBorderToTexture(tex, Color::Red());
        // One step of the version is expected for the band of 0 as well, where no pixel changes.
        EXPECT_EQ(tex->Version(), version + 1);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const Color32 want =
                    InBand(*tex, x, y, c.band) ? ToColor32(Color::Red()) : kPicture;
                wrong += tex->GetPixel(x, y) != want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(UtilsCubeTest, SecondBorderCoversTheFirstPixelForPixel) {
    auto tex = Picture(1280, 720);
    UtilsCube::AddBorderToTexture(tex, kYellow);
    // Copied out because the second border is drawn into the same texture.
    const std::vector<Color32> yellow(tex->Pixels().begin(), tex->Pixels().end());
    UtilsCube::AddBorderToTexture(tex, Color::Green());
    const auto green = tex->Pixels();
    ASSERT_EQ(green.size(), yellow.size());
    int covered = 0, mismatched = 0;
    for (std::size_t i = 0; i < green.size(); ++i) {
        const bool wasBorder = yellow[i] == ToColor32(kYellow);
        covered += wasBorder;
        mismatched += wasBorder ? green[i] != ToColor32(Color::Green()) : green[i] != yellow[i];
    }
    // The top and bottom bands span the full width, and the side bands count just the 720 - 38 =
    // 682 rows between them, so corners are not counted twice: 48640 + 25916 = 74556 pixels.
    EXPECT_EQ(covered, 2 * 19 * 1280 + 2 * 19 * (720 - 2 * 19));
    EXPECT_EQ(mismatched, 0);
}

TEST_F(UtilsCubeTest, BandThickerThanTheShortSideFillsItWithoutWritingOutside) {
    // 700 / 65 = 10 rows per band, on a texture 5 rows tall (and the same turned on its side).
    for (auto [w, h] : {std::pair{700, 5}, std::pair{5, 700}}) {
        auto tex = Picture(w, h);
        UtilsCube::AddBorderToTexture(tex, Color::Red());
        ASSERT_EQ(tex->Pixels().size(), static_cast<std::size_t>(w * h));
        for (const Color32& p : tex->Pixels())
            ASSERT_EQ(p, ToColor32(Color::Red()));
    }
}

TEST_F(UtilsCubeTest, UnreadableTextureIsLeftAloneWithAnError) {
    auto tex = Picture(130, 130);
    tex->SetReadable(false);
    const auto version = tex->Version();
    UtilsCube::AddBorderToTexture(tex, Color::Red());
    EXPECT_TRUE(
        t.app.Log().Contains("Texture is not readable! Enable 'Read/Write' in Import Settings."));
    // An unchanged version shows that nothing was uploaded, not just that the pixels look the
    // same.
    EXPECT_EQ(tex->Version(), version);
    EXPECT_EQ(tex->GetPixel(0, 0), kPicture);

    // A texture destroyed already: an error line, nothing else.
    tex->Destroy();
    UtilsCube::AddBorderToTexture(tex, Color::Red());
    EXPECT_TRUE(t.app.Log().ContainsPrefix("AddBorderToTexture: "));
}

TEST_F(UtilsCubeTest, CreateTextureDecodesTheImageAndBordersIt) {
    Texture& source = NewTexture(260, 100, kPicture);
    auto tex = UtilsCube::CreateTexture(EncodeJpeg(source), kYellow);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 260);
    EXPECT_EQ(tex->Height(), 100);
    EXPECT_TRUE(tex->IsReadable());
    // 260 / 65 = 4, so columns 0 to 3 are border. They match exactly because the border is drawn
    // after decoding; the picture itself went through lossy JPEG, hence the tolerance of 8 on its
    // blue channel.
    EXPECT_EQ(tex->GetPixel(3, 50), ToColor32(kYellow));  // band of 4
    EXPECT_NE(tex->GetPixel(4, 50), ToColor32(kYellow));
    EXPECT_NEAR(tex->GetPixel(130, 50).b, kPicture.b, 8);
}

TEST_F(UtilsCubeTest, MissingOrBadBytesStillGiveATextureWithAnError) {
    const std::optional<std::vector<std::uint8_t>> inputs[] = {std::nullopt,
                                                               std::vector<std::uint8_t>{1, 2, 3}};
    for (const auto& bytes : inputs) {
        // Cleared so that each input has to log its own decoding error.
        t.app.Log().ClearCapture();
        auto tex = UtilsCube::CreateTexture(bytes, kYellow);
        ASSERT_TRUE(tex);
        EXPECT_GT(tex->Width(), 0);
        EXPECT_GT(tex->Height(), 0);
        EXPECT_TRUE(t.app.Log().ContainsPrefix("DecodeImage: "));
    }
}

TEST_F(UtilsCubeTest, CreateCubeGivesTheDropSettingsItsOwnMaterialAndTheLitShader) {
    SceneObject& cube = UtilsCube::CreateCube("CubeScreen", 0.7f);
    SceneObject& other = UtilsCube::CreateCube("CubePoster", 0.3f);
    EXPECT_EQ(cube.Name(), "CubeScreen");
    EXPECT_EQ(cube.Parent(), nullptr);

    const auto& body = *cube.GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body.Mass(), 1);
    EXPECT_FLOAT_EQ(body.LinearDamping(), 0);
    EXPECT_TRUE(body.UsesGravity());
    EXPECT_EQ(body.Constraints(), kVerticalOnly);

    const auto& material = cube.GetComponent<BoxCollider>()->material;
    ASSERT_TRUE(material);
    // Cubes with different bounciness must not share a material, or setting 0.3 on the second
    // would change the first.
    EXPECT_NE(material, other.GetComponent<BoxCollider>()->material);
    EXPECT_FLOAT_EQ(material->bounciness, 0.7f);
    EXPECT_EQ(material->frictionCombine, CombineMode::Minimum);
    EXPECT_EQ(material->bounceCombine, CombineMode::Average);
    EXPECT_FLOAT_EQ(material->staticFriction, PhysicsMaterial{}.staticFriction);
    EXPECT_FLOAT_EQ(material->dynamicFriction, PhysicsMaterial{}.dynamicFriction);

    const auto* renderer = cube.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material.shader, FindShader("Simple Lit"));
}

TEST_F(UtilsCubeTest, ResetCubeRestoresTheDropSettingsAndStopsTheCubeWhereItIs) {
    // The fall limit freezes Y alone; the pushes free all but X.
    for (Freeze changed : {Freeze::PositionY, Freeze::PositionX}) {
        SceneObject& cube = UtilsCube::CreateCube("CubePoster", 0.3f);
        auto& body = *cube.GetComponent<RigidBody>();
        body.SetConstraints(changed);
        body.SetMass(3);
        body.SetLinearDamping(0.5f);
        body.SetUseGravity(false);
        body.SetLinearVelocity({1, 2, -3});
        body.SetAngularVelocity({1, 1, 1});
        run.Frames(5);
        const Vec3 where = cube.GetTransform().localPosition;
        // The cube has to be away from the origin here; otherwise a reset that moved it back there
        // would pass the next position check.
        ASSERT_NE(where, Vec3::Zero());

        UtilsCube::ResetCube(cube);
        EXPECT_EQ(cube.GetTransform().localPosition, where);
        EXPECT_EQ(body.Constraints(), kVerticalOnly);
        EXPECT_FLOAT_EQ(body.Mass(), 1);
        EXPECT_FLOAT_EQ(body.LinearDamping(), 0);
        EXPECT_TRUE(body.UsesGravity());
        EXPECT_EQ(body.LinearVelocity(), Vec3::Zero());
        EXPECT_EQ(body.AngularVelocity(), Vec3::Zero());

        // From there it falls straight down.
        run.Frames(10);
        const Vec3 after = cube.GetTransform().localPosition;
        EXPECT_FLOAT_EQ(after.x, where.x);
        EXPECT_FLOAT_EQ(after.z, where.z);
        EXPECT_LT(after.y, where.y);
        // Removed so that the second round does not run beside the first round's cube.
        cube.Destroy();
    }
}

}  // namespace
