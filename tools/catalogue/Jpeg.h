#pragma once

#include <cstdint>
#include <vector>

#include "Paint.h"

namespace catalogue {

// JPEG bytes of an opaque RGB24 image surface; empty on failure.
std::vector<std::uint8_t> EncodeJpeg(cairo_surface_t* surface, int quality);
// An RGB24 surface of a JPEG file's pixels; null on failure.
Surface DecodeJpeg(const std::vector<std::uint8_t>& bytes);

}  // namespace catalogue
