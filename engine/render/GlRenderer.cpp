/*
 * Turns a scene and its overlay into OpenGL calls, one frame at a time. DrawFrame picks the
 * target, then DrawScene clears it and draws the meshes with depth testing, and DrawOverlay blends
 * the quads on top in pixel coordinates. Both passes get their textures through TextureFor, which
 * uploads a texture when its version has changed and remembers the device's copy by the texture's
 * id. Init has to succeed before anything is drawn, and the calls, the destructor's too, need the
 * window's context to be current.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/AlphaBounds.h"
#include "engine/render/Camera.h"
#include "engine/render/CubeMesh.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// The attribute locations 0, 1 and 2 must match the pointers that Init sets on the cube's vertex
// array.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
}
)";

// uToLight points from the surface towards the light, so a face turned away gives a negative dot
// product, which counts as 0. With white light of intensity 1 at cosine 0.5 and ambient 0.25 the
// factor is 0.75; larger sums are cut at 1 in the last line. Light leaves alpha alone. The array
// size 4 has to stay equal to kMaxLights, because DrawScene sends that many entries.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform bool uLit;
uniform int uLightCount;
uniform vec3 uToLight[4];
uniform vec3 uLightColor[4];
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    if (uLit) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(dot(n, uToLight[i]), 0.0);
        base.rgb *= light;
    }
    fragColor = vec4(min(base.rgb, vec3(1.0)), base.a);
}
)";

// Takes window pixels with y running down and turns them into clip space with y running up. On an
// 800 x 600 screen (0, 0) becomes (-1, 1) and (200, 150) becomes (-0.5, 0.5).
const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// The order is shared by three places that must change together: the vertices DrawOverlay appends,
// the attribute offsets in Init (0, 2 and 4 floats) and the inputs of kOverlayVertex.
constexpr int kOverlayFloats = 8;  // x, y, u, v, r, g, b, a

// Returns 0 with `error` set on failure, after deleting the shader, so the caller has nothing to
// free. A log longer than the buffer is cut short.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages and joins them into a program that the caller owns; 0 means failure, with
// `error` filled by whichever step failed.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs)
        return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached here, so GL only marks them for deletion and frees them along
    // with the program. Doing it before the status check covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Acts on the texture bound at the moment. The minifying filter reads mipmaps, so a texture set up
// this way needs its whole chain of levels allocated, or GL treats it as incomplete.
void SetTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// What one frame draws, gathered anew by Collect each time. The pointers are borrowed from the
// scene and are not kept beyond the frame.
struct SceneView {
    Camera* camera = nullptr;
    std::vector<DirectionalLight*> lights;
    std::vector<MeshRenderer*> meshes;
};

SceneView Collect(Application& app) {
    SceneView view;
    app.Scenes().VisitActive([&](const SceneObject& o) {
        // The first camera met wins; later ones are ignored. Lights and meshes keep the order of
        // the visit, which decides which lights count when there are more than kMaxLights.
        if (!view.camera)
            view.camera = o.GetComponent<Camera>();
        for (DirectionalLight* l : o.GetComponents<DirectionalLight>())
            view.lights.push_back(l);
        for (MeshRenderer* r : o.GetComponents<MeshRenderer>())
            view.meshes.push_back(r);
    });
    return view;
}

}  // namespace

// When Init fails halfway, the unique_ptr destroys the renderer, and the destructor frees whatever
// had been made by then.
std::unique_ptr<GlRenderer> GlRenderer::Create(GameWindow& window, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window));
    if (!renderer->Init(error))
        return nullptr;
    return renderer;
}

bool GlRenderer::Init(std::string& error) {
    // The version comes as one number, major times ten plus minor: 3.1 is 31, which is refused and
    // reported as "3.1" by the division and the remainder.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) +
                "." + std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    meshProgram_ = Link(kMeshVertex, kMeshFragment, error);
    if (!meshProgram_)
        return false;
    overlayProgram_ = Link(kOverlayVertex, kOverlayFragment, error);
    if (!overlayProgram_)
        return false;

    const CubeMesh& cube = BuiltInCube();
    glGenVertexArrays(1, &cubeVao_);
    // The vertex array is bound before the buffers because it records the index buffer binding and
    // the attribute pointers. DrawScene then has to bind nothing else to draw the cube.
    glBindVertexArray(cubeVao_);
    glGenBuffers(1, &cubeVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, cubeVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof cube.vertices, cube.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &cubeEbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cubeEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof cube.indices, cube.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, u)));

    glGenVertexArrays(1, &overlayVao_);
    glBindVertexArray(overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // 8 floats of 4 bytes make 32 bytes per vertex: position at byte 0, texture coordinates at 8,
    // colour at 16. The buffer has no storage yet; DrawOverlay fills it each time it has quads.
    const GLsizei ostride = kOverlayFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ostride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ostride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ostride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    // Multiplying by white changes nothing, so untextured meshes and solid quads can go through
    // the same shaders as textured ones.
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter expects mipmaps, and this texture has a single level; without
    // this line it would be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Allocating all levels in one call is core from OpenGL 4.2 and an extension before that.
    // TakeStorage chooses its path by this flag.
    immutableStorage_ =
        epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    return true;
}

// Names that are still 0 are skipped, so a renderer whose Init stopped early makes no calls for
// objects it never had. Live copies in textures_ and the ones waiting in spare_ are separate sets,
// and both have to be freed.
GlRenderer::~GlRenderer() {
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (GpuTexture& t : spare_)
        glDeleteTextures(1, &t.id);
    if (white_)
        glDeleteTextures(1, &white_);
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (colorRb_)
        glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_)
        glDeleteRenderbuffers(1, &depthRb_);
    const unsigned buffers[] = {cubeVbo_, cubeEbo_, overlayVbo_};
    for (unsigned b : buffers) {
        if (b)
            glDeleteBuffers(1, &b);
    }
    if (cubeVao_)
        glDeleteVertexArrays(1, &cubeVao_);
    if (overlayVao_)
        glDeleteVertexArrays(1, &overlayVao_);
    if (meshProgram_)
        glDeleteProgram(meshProgram_);
    if (overlayProgram_)
        glDeleteProgram(overlayProgram_);
}

// Makes the offscreen target match the window, doing nothing while the size stays. The three
// objects are generated once; a new size just replaces the storage of the renderbuffers. It may or
// may not leave fbo_ bound, so the caller binds it.
void GlRenderer::EnsureTarget(int width, int height) {
    if (fbo_ && width == targetW_ && height == targetH_)
        return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GlRenderer: the offscreen target of " + std::to_string(width) + " x " +
                   std::to_string(height) + " is incomplete");
    }
    targetW_ = width;
    targetH_ = height;
}

// Answers a device name to draw with: white_ for a null or empty texture, otherwise the cached
// copy, brought up to date first. The white_ path binds nothing, which is why the draw loops bind
// the result themselves.
unsigned GlRenderer::TextureFor(const Texture* texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return white_;
    GpuTexture& gpu = textures_[texture->Id()];
    // The handle is how ReleaseDestroyedTextures later notices that the texture is gone. The cast
    // is there because Handle takes a pointer to non-const; the texture is not changed through it
    // here.
    if (!gpu.source)
        gpu.source = Handle<Texture>(const_cast<Texture*>(texture));
    if (gpu.version != texture->Version())
        Upload(gpu, *texture);
    else
        glBindTexture(GL_TEXTURE_2D, gpu.id);
    return gpu.id;
}

// Leaves the returned texture bound, so Upload can write to it at once. A spare one still holds
// its old pixels and its old version, so the caller must overwrite every level and take over just
// the name and size.
GlRenderer::GpuTexture GlRenderer::TakeStorage(int width, int height) {
    const auto fits = [&](const GpuTexture& t) { return t.width == width && t.height == height; };
    if (auto it = std::find_if(spare_.begin(), spare_.end(), fits); it != spare_.end()) {
        GpuTexture t = *it;
        spare_.erase(it);
        glBindTexture(GL_TEXTURE_2D, t.id);
        return t;
    }
    GpuTexture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Counts the halvings of the longer side down to 1. For 8 x 2 the side goes 8, 4, 2, 1, which
    // gives 4 levels: 8 x 2, 4 x 1, 2 x 1 and 1 x 1. The shorter side reaches 0 when shifted
    // further, hence the lower limit of 1 below.
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    if (immutableStorage_) {
        glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
    } else {
        for (int level = 0; level < levels; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(width >> level, 1),
                         std::max(height >> level, 1), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    SetTextureParameters();
    return t;
}

// Writes the texture's pixels and mipmaps into device storage of exactly its size, reusing what
// `gpu` holds when the size fits.
void GlRenderer::Upload(GpuTexture& gpu, const Texture& texture) {
    const int width = texture.Width(), height = texture.Height();
    // Storage made with glTexStorage2D cannot change its size, so a resized texture gives up its
    // old name and gets another. The same path serves the mutable kind.
    if (gpu.id && (gpu.width != width || gpu.height != height)) {
        glDeleteTextures(1, &gpu.id);
        gpu.id = 0;
    }
    if (!gpu.id) {
        const GpuTexture storage = TakeStorage(width, height);
        gpu.id = storage.id;
        gpu.width = width;
        gpu.height = height;
    } else {
        glBindTexture(GL_TEXTURE_2D, gpu.id);
    }
    // Pixels are kept row 0 at the bottom, which is the device's order too.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.Pixels().data());
    BuildMipChain(texture.Pixels(), width, height, mipPixels_, mipLevels_);
    // The chain starts below the full image: entry 0 goes to level 1, since level 0 was written
    // just above. mipPixels_ holds the levels in one block, each found by its offset.
    for (std::size_t i = 0; i < mipLevels_.size(); ++i) {
        const MipLevel& m = mipLevels_[i];
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 0, 0, m.width, m.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, mipPixels_.data() + m.offset);
    }
    // Set after the pixels are written; from here on TextureFor merely binds this copy until the
    // texture's version changes.
    gpu.version = texture.Version();
    ++uploads_;
}

// An empty source handle marks a destroyed texture. Its storage moves to spare_ while fewer than
// kSpareTextures wait there, and is deleted otherwise. Either way the entry leaves the map, and
// erase gives the next iterator, so the loop advances by itself only over entries it keeps.
void GlRenderer::ReleaseDestroyedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.source) {
            GpuTexture& gone = it->second;
            if (gone.id && spare_.size() < kSpareTextures) {
                gone.source = {};
                spare_.push_back(gone);
            } else if (gone.id) {
                glDeleteTextures(1, &gone.id);
            }
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::DrawScene(Application& app, int width, int height) {
    SceneView view = Collect(app);
    const Color clear = view.camera ? view.camera->clearColor : Color::Black();
    // Clearing comes before the camera check, so a scene without a camera still gives the overlay
    // a fresh black background.
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.camera) {
        if (!warnedNoCamera_)
            Log::Warning("GlRenderer: the scene has no active Camera; only the overlay is drawn");
        warnedNoCamera_ = true;
        return;
    }
    // Resetting the flag means one warning for each stretch of frames without a camera, not one
    // for each frame and not just one ever.
    warnedNoCamera_ = false;
    const Mat4 viewProj =
        view.camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        view.camera->ViewMatrix();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    glUniform1i(glGetUniformLocation(meshProgram_, "uTexture"), 0);
    glUniform3f(glGetUniformLocation(meshProgram_, "uAmbient"), kAmbient, kAmbient, kAmbient);
    // The first kMaxLights active lights, in hierarchy order, add up.
    float toLight[kMaxLights * 3] = {}, lightColor[kMaxLights * 3] = {};
    const int lights = static_cast<int>(std::min<std::size_t>(view.lights.size(), kMaxLights));
    for (int i = 0; i < lights; ++i) {
        const DirectionalLight& light = *view.lights[i];
        const Vec3 to = -light.Direction();
        // A negative intensity counts as 0, so a light cannot darken the scene.
        const float k = std::max(light.intensity, 0.0f);
        const float values[6] = {
            to.x, to.y, to.z, light.color.r * k, light.color.g * k, light.color.b * k};
        // Each light takes three floats in a row: light 1 starts at index 3. Slots past the last
        // light stay zero, and uLightCount keeps the shader from reading them.
        std::copy(values, values + 3, toLight + i * 3);
        std::copy(values + 3, values + 6, lightColor + i * 3);
    }
    glUniform1i(glGetUniformLocation(meshProgram_, "uLightCount"), lights);
    glUniform3fv(glGetUniformLocation(meshProgram_, "uToLight"), kMaxLights, toLight);
    glUniform3fv(glGetUniformLocation(meshProgram_, "uLightColor"), kMaxLights, lightColor);
    const GLint mvpAt = glGetUniformLocation(meshProgram_, "uMvp");
    const GLint normalAt = glGetUniformLocation(meshProgram_, "uNormalMatrix");
    const GLint colorAt = glGetUniformLocation(meshProgram_, "uColor");
    const GLint litAt = glGetUniformLocation(meshProgram_, "uLit");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(cubeVao_);
    for (MeshRenderer* mesh : view.meshes) {
        const Material& m = mesh->material;
        // A material without a shader is drawn neither lit nor textured, so it shows its plain
        // colour.
        const bool lit = m.shader && m.shader->lit;
        const bool textured = m.shader && m.shader->textured;
        const Mat4 model = WorldMatrix(mesh->Object());
        // Read from right to left: the model matrix takes a vertex to world space first, then the
        // camera's matrices take it to clip space. GL_FALSE below passes the elements on without
        // transposing them.
        const Mat4 mvp = viewProj * model;
        const auto normal = model.NormalMatrix();
        glUniformMatrix4fv(mvpAt, 1, GL_FALSE, mvp.m.data());
        glUniformMatrix3fv(normalAt, 1, GL_FALSE, normal.data());
        glUniform4f(colorAt, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1i(litAt, lit ? 1 : 0);
        // TextureFor may upload in the middle of the loop. It works on the active unit, which is
        // unit 0, the one uTexture reads.
        glBindTexture(GL_TEXTURE_2D, textured ? TextureFor(m.mainTexture.Get()) : white_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(BuiltInCube().indices.size()),
                       GL_UNSIGNED_SHORT, nullptr);
    }
    glBindVertexArray(0);
}

bool GlRenderer::VisibleArea(const UiQuad& q, int width, int height, int (&box)[4]) {
    const Texture* texture = q.texture.Get();
    // A quad without a usable texture is solid colour and has no transparent border to cut away.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return false;
    const float tw = static_cast<float>(texture->Width()),
                th = static_cast<float>(texture->Height());
    // Screen pixels per texel on each axis: a 64 pixel wide quad showing all of a 64 texel wide
    // texture gives 1. A mirrored quad gives a negative scale, and a zero texture range gives
    // infinity or NaN; the negated test turns all of these down.
    const float sx = q.w / ((q.u1 - q.u0) * tw), sy = q.h / ((q.v1 - q.v0) * th);
    if (!(std::abs(sx - 1) < 1e-3f && std::abs(sy - 1) < 1e-3f))
        return false;
    // Needs TextureFor to have run for this texture, as that creates the entry. DrawOverlay calls
    // it first.
    auto found = textures_.find(texture->Id());
    if (found == textures_.end())
        return false;
    GpuTexture& gpu = found->second;
    // The bounds have their own version because they are worked out on demand, separately from the
    // upload. The scan over the pixels is repeated only when the content has changed.
    if (!gpu.boundsKnown || gpu.boundsVersion != texture->Version()) {
        gpu.bounds = AlphaBounds(texture->Pixels(), texture->Width(), texture->Height());
        gpu.boundsKnown = true;
        gpu.boundsVersion = texture->Version();
    }
    if (gpu.bounds.Empty()) {
        box[0] = box[1] = box[2] = box[3] = 0;
        return true;
    }
    // Texels with alpha zero blend to nothing. Drawn texel for pixel, filtering spreads the
    // others by less than two pixels; the margin holds that, with one to spare.
    constexpr float kMargin = 3;
    // With the quad at x = 10, u0 = 0 and visible texels from 5 to 20, left is 10 + 5 - 3 = 12 and
    // right is 10 + 20 + 3 = 33.
    const float left = q.x + (static_cast<float>(gpu.bounds.x0) - q.u0 * tw) * sx - kMargin;
    const float right = q.x + (static_cast<float>(gpu.bounds.x1) - q.u0 * tw) * sx + kMargin;
    // The quad's top edge shows v1; window y runs down, GL's up.
    const float top = q.y + (q.v1 * th - static_cast<float>(gpu.bounds.y1)) * sy - kMargin;
    const float bottom = q.y + (q.v1 * th - static_cast<float>(gpu.bounds.y0)) * sy + kMargin;
    // Rounding goes outwards, so no partly covered pixel is lost, and clamping keeps the box
    // inside the window. In a window 100 high, top 11 and bottom 27 turn into y0 = 73 and y1 = 89,
    // a box 16 high. A quad wholly outside ends with a width or height of 0.
    const int x0 = std::clamp(static_cast<int>(std::floor(left)), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(right)), 0, width);
    const int y0 = std::clamp(height - static_cast<int>(std::ceil(bottom)), 0, height);
    const int y1 = std::clamp(height - static_cast<int>(std::floor(top)), 0, height);
    box[0] = x0;
    box[1] = y0;
    box[2] = std::max(x1 - x0, 0);
    box[3] = std::max(y1 - y0, 0);
    return true;
}

void GlRenderer::DrawOverlay(Application& app, int width, int height) {
    app.Get<RenderSystem>().BuildOverlay(width, height, overlay_);
    if (overlay_.quads.empty())
        return;
    // Clearing keeps the vector's memory, so later frames rarely need to allocate. Each quad adds
    // 6 vertices, so quad i starts at vertex 6 * i; the draw calls below count on that.
    overlayVertices_.clear();
    for (const UiQuad& q : overlay_.quads) {
        // Two triangles; the quad's top edge shows the texture's top (v1).
        const float corners[6][4] = {{q.x, q.y, q.u0, q.v1},
                                     {q.x + q.w, q.y, q.u1, q.v1},
                                     {q.x + q.w, q.y + q.h, q.u1, q.v0},
                                     {q.x, q.y, q.u0, q.v1},
                                     {q.x + q.w, q.y + q.h, q.u1, q.v0},
                                     {q.x, q.y + q.h, q.u0, q.v0}};
        for (const auto& c : corners) {
            overlayVertices_.insert(overlayVertices_.end(), {c[0], c[1], c[2], c[3], q.color.r,
                                                             q.color.g, q.color.b, q.color.a});
        }
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: a quad of alpha 0.5 over alpha 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram_);
    glUniform1i(glGetUniformLocation(overlayProgram_, "uTexture"), 0);
    glUniform2f(glGetUniformLocation(overlayProgram_, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glBindVertexArray(overlayVao_);
    // The array buffer binding is not part of the vertex array's state, so glBufferData needs it
    // bound here explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertices_.size() * sizeof(float)),
                 overlayVertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // One draw call for each run of quads with the same texture, in list order.
    std::size_t start = 0;
    const auto& quads = overlay_.quads;
    while (start < quads.size()) {
        const Texture* texture = quads[start].texture.Get();
        std::size_t end = start + 1;
        // Only neighbours are joined. Textures A, A, B, A make three runs; moving the last A
        // forward would save a call but change which quad covers which.
        while (end < quads.size() && quads[end].texture.Get() == texture)
            ++end;
        const unsigned id = TextureFor(texture);
        glBindTexture(GL_TEXTURE_2D, id);
        // Solid opaque quads cover what is below them whole: blending would only read it back.
        const bool opaque =
            id == white_ && std::all_of(quads.begin() + static_cast<long>(start),
                                        quads.begin() + static_cast<long>(end),
                                        [](const UiQuad& q) { return q.color.a >= 1; });
        if (opaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        // A label's texture is mostly transparent: the rasteriser shades only where it shows.
        int box[4] = {};
        // The box belongs to one quad, so runs of several are drawn uncut. When the box comes out
        // empty, the draw call below is skipped altogether.
        const bool cut = end == start + 1 && VisibleArea(quads[start], width, height, box);
        if (cut) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (!cut || (box[2] > 0 && box[3] > 0)) {
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6),
                         static_cast<GLsizei>((end - start) * 6));
        }
        start = end;
    }
    // The scissor test also limits glClear and glBlitFramebuffer, so leaving it on would spoil the
    // copy to the window and the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawFrame(Application& app) {
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    if (width <= 0 || height <= 0)
        return;  // minimised
    // Done before drawing, so that this frame's uploads can take over the storage just set free.
    ReleaseDestroyedTextures();
    if (readback_) {
        EnsureTarget(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    DrawScene(app, width, height);
    DrawOverlay(app, width, height);
    if (readback_) {
        // Source and destination have the same size, so the copy is pixel for pixel. The offscreen
        // target keeps its content, which ReadPixels can fetch later.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Remembers how this frame was drawn, since SetReadback may change readback_ before ReadPixels
    // is called. A minimised window returns earlier and leaves the last drawn frame's state in
    // place.
    lastFrameReadable_ = readback_;
    ++framesDrawn_;
}

// Rows come in GL's order, bottom row first. Turning read-back on is not enough by itself: a frame
// has to be drawn afterwards before there is anything to read.
PixelImage GlRenderer::ReadPixels() {
    PixelImage image;
    if (!fbo_ || framesDrawn_ == 0 || !lastFrameReadable_)
        return image;
    image.width = targetW_;
    image.height = targetH_;
    image.pixels.resize(static_cast<std::size_t>(targetW_) * targetH_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadPixels(0, 0, targetW_, targetH_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

void GlRenderer::Finish() {
    glFinish();
}

}  // namespace engine
