/*
 * Converts between UTF-8 and UTF-16 and classifies or upper-cases characters through ICU's macros
 * and property tables. The loops let U8_NEXT or U16_NEXT move the index by one whole character, so
 * they have no step of their own. UpperFirst joins the parts: it decodes one character, has ICU
 * upper-case it in UTF-16, and turns the result back with ToUtf8.
 */
#include "engine/text/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"

namespace engine::unicode {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

bool InCategory(UChar32 c, uint32_t mask) {
    return (U_GET_GC_MASK(c) & mask) != 0;
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no UTF-8 sequence gives more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    bool replaced = false;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // U8_NEXT reports an ill-formed sequence as a negative value and has already moved past
        // it, so the loop goes on.
        if (c < 0) {
            c = kReplacement;
            replaced = true;
        }
        // Characters above U+FFFF need a surrogate pair: U+1F600 becomes D83D DE00.
        if (U_IS_BMP(c)) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    if (replaced)
        Log::Warning("ToUtf16: invalid UTF-8 replaced by U+FFFD");
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const auto* s = reinterpret_cast<const UChar*>(utf16.data());
    const int32_t length = static_cast<int32_t>(utf16.size());
    bool replaced = false;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(s, i, length, c);
        // U16_NEXT joins a proper pair into one code point, so a surrogate seen here has no
        // partner. It must be replaced before the unchecked append below.
        if (U_IS_SURROGATE(c)) {
            c = kReplacement;
            replaced = true;
        }
        uint8_t buf[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);  // c is a valid code point here
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    if (replaced)
        Log::Warning("ToUtf8: lone UTF-16 surrogate replaced by U+FFFD");
    return out;
}

// Counts by converting the whole text, so "é" is 1 and U+1F600 is 2, and invalid input logs the
// conversion's warning.
std::size_t Utf16Length(std::string_view utf8) {
    return ToUtf16(utf8).size();
}

bool IsLetter(char32_t codePoint) {
    // The range is tested before the cast, as a huge value would turn negative as a UChar32.
    return codePoint <= 0x10FFFF && !U_IS_SURROGATE(codePoint) &&
           InCategory(static_cast<UChar32>(codePoint), U_GC_L_MASK);
}
// Sees one unit only, so a letter above U+FFFF, passed as its two halves, is no letter here; use
// the code point overload for those.
bool IsLetter(char16_t unit) {
    return IsLetter(static_cast<char32_t>(unit));
}

bool IsDigit(char32_t codePoint) {
    // Surrogates need no test of their own: their category is Cs, never Nd.
    return codePoint <= 0x10FFFF && InCategory(static_cast<UChar32>(codePoint), U_GC_ND_MASK);
}
bool IsDigit(char16_t unit) {
    return IsDigit(static_cast<char32_t>(unit));
}

bool IsBlank(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            return false;
    }
    return true;
}

std::string UpperFirst(std::string_view utf8, const std::string& icuLocale) {
    // U8_NEXT reads the first byte without checking the length, so empty text must leave here.
    if (utf8.empty())
        return std::string(utf8);
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t end = 0;
    UChar32 first;
    // Afterwards `end` is the byte offset of the second character: for "élan" it is 2, and "lan"
    // is appended unchanged to "É".
    U8_NEXT(s, end, length, first);
    if (first < 0)
        return std::string(utf8);  // not a character: nothing to upper-case

    UChar in[2];
    int32_t inLength = 0;
    U16_APPEND_UNSAFE(in, inLength, first);  // a valid code point fits in two units
    // Upper-casing one character can give several ("ß" -> "SS"); a few suffice.
    UChar upper[8];
    UErrorCode status = U_ZERO_ERROR;
    // The locale decides the result: "i" gives "I" in "en" but "İ" in "tr". A result longer than
    // the buffer counts as a failure and returns the text as it was.
    const int32_t upperLength = u_strToUpper(upper, 8, in, inLength, icuLocale.c_str(), &status);
    if (U_FAILURE(status)) {
        Log::Warning(std::string("UpperFirst: ICU upper-casing failed: ") + u_errorName(status));
        return std::string(utf8);
    }
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(upper),
                                      static_cast<std::size_t>(upperLength))) +
           std::string(utf8.substr(static_cast<std::size_t>(end)));
}

// Falls back to English rules when no application is current, so it also works without one.
std::string UpperFirst(std::string_view utf8) {
    const std::string locale =
        Application::HasCurrent()
            ? Application::Current().Get<Localization>().SelectedLocale().icuName
            : std::string("en");
    return UpperFirst(utf8, locale);
}

}  // namespace engine::unicode
