#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Plain Unicode helpers on ICU, for text fields and name handling. Invalid UTF-8 or lone
// surrogates are replaced by U+FFFD (with a warning), never dropped silently.
namespace engine::unicode {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// The length of a text in UTF-16 code units, the unit text fields count characters in.
std::size_t Utf16Length(std::string_view utf8);

// Letter: any of the Unicode letter categories (Lu, Ll, Lt, Lm, Lo), in any script.
// Digit: the decimal-digit category (Nd). A lone surrogate code unit is neither.
bool IsLetter(char16_t unit);
bool IsLetter(char32_t codePoint);
bool IsDigit(char16_t unit);
bool IsDigit(char32_t codePoint);

// True when `utf8` is empty or made only of Unicode white space (the White_Space property:
// blanks, tabs, line ends, no-break and typographic spaces). Invalid UTF-8 is not white space.
bool IsBlank(std::string_view utf8);

// `utf8` with its first character upper-cased by the casing rules of the given ICU locale
// ("en", "ru", "tr", ...); the rest stays as it is.
std::string UpperFirst(std::string_view utf8, const std::string& icuLocale);
// The same, by the rules of the current application's selected locale.
std::string UpperFirst(std::string_view utf8);

}  // namespace engine::unicode
