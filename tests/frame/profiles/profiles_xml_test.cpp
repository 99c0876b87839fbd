/*
 * Checks the XML text that ProfilesXml::Write produces and what ProfilesXml::Read makes of it,
 * mostly by writing, looking at one element and reading back. OneRecordWith builds the smallest
 * useful input, one profile with one played game, and ElementText cuts a single element out of the
 * result. Dates are written in local time, so the tests that depend on them hold a ScopedTimeZone
 * for as long as they write and read. The last test damages a good document in one place at a time
 * and expects Read to throw.
 */
#include "frame/profiles/profiles_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/frame/profiles/profile_test_support.h"

namespace {

// The date's last argument counts ticks of 100 ns, so 5437312 appears as .5437312 in the text. In
// the default ScopedTimeZone this date is written as 2021-03-05T17:42:10.5437312+01:00, and later
// tests search for parts of exactly that text: change the date here and their replacements no
// longer find anything.
std::vector<ProfileInfo> OneRecordWith(float score) {
  ProfileInfo profile;
  profile.UniqueName = "Zibbo";
  PlayedGameInfo game;
  game.Date = UtcDate(2021, 3, 5, 16, 42, 10, 5437312);
  game.Coordination = score;
  profile.PlayedGames.push_back(game);
  return {profile};
}

// Returns the raw text, still escaped, between the first opening and the first closing tag of that
// name. The opening tag must have no attributes, and a self-closing element counts as missing. The
// angle bracket is part of the search, so "Name" does not match inside "UniqueName".
std::string ElementText(const std::string& xml, const std::string& name) {
  size_t start = xml.find("<" + name + ">");
  size_t end = xml.find("</" + name + ">");
  if (start == std::string::npos || end == std::string::npos) return "(missing)";
  // Skips the name and its two angle brackets: 6 characters for "<Date>".
  start += name.size() + 2;
  return xml.substr(start, end - start);
}

// Compares bytes because == holds 0.0f and -0.0f to be equal, which would hide a lost sign.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ProfilesXmlTest, FloatsAreWrittenInTheirShortestFormAndReadBackExactly) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* text;
  };
  // The text is the shortest decimal that reads back as the same float, so a third needs eight
  // digits and 0.1f only one. Small and large values change to an exponent of at least two digits:
  // 0.0001 is still plain but 0.00001 is 1E-05, and 1234567 is plain but 15000000 is 1.5E+07.
  const Case cases[] = {
      {0.75f, "0.75"},
      {1.0f, "1"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {1.0f / 3, "0.33333334"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1234567.0f, "1234567"},
      {15000000.0f, "1.5E+07"},
      {-2.5e-7f, "-2.5E-07"},
      {100.0f, "100"},
      {inf, "INF"},
      {-inf, "-INF"},
  };
  ScopedTimeZone zone;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string xml = ProfilesXml::Write(OneRecordWith(c.value));
    EXPECT_EQ(ElementText(xml, "Coordination"), c.text);
    float back = ProfilesXml::Read(xml).at(0).PlayedGames.at(0).Coordination;
    EXPECT_TRUE(SameBits(back, c.value)) << back;
  }
  // NaN stands apart from the table because only its being NaN has to survive, not its exact bits.
  std::string xml = ProfilesXml::Write(OneRecordWith(std::nanf("")));
  EXPECT_EQ(ElementText(xml, "Coordination"), "NaN");
  EXPECT_TRUE(std::isnan(ProfilesXml::Read(xml).at(0).PlayedGames.at(0).Coordination));
}

TEST(ProfilesXmlTest, DatesAreLocalTimeWithTheOffsetOfTheirDay) {
  ScopedTimeZone zone;
  struct Case {
    PlayedGameInfo::DateTime date;
    const char* text;
  };
  // The offset belongs to the date written, not to the day the test runs: 16:42 UTC in March
  // becomes 17:42+01:00, 07:00 UTC in July becomes 09:00+02:00. The last case crosses into the
  // next year, and shows that all seven fraction digits are written even when they are zero.
  const Case cases[] = {
      {UtcDate(2021, 3, 5, 16, 42, 10, 5437312), "2021-03-05T17:42:10.5437312+01:00"},
      {UtcDate(2021, 7, 1, 7, 0, 0, 1), "2021-07-01T09:00:00.0000001+02:00"},
      {UtcDate(2020, 12, 31, 23, 30, 0), "2021-01-01T00:30:00.0000000+01:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ProfileInfo> profiles = OneRecordWith(0);
    profiles[0].PlayedGames[0].Date = c.date;
    std::string xml = ProfilesXml::Write(profiles);
    EXPECT_EQ(ElementText(xml, "Date"), c.text);
    EXPECT_EQ(ProfilesXml::Read(xml).at(0).PlayedGames.at(0).Date, c.date);
  }
}

// Local mean time has seconds in its offset; the text holds minutes. Loading and saving
// unchanged profiles must neither move the instant nor change the text.
TEST(ProfilesXmlTest, AnOffsetWithSecondsKeepsTheInstantAndTheTextAtEverySave) {
  struct Case {
    const char* zone;  // POSIX rules: the sign is west of Greenwich
    const char* text;
  };
  // The offset is cut to whole minutes first and the local time is computed from the cut value.
  // For 53:28 east, 16:42:10 + 0:53 gives 17:35:10, not the true local 17:35:38, so that text and
  // offset still add up to the same instant.
  const Case cases[] = {
      {"LMT-0:53:28", "2021-03-05T17:35:10.5437312+00:53"},
      {"LMT0:44:30", "2021-03-05T15:58:10.5437312-00:44"},
      {"LMT15:56", "2021-03-05T00:46:10.5437312-15:56"},  // beyond the usual 14 hours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ScopedTimeZone zone(c.zone);
    const std::vector<ProfileInfo> profiles = OneRecordWith(0);
    const std::string first = ProfilesXml::Write(profiles);
    EXPECT_EQ(ElementText(first, "Date"), c.text);
    std::string text = first;
    // Several rounds, each compared with the very first text, so that an error of a few seconds
    // per save cannot build up unseen.
    for (int save = 0; save < 3; ++save) {
      std::vector<ProfileInfo> read = ProfilesXml::Read(text);
      EXPECT_EQ(read.at(0).PlayedGames.at(0).Date, profiles[0].PlayedGames[0].Date);
      text = ProfilesXml::Write(read);
      EXPECT_EQ(text, first);
    }
  }
}

TEST(ProfilesXmlTest, ReadsDatesWrittenInOtherZonesAsTheSameInstant) {
  ScopedTimeZone zone;
  const PlayedGameInfo::DateTime instant = UtcDate(2021, 3, 5, 16, 42, 10, 5437312);
  const char* forms[] = {
      "2021-03-05T21:42:10.5437312+05:00", "2021-03-05T16:42:10.5437312Z",
      "2021-03-05T17:42:10.5437312",         // no offset: the local time of this device
      "2021-03-05T13:42:10.54373129-03:00",  // digits below the tick are dropped
  };
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    std::string xml = ProfilesXml::Write(OneRecordWith(0));
    // The searched text must be present: with npos as position, replace throws std::out_of_range.
    xml.replace(xml.find("2021-03-05T17:42:10.5437312+01:00"),
                std::strlen("2021-03-05T17:42:10.5437312+01:00"), form);
    EXPECT_EQ(ProfilesXml::Read(xml).at(0).PlayedGames.at(0).Date, instant);
  }
  std::string xml = ProfilesXml::Write(OneRecordWith(0));
  // Removes the point and its seven digits; a date without a fraction reads as whole seconds.
  xml.replace(xml.find(".5437312"), 8, "");
  EXPECT_EQ(ProfilesXml::Read(xml).at(0).PlayedGames.at(0).Date, UtcDate(2021, 3, 5, 16, 42, 10));
}

TEST(ProfilesXmlTest, StringsAreEscapedAndCharactersXmlCannotHoldAreDropped) {
  ProfileInfo profile;
  profile.UniqueName = "Zibbo";
  // The bytes 0x01 and 0x1f are control characters that XML 1.0 forbids, and 0xff never occurs in
  // UTF-8. They vanish on writing, so this name does not come back unchanged. Quotes need no
  // escape in element text and stay as they are.
  profile.Name = "A&B <C> \"D\"\x01\x1f\xff Ünï 😀";
  std::string xml = ProfilesXml::Write({profile});
  EXPECT_EQ(ElementText(xml, "Name"), "A&amp;B &lt;C&gt; \"D\" Ünï 😀");
  EXPECT_EQ(ProfilesXml::Read(xml).at(0).Name, "A&B <C> \"D\" Ünï 😀");
}

TEST(ProfilesXmlTest, RejectsTextThatIsNotTheProfileArray) {
  ScopedTimeZone zone;
  // The score must be 0.5, since entries below search for <Coordination>0.5</Coordination>.
  const std::string good = ProfilesXml::Write(OneRecordWith(0.5f));
  // Replaces the first occurrence in a fresh copy, so each entry carries a single defect. The text
  // to replace has to occur in the good document.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Near misses matter most here: a number too large for 32 bits, a decimal comma, "inf" where the
  // writer puts "INF", a 30th of February, an offset with a one-digit hour, and a child element
  // where plain text belongs.
  const std::string bad[] = {
      "",
      "not xml at all",
      good.substr(0, good.size() / 2),
      "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<ArrayOfString />",
      with("<ArrayOfProfileInfo ", "<ArrayOfProfileInfo xmlns=\"urn:other\" "),
      with("<Index>0</Index>", "<Index>zero</Index>"),
      with("<Index>0</Index>", "<Index />"),
      with("<Index>0</Index>", "<Index>99999999999</Index>"),
      with("<Coordination>0.5</Coordination>", "<Coordination>0,5</Coordination>"),
      with("<Coordination>0.5</Coordination>", "<Coordination>inf</Coordination>"),
      with("<Skipped>false</Skipped>", "<Skipped>no</Skipped>"),
      with("2021-03-05T", "2021-13-05T"),
      with("2021-03-05T", "2021-02-30T"),
      with("+01:00", "+1:00"),
      with("<UniqueName>", "<UniqueName><b>x</b>"),
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ProfilesXml::Read(text), std::runtime_error);
  }
}

}  // namespace
