#pragma once

#include <string>
#include <string_view>

namespace engine::ui {

// UTF-8 <-> UTF-16 for the text input field: lengths, carets and typed characters count in
// UTF-16 units. Malformed UTF-8 bytes become U+FFFD; unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine::ui
