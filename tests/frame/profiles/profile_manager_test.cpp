/*
 * Follows the player profiles from the manager's list in memory through the XML text in the
 * settings and back in a later run. The manager loads the list on first use, falls back to five
 * defaults when nothing readable is stored, and saves after each recorded game. Tests change the
 * list through the reference that GetProfiles returns, then either read the stored strings
 * directly or call Reopen to see what a new manager makes of them. The fixed time zone matters
 * throughout, because dates are stored with their local offset.
 */
#include "frame/profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/profiles/profiles_xml.h"
#include "tests/frame/profiles/profile_test_support.h"

namespace {

using World = engine::testing::World;
using engine::Prefs;

// The stored value as the app has always written it, for these profiles: Kelowisp with two
// records (NaN scores, a winter and a summer date), Tamsel with an empty name and Pennoth
// with none.
const std::string kStoredShape = R"(<?xml version="1.0" encoding="utf-16"?>
<ArrayOfProfileInfo xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <ProfileInfo>
    <UniqueName>Zibbo</UniqueName>
    <Index>0</Index>
    <Name>Zibbo</Name>
    <Age>-1</Age>
    <IsActive>false</IsActive>
    <PlayedGames />
  </ProfileInfo>
  <ProfileInfo>
    <UniqueName>Kelowisp</UniqueName>
    <Index>0</Index>
    <Name>Mia &amp; &lt;Bo&gt;</Name>
    <Age>4</Age>
    <IsActive>true</IsActive>
    <PlayedGames>
      <PlayedGameInfo>
        <Date>2021-03-05T17:42:10.5437312+01:00</Date>
        <SceneId>Episode01Scene03</SceneId>
        <Skipped>false</Skipped>
        <Coordination>0.75</Coordination>
        <Recognition>NaN</Recognition>
        <Interaction>1</Interaction>
      </PlayedGameInfo>
      <PlayedGameInfo>
        <Date>2021-07-01T09:00:00.0000001+02:00</Date>
        <SceneId>SnowballGame</SceneId>
        <Skipped>true</Skipped>
        <Coordination>0</Coordination>
        <Recognition>0.1</Recognition>
        <Interaction>NaN</Interaction>
      </PlayedGameInfo>
    </PlayedGames>
  </ProfileInfo>
  <ProfileInfo>
    <UniqueName>Tamsel</UniqueName>
    <Index>0</Index>
    <Name />
    <Age>-1</Age>
    <IsActive>false</IsActive>
    <PlayedGames />
  </ProfileInfo>
  <ProfileInfo>
    <UniqueName>Pennoth</UniqueName>
    <Index>0</Index>
    <Age>-1</Age>
    <IsActive>false</IsActive>
    <PlayedGames />
  </ProfileInfo>
  <ProfileInfo>
    <UniqueName>Quillet</UniqueName>
    <Index>0</Index>
    <Name>Quillet</Name>
    <Age>-1</Age>
    <IsActive>false</IsActive>
    <PlayedGames />
  </ProfileInfo>
</ArrayOfProfileInfo>)";

// The order counts: the tests pick profiles by position, with 1 for Kelowisp, 2 for Tamsel and 3
// for Pennoth.
const std::vector<std::string> kDefaultNames = {"Zibbo", "Kelowisp", "Tamsel", "Pennoth",
                                                "Quillet"};

// Floats compared bit for bit in spirit: NaN equals NaN.
bool SameScore(float a, float b) {
  // NaN is unequal to itself under ==, so a pair of them needs its own test. A NaN beside a number
  // fails both halves.
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

void ExpectSameProfiles(const std::vector<ProfileInfo>& actual,
                        const std::vector<ProfileInfo>& expected) {
  // Stops before the loop indexes past the shorter list. The assertion leaves only this helper, so
  // the calling test goes on after a mismatch.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("profile " + std::to_string(i));
    const ProfileInfo& a = actual[i];
    const ProfileInfo& e = expected[i];
    EXPECT_EQ(a.UniqueName, e.UniqueName);
    EXPECT_EQ(a.Index, e.Index);
    EXPECT_EQ(a.Name, e.Name);
    EXPECT_EQ(a.Age, e.Age);
    EXPECT_EQ(a.IsActive, e.IsActive);
    ASSERT_EQ(a.PlayedGames.size(), e.PlayedGames.size());
    for (size_t k = 0; k < a.PlayedGames.size(); ++k) {
      const PlayedGameInfo& ga = a.PlayedGames[k];
      const PlayedGameInfo& ge = e.PlayedGames[k];
      EXPECT_EQ(ga.Date, ge.Date);
      EXPECT_EQ(ga.SceneId, ge.SceneId);
      EXPECT_EQ(ga.Skipped, ge.Skipped);
      EXPECT_TRUE(SameScore(ga.Coordination, ge.Coordination)) << k;
      EXPECT_TRUE(SameScore(ga.Recognition, ge.Recognition)) << k;
      EXPECT_TRUE(SameScore(ga.Interaction, ge.Interaction)) << k;
    }
  }
}

// The profiles that kStoredShape holds.
std::vector<ProfileInfo> ShapeProfiles() {
  // Zibbo and Quillet stay as the defaults make them; only the three profiles between them are
  // changed.
  std::vector<ProfileInfo> profiles = ProfileManager::GenerateDefaultProfiles();
  ProfileInfo& kelowisp = profiles[1];
  kelowisp.Name = "Mia & <Bo>";
  kelowisp.Age = 4;
  kelowisp.IsActive = true;
  PlayedGameInfo scene;
  // 17:42:10 at +01:00 is 16:42:10 UTC, and the 5437312 ticks of 100 ns are the fraction .5437312.
  scene.Date = UtcDate(2021, 3, 5, 16, 42, 10, 5437312);
  scene.SceneId = "Episode01Scene03";
  scene.Coordination = 0.75f;
  scene.Recognition = std::nanf("");
  scene.Interaction = 1;
  PlayedGameInfo game;
  // Summer time: 09:00 at +02:00 is 07:00 UTC, and the single tick is the smallest step the stored
  // fraction can show. Coordination is left at its default, which the text holds as 0.
  game.Date = UtcDate(2021, 7, 1, 7, 0, 0, 1);
  game.SceneId = "SnowballGame";
  game.Skipped = true;
  game.Recognition = 0.1f;
  game.Interaction = std::nanf("");
  kelowisp.PlayedGames = {scene, game};
  profiles[2].Name = "";
  // No name at all is a different state from the one above: Tamsel's is written as an empty Name
  // element, Pennoth's as no element.
  profiles[3].Name.reset();
  return profiles;
}

class ProfileManagerTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the manager of an earlier test is forgotten
  // once the new world stands.
  ProfileManagerTest() { Singleton<ProfileManager>::ResetForTests(); }

  // Asks the singleton at each call because Reopen replaces the manager. A reference into the old
  // manager's profiles must not be used after that.
  ProfileManager& Manager() { return *Singleton<ProfileManager>::Instance(); }

  // A new run on the same stored settings: the store object is gone and the settings file
  // is opened again.
  ProfileManager& Reopen() {
    // The old manager is destroyed and the world stepped before the singleton forgets it. Closing
    // the settings then leaves the new manager nothing but what was stored.
    engine::Destroy(&Manager().sceneObject());
    world.Step();
    Singleton<ProfileManager>::ResetForTests();
    Prefs::Close();
    return Manager();
  }

  std::vector<std::string> UniqueNames() {
    std::vector<std::string> names;
    for (const ProfileInfo& profile : Manager().GetProfiles())
      names.push_back(profile.UniqueName.value_or("(none)"));
    return names;
  }

  // Comes first among the members, so the zone is set before the world is built and restored only
  // after the world is gone.
  ScopedTimeZone zone;
  World world;
  engine::LogCapture log;
};

TEST_F(ProfileManagerTest, FirstRunHasTheFiveDefaultsNoSelectionAndStoresNothingUntilSave) {
  EXPECT_EQ(Manager().GetSelectedProfile(), nullptr);
  EXPECT_EQ(UniqueNames(), kDefaultNames);
  for (const ProfileInfo& profile : Manager().GetProfiles()) {
    EXPECT_EQ(profile.Name, profile.UniqueName);
    EXPECT_EQ(profile.Age, -1);
    EXPECT_FALSE(profile.IsActive);
    EXPECT_TRUE(profile.PlayedGames.empty());
  }
  // Listing the defaults must not write them: until a save, the settings hold neither key.
  EXPECT_FALSE(Prefs::HasKey("ProfilesInfo"));
  EXPECT_FALSE(Prefs::HasKey("ActiveProfileInfoName"));

  Manager().Save();
  // The fallback "unset" would show up if the key were missing, so this also proves that Save
  // wrote a value for having no selection.
  EXPECT_EQ(Prefs::GetString("ActiveProfileInfoName", "unset"), "");
  EXPECT_TRUE(Prefs::HasKey("ProfilesInfo"));
  EXPECT_EQ(Reopen().GetSelectedProfile(), nullptr);
}

TEST_F(ProfileManagerTest, SavedProfilesHaveTheStoredShapeAndComeBackInTheNextRun) {
  std::vector<ProfileInfo>& profiles = Manager().GetProfiles();
  // GetProfiles hands out the manager's own list, so this assignment replaces its profiles. The
  // selection follows, so that it is made on an element of the new contents.
  profiles = ShapeProfiles();
  Manager().SetSelectedProfile(profiles[1]);
  Manager().Save();

  // The whole text is compared, so indentation, element order, the spelling of NaN and the date
  // offsets all count.
  EXPECT_EQ(Prefs::GetString("ProfilesInfo"), kStoredShape);
  EXPECT_EQ(Prefs::GetString("ActiveProfileInfoName"), "Kelowisp");

  ProfileManager& next = Reopen();
  // The expected list is built anew, since the reference taken above belonged to the manager that
  // Reopen destroyed.
  ExpectSameProfiles(next.GetProfiles(), ShapeProfiles());
  ASSERT_NE(next.GetSelectedProfile(), nullptr);
  EXPECT_EQ(next.GetSelectedProfile()->UniqueName, "Kelowisp");
  EXPECT_EQ(next.GetActiveProfileUniqueName(), "Kelowisp");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ProfileManagerTest, AValueInTheOriginalShapeIsReadAndWrittenBackUnchanged) {
  // Stored before the manager is first asked for its profiles, because that is when it loads them.
  Prefs::SetString("ProfilesInfo", kStoredShape);
  Prefs::SetString("ActiveProfileInfoName", "Kelowisp");
  ExpectSameProfiles(Manager().GetProfiles(), ShapeProfiles());
  Manager().Save();
  EXPECT_EQ(Prefs::GetString("ProfilesInfo"), kStoredShape);
}

TEST_F(ProfileManagerTest, ReadsTheVariationsOtherWritersProduce) {
  // Namespaces the other way round, Windows line ends, a record from another time zone, an
  // element this version does not know, and missing members.
  std::string stored =
      "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
      "<ArrayOfProfileInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
      "  <ProfileInfo>\r\n"
      "    <UniqueName>Zibbo</UniqueName>\r\n"
      "    <Favourite>blue</Favourite>\r\n"
      "    <IsActive>true</IsActive>\r\n"
      "    <PlayedGames>\r\n"
      "      <PlayedGameInfo>\r\n"
      "        <Date>2021-03-05T21:42:10.5437312+05:00</Date>\r\n"
      "        <SceneId>Episode01Scene01</SceneId>\r\n"
      "        <Skipped>false</Skipped>\r\n"
      "        <Coordination>INF</Coordination>\r\n"
      "        <Recognition>-INF</Recognition>\r\n"
      "        <Interaction>  0.5 </Interaction>\r\n"
      "      </PlayedGameInfo>\r\n"
      "    </PlayedGames>\r\n"
      "  </ProfileInfo>\r\n"
      "  <ProfileInfo />\r\n"
      "</ArrayOfProfileInfo>";
  Prefs::SetString("ProfilesInfo", stored);
  const std::vector<ProfileInfo>& profiles = Manager().GetProfiles();
  ASSERT_EQ(profiles.size(), 2u);  // a readable array is used whatever its size
  EXPECT_EQ(profiles[0].UniqueName, "Zibbo");
  EXPECT_EQ(profiles[0].Name, std::nullopt);
  EXPECT_EQ(profiles[0].Age, 0);  // absent: the record's default, not -1
  EXPECT_TRUE(profiles[0].IsActive);
  ASSERT_EQ(profiles[0].PlayedGames.size(), 1u);
  const PlayedGameInfo& game = profiles[0].PlayedGames[0];
  // 21:42:10 at +05:00 is 16:42:10 UTC, the same moment as in the stored shape although written
  // with another offset.
  EXPECT_EQ(game.Date, UtcDate(2021, 3, 5, 16, 42, 10, 5437312));
  EXPECT_EQ(game.Coordination, std::numeric_limits<float>::infinity());
  EXPECT_EQ(game.Recognition, -std::numeric_limits<float>::infinity());
  // The spaces around the number are ignored.
  EXPECT_EQ(game.Interaction, 0.5f);
  EXPECT_EQ(profiles[1].UniqueName, std::nullopt);
  EXPECT_TRUE(profiles[1].PlayedGames.empty());
  EXPECT_EQ(Manager().GetSelectedProfile(), nullptr);  // nothing selected, nameless or not
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ProfileManagerTest, AStoredEmptyArrayMeansNoProfiles) {
  Prefs::SetString("ProfilesInfo",
                   "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<ArrayOfProfileInfo "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />");
  // An empty array is still readable, so it is taken at its word; the five defaults replace only a
  // missing or unreadable value.
  EXPECT_TRUE(Manager().GetProfiles().empty());
  EXPECT_EQ(Manager().GetSelectedProfile(), nullptr);
}

TEST_F(ProfileManagerTest, AnUnreadableValueIsKeptAsideAndTheDefaultsAreUsed) {
  std::string broken = kStoredShape;
  // 12 is the length of "<Age>4</Age>". One age that is not a number makes the whole text
  // unreadable, not just that field or profile.
  broken.replace(broken.find("<Age>4</Age>"), 12, "<Age>four</Age>");
  for (const std::string& stored : {broken, std::string("garbage"), std::string()}) {
    SCOPED_TRACE(stored.substr(0, 40));
    // Without this, the copy kept aside in the previous round could satisfy this round's checks.
    Prefs::DeleteAll();
    Prefs::SetString("ProfilesInfo", stored);
    Prefs::SetString("ActiveProfileInfoName", "Kelowisp");
    ProfileManager& manager = Reopen();
    // Cleared after Reopen and before the names are read, so the error expected below has to come
    // from that first read.
    log.Clear();

    EXPECT_EQ(UniqueNames(), kDefaultNames);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ProfilesInfo.unreadable"));
    // The fallback tells a missing copy from a stored empty one, which matters for the last value
    // of the loop.
    EXPECT_EQ(Prefs::GetString("ProfilesInfo.unreadable", "missing"), stored);

    // The selection still applies to the defaults; recording saves over the broken value,
    // and the kept copy survives it.
    manager.AddPlayedGame("Episode01Scene01", 1, 1, 1);
    // Exactly one: the broken text held two records for Kelowisp, and neither is carried over into
    // the defaults.
    EXPECT_EQ(manager.GetSelectedProfile()->PlayedGames.size(), 1u);
    EXPECT_NE(Prefs::GetString("ProfilesInfo"), stored);
    EXPECT_EQ(Prefs::GetString("ProfilesInfo.unreadable", "missing"), stored);
  }
}

TEST_F(ProfileManagerTest, RecordsGoToTheSelectedProfileWithTheirScoresInPlace) {
  std::vector<ProfileInfo>& profiles = Manager().GetProfiles();
  Manager().SetSelectedProfile(profiles[2]);
  auto before = std::chrono::system_clock::now();
  // The arguments run interaction, coordination, recognition, while TryGetStats hands back
  // recognition before coordination. Three different scores make a swap visible.
  Manager().AddPlayedGame("Episode01Scene01", 0.5f, 1, 0.25f);
  Manager().AddSkippedPlayedGame("Episode01Scene02");
  Manager().AddPlayedGame("SnowballGame", std::nanf(""), 0.5f, std::nanf(""));
  auto after = std::chrono::system_clock::now();

  const std::vector<PlayedGameInfo>& games = profiles[2].PlayedGames;
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0].SceneId, "Episode01Scene01");
  EXPECT_FALSE(games[0].Skipped);
  EXPECT_EQ(games[0].Interaction, 0.5f);
  EXPECT_EQ(games[0].Coordination, 1.0f);
  EXPECT_EQ(games[0].Recognition, 0.25f);
  // A record's date has ticks of 100 ns, so on a finer clock it can fall just before the start
  // time; cutting the start to the same tick allows for that. The end needs no such step, as
  // cutting only moves a date back.
  EXPECT_GE(games[0].Date, std::chrono::floor<PlayedGameInfo::DateTime::duration>(before));
  EXPECT_LE(games[2].Date, after);
  EXPECT_TRUE(games[1].Skipped);
  // A skipped game holds zeros, not NaN, so only its Skipped flag sets it apart from a played game
  // with the lowest scores.
  EXPECT_EQ(games[1].Interaction, 0.0f);
  EXPECT_EQ(games[1].Coordination, 0.0f);
  EXPECT_EQ(games[1].Recognition, 0.0f);

  // Every record was saved as it was added.
  const std::vector<ProfileInfo> recorded = profiles;
  ProfileManager& next = Reopen();
  ExpectSameProfiles(next.GetProfiles(), recorded);
  // Checked by itself, since the comparison above accepts NaN on both sides without showing that
  // this score is one.
  EXPECT_TRUE(std::isnan(next.GetProfiles()[2].PlayedGames[2].Interaction));
}

// The profiles are written after Save returns: what is written is what they were at the
// call, whatever the caller changes next.
TEST_F(ProfileManagerTest, SaveStoresTheProfilesAsTheyWereWhenItWasCalled) {
  std::vector<ProfileInfo>& profiles = Manager().GetProfiles();
  Manager().SetSelectedProfile(profiles[1]);
  Manager().AddPlayedGame("Episode01Scene01", 0.5f, 1, 0.25f);
  // A full copy, taken after AddPlayedGame has saved by itself; the edits below reach only the
  // manager's live list.
  const std::vector<ProfileInfo> saved = profiles;
  profiles[1].Name = "changed, not saved";
  profiles[1].PlayedGames.clear();
  // Read back twice: here in the same run, where the settings must already answer with the new
  // text, and then through a new manager after the store was closed.
  ExpectSameProfiles(ProfilesXml::Read(Prefs::GetString("ProfilesInfo")), saved);
  ExpectSameProfiles(Reopen().GetProfiles(), saved);
}

TEST_F(ProfileManagerTest, RecordingWithNoSelectedProfileLogsAndRecordsNothing) {
  Manager().AddPlayedGame("Episode01Scene01", 0.5f, 1, 0.25f);
  Manager().AddSkippedPlayedGame("Episode01Scene02");
  // One error for each refused call, and the message names the scene that was lost.
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Episode01Scene02"));
  for (const ProfileInfo& profile : Manager().GetProfiles())
    EXPECT_TRUE(profile.PlayedGames.empty());
  EXPECT_FALSE(Prefs::HasKey("ProfilesInfo"));
}

TEST_F(ProfileManagerTest, SavingBeforeAnyReadKeepsTheStoredProfiles) {
  Prefs::SetString("ProfilesInfo", kStoredShape);
  Prefs::SetString("ActiveProfileInfoName", "Kelowisp");
  // Save is the first call on this manager. It has to load the stored profiles and selection
  // before writing, or an empty list would replace them.
  Reopen().Save();
  EXPECT_EQ(Prefs::GetString("ProfilesInfo"), kStoredShape);
  EXPECT_EQ(Prefs::GetString("ActiveProfileInfoName"), "Kelowisp");
}

}  // namespace
