/*
 * Drives the game binary on an X display and reads back what it draws. PrivateDisplay starts Xvfb
 * and learns its display name; LiveGame opens its own connection to a display, starts the game
 * there, and must find the window with WaitForWindow before Click or Grab can work. Input goes in
 * as XTest events with pauses, as the game runs in a process of its own, and Grab returns the
 * window as WindowPixels to be measured or saved. SceneLayout works apart from that: it opens a
 * scene inside the test process to tell where objects lie.
 */
#include "support/LiveGame.h"

// The engine's headers come before X11's, whose macros (DestroyAll, None, ...) would clash.
#include "engine/core/Scene.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/TestApp.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The code points of a UTF-8 text; a broken sequence is skipped.
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx three. A
        // stray continuation byte gives -1.
        const int extra = c < 0x80 ? 0 : c >> 5 == 6 ? 1 : c >> 4 == 14 ? 2 : c >> 3 == 30 ? 3 : -1;
        // Skips one byte when the lead byte is bad or the text ends before the sequence does.
        if (extra < 0 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte, and each later byte adds six bits. For
        // the bytes C3 A9, C3 leaves 3 and A9 leaves 41, so 3 * 64 + 41 gives 233, the letter é.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace

// ---- PrivateDisplay -------------------------------------------------------------------------

PrivateDisplay::PrivateDisplay(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ready[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Xvfb inherits the write end of the pipe and reports there which display it picked, so no
        // number has to be agreed beforehand. -noreset keeps it from resetting when its last
        // client leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // If the parent kept this end open, the loop below would never see the end of the pipe when
    // Xvfb dies before writing.
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        error_ = "cannot start Xvfb";
        return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start (is it installed?)";
        return;
    }
    name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// ---- WindowPixels ---------------------------------------------------------------------------

double WindowPixels::Share(int x0, int y0, int x1, int y1,
                           const std::function<bool(Rgb)>& match) const {
    int hits = 0, all = 0;
    // The box is clipped to the window, and its right and bottom edges are left out: in a window
    // 100 wide, x from 90 to 120 looks at 10 columns. Pixels outside count neither as hits nor in
    // the total, and an empty box gives 0.
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            ++all;
            hits += match(At(x, y)) ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(hits) / all;
}

bool WindowPixels::WritePng(const std::filesystem::path& file) const {
    // PixelImage rows run bottom to top.
    engine::PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = At(x, y);
            // In an image 3 high, row 0 here goes to row 2.
            image.pixels[static_cast<std::size_t>(height - 1 - y) * width + x] = {
                static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                static_cast<std::uint8_t>(p.b), 255};
        }
    }
    return engine::WritePng(file, image);
}

// ---- SceneLayout ---------------------------------------------------------------------------

struct SceneLayout::Impl {
    TestApp test{nullptr};
    int width = 0, height = 0;
};

SceneLayout::SceneLayout(const std::string& scene, int windowWidth, int windowHeight)
    : impl_(std::make_unique<Impl>()) {
    impl_->width = windowWidth;
    impl_->height = windowHeight;
    impl_->test.app.Scenes().OpenFirst(scene);
}

// Defined here, where Impl is complete, because unique_ptr needs that to delete it.
SceneLayout::~SceneLayout() = default;

std::optional<SceneLayout::Box> SceneLayout::At(std::string_view path) const {
    const engine::SceneObject* object = impl_->test.app.Scenes().Active().FindPath(path);
    if (!object)
        return std::nullopt;
    // The box is worked out for the window size given to the constructor, so that size must match
    // the window it is compared with. The casts below cut fractions off.
    const auto rect = engine::ScreenRect(*object, impl_->width, impl_->height);
    if (!rect)
        return std::nullopt;
    return Box{static_cast<int>(rect->x), static_cast<int>(rect->y), static_cast<int>(rect->w),
               static_cast<int>(rect->h)};
}

std::optional<engine::Color32> SceneLayout::ImageColour(std::string_view path) const {
    const engine::SceneObject* object = impl_->test.app.Scenes().Active().FindPath(path);
    const auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (!image)
        return std::nullopt;
    return engine::ToColor32(image->color);
}

// ---- LiveGame -------------------------------------------------------------------------------

struct LiveGame::Impl {
    Display* display = nullptr;
    Window window = 0;
    std::vector<KeyCode> freeKeys;       // key codes with no symbol, not yet used
    std::map<char32_t, KeyCode> keyFor;  // the code each typed character is mapped to
};

LiveGame::LiveGame(const std::string& display, const std::vector<std::string>& args)
    : impl_(new Impl) {
    impl_->display = XOpenDisplay(display.c_str());
    if (!impl_->display) {
        error_ = "cannot open display " + display;
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // Set in the child alone, so the test's own DISPLAY stays as it was.
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        static std::string binary = CINECUBE_BINARY;
        argv.push_back(binary.data());
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    if (pid_ < 0)
        error_ = "cannot start " CINECUBE_BINARY;
}

LiveGame::~LiveGame() {
    // Running also reaps a game that has ended, so the kill cannot reach another process that took
    // over its number.
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (impl_->display)
        XCloseDisplay(impl_->display);
    delete impl_;
}

bool LiveGame::Running() {
    // exitCode_ is -1 until the game's end has been seen. waitpid gives a child's status only
    // once, so it is stored and later calls answer from it. An end by signal is stored as 128 plus
    // its number: SIGKILL gives 137.
    if (pid_ <= 0 || exitCode_ != -1)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

bool LiveGame::WaitForWindow(std::chrono::milliseconds timeout) {
    if (!impl_->display || pid_ <= 0)
        return false;
    Display* d = impl_->display;
    // False creates the atom if no client has yet, so asking before the game sets the property
    // still works.
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (!Running()) {
            error_ = "the game ended before its window came up (status " +
                     std::to_string(exitCode_) + ")";
            return false;
        }
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
            // Only direct children of the root are searched, which finds the game's window as long
            // as no window manager puts a frame around it.
            for (unsigned i = 0; i < count && !impl_->window; ++i) {
                Atom type;
                int format;
                unsigned long items, after;
                unsigned char* data = nullptr;
                // Xlib hands out 32-bit properties as an array of long, whatever the size of long,
                // hence the cast.
                if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                       &format, &items, &after, &data) == Success &&
                    data && items == 1 && *reinterpret_cast<long*>(data) == pid_) {
                    XWindowAttributes attributes;
                    // A window that is not yet viewable is passed over and looked at again in the
                    // next round.
                    if (XGetWindowAttributes(d, children[i], &attributes) &&
                        attributes.map_state == IsViewable)
                        impl_->window = children[i];
                }
                if (data)
                    XFree(data);
            }
            if (children)
                XFree(children);
        }
        if (impl_->window) {
            Sleep(300);  // the first frames
            return true;
        }
        Sleep(50);
    }
    error_ = "no game window within the time-out";
    return false;
}

void LiveGame::Click(int x, int y) {
    Display* d = impl_->display;
    int rootX = 0, rootY = 0;
    Window child;
    // XTest moves the pointer in root coordinates: for a window at 100,50 a click at 10,20 goes to
    // 110,70.
    XTranslateCoordinates(d, impl_->window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
    // XSync only makes sure the X server has taken the event; the pause gives the game time to
    // handle it before the next one.
    XSync(d, False);
    Pump(60);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    Pump(60);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    Pump(100);
}

void LiveGame::Type(const std::string& utf8) {
    Display* d = impl_->display;
    if (impl_->freeKeys.empty() && impl_->keyFor.empty()) {
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(d, &low, &high);
        KeySym* map = XGetKeyboardMapping(d, low, high - low + 1, &perCode);
        // Collects the key codes whose symbols are all empty. Going from high to low leaves the
        // lowest code at the back, where it is taken first.
        for (int code = high; code >= low; --code) {
            bool empty = true;
            for (int k = 0; k < perCode; ++k)
                empty = empty && map[(code - low) * perCode + k] == NoSymbol;
            if (empty)
                impl_->freeKeys.push_back(static_cast<KeyCode>(code));
        }
        XFree(map);
    }
    // Each character keeps a key code of its own. Remapping one code for every character
    // raced the game: a press still queued there was read with the next character's mapping.
    const std::vector<char32_t> text = CodePoints(utf8);
    bool remapped = false;
    for (const char32_t cp : text) {
        // A character mapped in an earlier call keeps its code, so only new ones use up free
        // codes.
        if (impl_->keyFor.contains(cp) || impl_->freeKeys.empty())
            continue;
        // Latin-1 key symbols equal their code points; the rest have Unicode key symbols.
        KeySym sym = cp < 0x100 ? static_cast<KeySym>(cp) : 0x01000000 | cp;
        // é (E9 in hex) keeps E9 as its symbol, while € (20AC) becomes 010020AC.
        KeySym both[2] = {sym, sym};  // the same symbol with and without shift
        const KeyCode code = impl_->freeKeys.back();
        impl_->freeKeys.pop_back();
        XChangeKeyboardMapping(d, code, 2, both, 1);
        impl_->keyFor[cp] = code;
        remapped = true;
    }
    if (remapped) {
        XSync(d, False);
        Pump(80);
    }
    for (const char32_t cp : text) {
        const auto key = impl_->keyFor.find(cp);
        if (key == impl_->keyFor.end())
            continue;  // more distinct characters than free key codes
        XTestFakeKeyEvent(d, key->second, True, CurrentTime);
        XTestFakeKeyEvent(d, key->second, False, CurrentTime);
        XSync(d, False);
        Pump(60);
    }
}

void LiveGame::PressBackspace() {
    Display* d = impl_->display;
    const KeyCode code = XKeysymToKeycode(d, XK_BackSpace);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    Pump(100);
}

WindowPixels LiveGame::Grab() {
    WindowPixels out;
    Display* d = impl_->display;
    XWindowAttributes attributes;
    if (!impl_->window || !XGetWindowAttributes(d, impl_->window, &attributes))
        return out;
    // The window must be viewable and wholly on the screen, or X reports an error instead of an
    // image.
    XImage* image =
        XGetImage(d, impl_->window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.width = attributes.width;
    out.height = attributes.height;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const std::size_t i = (static_cast<std::size_t>(y) * out.width + x) * 3;
            // The shifts fit a screen with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
            // 7: pixel FF8040 gives 255, 128, 64.
            out.rgb[i] = static_cast<std::uint8_t>((p & image->red_mask) >> 16);
            out.rgb[i + 1] = static_cast<std::uint8_t>((p & image->green_mask) >> 8);
            out.rgb[i + 2] = static_cast<std::uint8_t>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return out;
}

WindowPixels LiveGame::WaitFor(const std::function<bool(const WindowPixels&)>& done,
                               std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    WindowPixels pixels = Grab();
    // The loop also ends when time runs out or the game has ended, so the caller must test the
    // returned picture again.
    while (!done(pixels) && Clock::now() < deadline && Running()) {
        Pump(100);
        pixels = Grab();
    }
    return pixels;
}

bool LiveGame::Close(std::chrono::milliseconds timeout) {
    if (!Running())
        return true;
    kill(pid_, SIGTERM);  // SDL turns it into a quit event: an orderly end
    const auto deadline = Clock::now() + timeout;
    while (Running() && Clock::now() < deadline)
        Sleep(20);
    // False means the game outlasted the time-out; the destructor then kills it.
    return !Running();
}

void LiveGame::Pump(int ms) {
    Sleep(ms);
}

}  // namespace testing_support
