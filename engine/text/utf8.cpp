/*
 * Converts between UTF-8 bytes and code points by bit shifting, checking as it goes. Decoding
 * reads a lead byte, which sets the length and the limits for the second byte, then folds in six
 * bits per continuation byte. Both directions substitute kReplacementCharacter for bad input
 * rather than fail.
 */
#include "engine/text/utf8.h"

#include <cstdint>

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  DecodeUtf8(text, out);
  return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  // Enough for any input, since each code point pushed consumes at least one byte.
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    char32_t value = 0;
    // The allowed range of the second byte excludes overlong forms, surrogates and values
    // above U+10FFFF, so that the first bad byte ends the subpart.
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool complete = true;
    for (int k = 1; k < length; ++k, ++j) {
      if (j >= n) {
        complete = false;
        break;
      }
      const uint8_t b = static_cast<uint8_t>(text[j]);
      const uint8_t lo = k == 1 ? low : 0x80;
      const uint8_t hi = k == 1 ? high : 0xBF;
      if (b < lo || b > hi) {
        complete = false;
        break;
      }
      // E2 82 AC: 0x02 from the lead, then 0x82, then 0x20AC, the euro sign.
      value = (value << 6) | (b & 0x3F);
    }
    out.push_back(complete ? value : kReplacementCharacter);
    // On failure j stands at the offending byte, which is then read as a new lead: E2 82 41 gives
    // U+FFFD and 'A'. It is at least i + 1, so the loop always advances.
    i = j;
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so U+D800 is written as the three bytes EF BF BD.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) AppendUtf8(out, c);
  return out;
}

}  // namespace engine
