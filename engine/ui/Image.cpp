/*
 * Lets scene files set an image's tint and pointer catching; the texture is not among the
 * registered fields.
 */
#include "engine/ui/Image.h"

#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {
const Registrar<Image> kReg("Image", [](auto& t) {
    t.Field("color", &Image::color).Field("hitTarget", &Image::hitTarget);
});
}  // namespace

}  // namespace engine
