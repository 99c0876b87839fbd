#include "frame/profiles/profiles_xml.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>
#include <string_view>

namespace {

using DateTime = PlayedGameInfo::DateTime;
using Ticks = DateTime::duration;
constexpr int64_t kTicksPerSecond = 10'000'000;

constexpr const char* kRoot = "ArrayOfProfileInfo";
constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

// ---- writing ----

// Appends the code point as UTF-8 when XML 1.0 allows it.
void AppendIfAllowed(std::string& out, char32_t c) {
  bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                 (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
  if (!allowed) return;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Names are typed by children: one stray control character would make the whole stored
// value unreadable, so such characters and broken UTF-8 sequences are dropped.
std::string XmlSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF)) {
      ++i;
      continue;
    }
    AppendIfAllowed(out, c);
    i += length;
  }
  return out;
}

// The shortest text that reads back to the same float, in fixed notation for exponents
// -5 < e < 7 and as "1.5E-05" otherwise, with the XML Schema names of the special values.
std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view text(buffer, result.ptr - buffer);
  std::string sign;
  if (text.front() == '-') {
    sign = "-";
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::string out;
  if (exponent > -5 && exponent < 7) {
    if (exponent >= 0) {
      size_t whole = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out = digits + std::string(whole - digits.size(), '0');
      } else {
        out = digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exponentBuffer[16];
    std::snprintf(exponentBuffer, sizeof exponentBuffer, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    out += exponentBuffer;
  }
  return sign + out;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Local time with the offset that applied at that instant, seven fraction digits:
// 2021-03-05T17:42:10.5437312+01:00. The text can only hold whole minutes of offset, but
// local mean time (zones before standard time, and the earliest dates of some zones) has
// seconds, as in +00:53:28. The wall time is therefore written with the offset cut to its
// minutes, so the text names the exact instant and reading and writing it again gives the
// same text; printing the true wall time would move the instant by those seconds at every
// save.
std::string FormatDate(DateTime date) {
  int64_t ticks = date.time_since_epoch().count();
  int64_t seconds = FloorDiv(ticks, kTicksPerSecond);
  int64_t fraction = ticks - seconds * kTicksPerSecond;
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) Fail("A date has no local time: " + std::to_string(seconds));
  // Cut toward zero, as the minutes written after the sign are.
  long offset = local.tm_gmtoff / 60 * 60;
  std::time_t wall = static_cast<std::time_t>(seconds + offset);
  std::tm fields{};
  if (!gmtime_r(&wall, &fields)) Fail("A date has no local time: " + std::to_string(seconds));
  char offsetSign = offset < 0 ? '-' : '+';
  offset = std::labs(offset);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld",
                fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                fields.tm_min, fields.tm_sec, static_cast<long long>(fraction), offsetSign,
                offset / 3600, (offset % 3600) / 60);
  return buffer;
}

void AppendElement(pugi::xml_node parent, const char* name, const std::string& text) {
  pugi::xml_node element = parent.append_child(name);
  // No text node for an empty value, so it is written as the empty element <Name />.
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// A string that is none has no element at all.
void AppendString(pugi::xml_node parent, const char* name, const std::optional<std::string>& text) {
  if (text) AppendElement(parent, name, XmlSafe(*text));
}

const char* BoolText(bool value) {
  return value ? "true" : "false";
}

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

// ---- reading ----

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

// The element's text; an element inside a value element is not a value.
std::string TextOf(pugi::xml_node element) {
  std::string text;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (child.type() == pugi::node_element) {
      Fail(std::string("The element ") + element.name() +
           " holds an element where a value was expected.");
    }
  }
  return text;
}

[[noreturn]] void BadValue(pugi::xml_node element, std::string_view text) {
  Fail(std::string("The value '") + std::string(text) + "' of " + element.name() +
       " is not valid.");
}

int ParseInt(pugi::xml_node element) {
  std::string text = TextOf(element);
  std::string_view value = Trim(text);
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  int result = 0;
  auto parsed = std::from_chars(value.data(), value.data() + value.size(), result);
  if (value.empty() || parsed.ec != std::errc{} || parsed.ptr != value.data() + value.size())
    BadValue(element, text);
  return result;
}

bool ParseBool(pugi::xml_node element) {
  std::string text = TextOf(element);
  std::string_view value = Trim(text);
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  BadValue(element, text);
}

float ParseFloat(pugi::xml_node element) {
  std::string text = TextOf(element);
  std::string_view value = Trim(text);
  if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (value == "INF") return std::numeric_limits<float>::infinity();
  if (value == "-INF") return -std::numeric_limits<float>::infinity();
  if (value.size() > 1 && value.front() == '+' && value[1] != '-') value.remove_prefix(1);
  // from_chars would also take "inf" and "nan" spelt otherwise; the stored form does not.
  if (value.empty() || value.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
    BadValue(element, text);
  float result = 0;
  auto parsed = std::from_chars(value.data(), value.data() + value.size(), result);
  if (parsed.ec != std::errc{} || parsed.ptr != value.data() + value.size())
    BadValue(element, text);
  return result;
}

bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// yyyy-MM-ddTHH:mm:ss, an optional fraction, then an offset, "Z", or nothing for a local
// time without offset.
DateTime ParseDate(pugi::xml_node element) {
  std::string text = TextOf(element);
  std::string_view value = Trim(text);
  int year, month, day, hour, minute, second;
  bool ok = ReadDigits(value, 0, 4, year) && value.size() > 4 && value[4] == '-' &&
            ReadDigits(value, 5, 2, month) && value.size() > 7 && value[7] == '-' &&
            ReadDigits(value, 8, 2, day) && value.size() > 10 && value[10] == 'T' &&
            ReadDigits(value, 11, 2, hour) && value.size() > 13 && value[13] == ':' &&
            ReadDigits(value, 14, 2, minute) && value.size() > 16 && value[16] == ':' &&
            ReadDigits(value, 17, 2, second);
  namespace chrono = std::chrono;
  chrono::year_month_day date{chrono::year(year), chrono::month(static_cast<unsigned>(month)),
                              chrono::day(static_cast<unsigned>(day))};
  if (!ok || !date.ok() || hour > 23 || minute > 59 || second > 59) BadValue(element, text);

  size_t at = 19;
  int64_t fraction = 0;
  if (at < value.size() && value[at] == '.') {
    ++at;
    size_t digits = 0;
    while (at < value.size() && value[at] >= '0' && value[at] <= '9') {
      // Digits past the seventh are below the tick and dropped.
      if (digits < 7) fraction = fraction * 10 + (value[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) BadValue(element, text);
    for (; digits < 7; ++digits) fraction *= 10;
  }

  int64_t wallSeconds = chrono::sys_days(date).time_since_epoch().count() * 86400LL +
                        hour * 3600LL + minute * 60LL + second;
  int64_t utcSeconds = 0;
  std::string_view zone = value.substr(at);
  if (zone == "Z") {
    utcSeconds = wallSeconds;
  } else if (zone.empty()) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1) && !(year == 1969 || year == 1970))
      BadValue(element, text);
    utcSeconds = time;
  } else {
    // Up to 23 hours: local mean time before a zone's standard time reaches -15:56, and
    // the writer stores what this system's zone data says.
    int offsetHours, offsetMinutes;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
        !ReadDigits(zone, 1, 2, offsetHours) || !ReadDigits(zone, 4, 2, offsetMinutes) ||
        offsetHours > 23 || offsetMinutes > 59)
      BadValue(element, text);
    int64_t offset = offsetHours * 3600LL + offsetMinutes * 60LL;
    utcSeconds = zone[0] == '+' ? wallSeconds - offset : wallSeconds + offset;
  }
  return DateTime(Ticks(utcSeconds * kTicksPerSecond + fraction));
}

// Reads each known child element once: like the original reader, a repeated element after
// the first is ignored, as is any element it does not know.
template <class Handler>
void ForEachMember(pugi::xml_node parent, Handler handle) {
  std::set<std::string> seen;
  for (pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!seen.insert(child.name()).second) continue;
    handle(std::string_view(child.name()), child);
  }
}

PlayedGameInfo ReadPlayedGame(pugi::xml_node element) {
  PlayedGameInfo game;
  ForEachMember(element, [&](std::string_view name, pugi::xml_node child) {
    if (name == "Date")
      game.Date = ParseDate(child);
    else if (name == "SceneId")
      game.SceneId = TextOf(child);
    else if (name == "Skipped")
      game.Skipped = ParseBool(child);
    else if (name == "Coordination")
      game.Coordination = ParseFloat(child);
    else if (name == "Recognition")
      game.Recognition = ParseFloat(child);
    else if (name == "Interaction")
      game.Interaction = ParseFloat(child);
  });
  return game;
}

ProfileInfo ReadProfile(pugi::xml_node element) {
  ProfileInfo profile;
  ForEachMember(element, [&](std::string_view name, pugi::xml_node child) {
    if (name == "UniqueName") {
      profile.UniqueName = TextOf(child);
    } else if (name == "Index") {
      profile.Index = ParseInt(child);
    } else if (name == "Name") {
      profile.Name = TextOf(child);
    } else if (name == "Age") {
      profile.Age = ParseInt(child);
    } else if (name == "IsActive") {
      profile.IsActive = ParseBool(child);
    } else if (name == "PlayedGames") {
      for (pugi::xml_node game : child.children("PlayedGameInfo"))
        profile.PlayedGames.push_back(ReadPlayedGame(game));
    }
  });
  return profile;
}

}  // namespace

std::string ProfilesXml::Write(const std::vector<ProfileInfo>& profiles) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-16";
  pugi::xml_node root = document.append_child(kRoot);
  root.append_attribute("xmlns:xsi") = kXsiNamespace;
  root.append_attribute("xmlns:xsd") = kXsdNamespace;

  for (const ProfileInfo& profile : profiles) {
    pugi::xml_node element = root.append_child("ProfileInfo");
    AppendString(element, "UniqueName", profile.UniqueName);
    AppendElement(element, "Index", std::to_string(profile.Index));
    AppendString(element, "Name", profile.Name);
    AppendElement(element, "Age", std::to_string(profile.Age));
    AppendElement(element, "IsActive", BoolText(profile.IsActive));
    pugi::xml_node games = element.append_child("PlayedGames");
    for (const PlayedGameInfo& game : profile.PlayedGames) {
      pugi::xml_node record = games.append_child("PlayedGameInfo");
      AppendElement(record, "Date", FormatDate(game.Date));
      AppendString(record, "SceneId", game.SceneId);
      AppendElement(record, "Skipped", BoolText(game.Skipped));
      AppendElement(record, "Coordination", FormatFloat(game.Coordination));
      AppendElement(record, "Recognition", FormatFloat(game.Recognition));
      AppendElement(record, "Interaction", FormatFloat(game.Interaction));
    }
  }

  StringWriter writer;
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  // The stored value has no line break after the root element.
  while (!writer.text.empty() && writer.text.back() == '\n') writer.text.pop_back();
  return writer.text;
}

std::vector<ProfileInfo> ProfilesXml::Read(const std::string& text) {
  pugi::xml_document document;
  // The declaration says "utf-16" but the text is UTF-8: the encoding is forced.
  pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(),
                           pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!parsed)
    Fail(std::string("There is an error in the XML document: ") + parsed.description() +
         " at offset " + std::to_string(parsed.offset) + ".");

  pugi::xml_node root = document.document_element();
  std::string_view defaultNamespace = root.attribute("xmlns").value();
  if (std::string_view(root.name()) != kRoot || !defaultNamespace.empty())
    Fail(std::string("<") + root.name() + "> was not expected.");

  std::vector<ProfileInfo> profiles;
  for (pugi::xml_node element : root.children("ProfileInfo"))
    profiles.push_back(ReadProfile(element));
  return profiles;
}
