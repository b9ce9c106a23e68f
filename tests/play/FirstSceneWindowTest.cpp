// The name field of the first-run screen in a real window: SDL text input in Latin and
// Cyrillic, backspace, a click that places the caret, and what the rule then shows.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <string>

#include "FirstSceneFixture.h"
#include "FirstSceneScript.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelImage.h"
#include "engine/render/WindowLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "support/Display.h"
#include "support/SdlEvents.h"
#include "support/TestApp.h"

using namespace engine;
using testing_support::PushClick;

namespace {

// Runs `step` after every frame's update.
class EachFrame : public FrameSystem {
public:
    // Registers itself with the application here and removes itself in the destructor, so the
    // application must outlive it. The test declares the script after the TestApp, so it is
    // destroyed first.
    EachFrame(Application& app, std::function<void()> step) : app_(app), step_(std::move(step)) {
        app_.AddSystem(this);
    }
    ~EachFrame() override { app_.RemoveSystem(this); }
    void AfterUpdate() override { step_(); }

private:
    Application& app_;
    std::function<void()> step_;
};

// The event starts zeroed and at most one byte less than the buffer is copied, so the text always
// ends in a null. Longer text is cut by bytes, which may split a UTF-8 character.
void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

TEST(FirstSceneWindow, TypingBackspaceAndAClickThatPlacesTheCaret) {
    REQUIRE_DISPLAY();
    constexpr int kW = 270, kH = 480;
    testing_support::TestApp t;
    ASSERT_TRUE(play_support::OpenFirstScene(t.app));
    InputField* field = FindObject("NameField")->GetComponent<InputField>();
    Button* save = FindObject("SaveButton")->GetComponent<Button>();
    // The result of ScreenRect is dereferenced unchecked, so each object passed in must have a
    // rectangle. The size matches the window's, so the same coordinates serve for clicks and for
    // reading the screenshot.
    const auto rect = [&](SceneObject& o) { return *ScreenRect(o, kW, kH); };
    const UiRect box = rect(field->Object());
    const float midY = box.y + box.h / 2;

    std::string generated;
    // armedAt stays at -1 until the field accepts input, then holds that frame's number, and every
    // later step is counted from it.
    int armedAt = -1, frame = 0;
    EachFrame script(t.app, [&] {
        ++frame;
        if (armedAt < 0) {
            if (field->interactable) {
                armedAt = frame;
                generated = field->GetText();
                PushClick(box.x + box.w / 2, midY);  // focuses, the caret at the end
            }
            return;
        }
        // One input goes out per frame, so each is handled before the next depends on it. The text
        // grows from the generated name to name + "Жx", loses the x to the backspace, and gets "7"
        // in front once the click has moved the caret.
        switch (frame - armedAt) {
            case 1:
                PushText("Жx");
                break;
            case 2:
                PushKey(SDLK_BACKSPACE);
                break;
            case 3:
                PushClick(box.x + 3, midY);  // left of the text: the caret goes to the start
                break;
            case 4:
                PushText("7");
                break;
            default:
                break;
        }
    });
    const auto png = t.dir.Path() / "out.png";
    WindowLoopOptions loop;
    loop.window.width = kW;
    loop.window.height = kH;
    loop.frames = 90;
    loop.screenshot = png;
    std::string error;
    ASSERT_EQ(RunWindowLoop(t.app, loop, error), 0) << error;
    ASSERT_GT(armedAt, 0) << "the field was never armed";
    // With 90 frames in the run, arming at frame 79 at the latest puts the last input at frame 83,
    // which leaves frames for it to be handled and drawn before the screenshot.
    ASSERT_LT(armedAt, 80) << "too late to play the keys";

    EXPECT_EQ(field->GetText(), "7" + generated + "Ж");
    EXPECT_FALSE(save->interactable) << "a name that begins with a digit";
    const PixelImage image = ReadPng(png);
    // Three pixels in from the left edge lies beside the text, so the sample gives the field's
    // background and not a letter.
    const Color32 shown = image.AtTop(static_cast<int>(box.x) + 3, static_cast<int>(midY));
    EXPECT_EQ(shown, ToColor32(FirstSceneScript::kInvalidColour)) << "the field is light red";
    const UiRect saveBox = rect(save->Object());
    const Color32 saveShown =
        image.AtTop(static_cast<int>(saveBox.x) + 3, static_cast<int>(saveBox.y) + 3);
    const Color32 saveOwn = ToColor32(save->TargetImage()->color);
    // The drawn green must be at least 21 below the button's own green, so a small rounding
    // difference does not pass as dimming.
    EXPECT_LT(saveShown.g + 20, saveOwn.g) << "Save is drawn dimmed while it is off";
}

}  // namespace
