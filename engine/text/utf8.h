// UTF-8 to code points and back, for text layout and glyph requests. Layout works on code
// points; strings everywhere else stay UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Every ill-formed sequence (a stray continuation byte, a truncated sequence, an overlong
// form, a surrogate, a value above U+10FFFF) becomes one U+FFFD per maximal invalid
// subpart, so a damaged byte never swallows the valid characters after it.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out` (replacing its contents), so a caller that decodes every frame can
// keep one buffer.
void DecodeUtf8(std::string_view text, std::u32string& out);

// Code points that are not Unicode scalar values (surrogates, above U+10FFFF) are written
// as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);

}  // namespace engine
