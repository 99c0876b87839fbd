/*
 * Checks how the localization table is loaded, merged, replaced and queried, first with small
 * files in a temporary folder and then with the packed resource files. The first lookup loads the
 * default file and lays the file for the device language over it, while ForceLocalization fills
 * the table from one file alone. Failed loads show up as logged errors and missing keys as
 * warnings, so most tests read the log as well as the text. The table, device language and
 * resource path are static; they have to be set before the first lookup and reset afterwards.
 */
#include "frame/localization/localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "tests/support/deep_text.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using Tollivar::Localization;

// Wraps entries in the shape of the packed localization files.
std::string Entries(const std::map<std::string, std::string>& entries) {
  // Keys and texts go in unescaped, so callers must pass text that is already valid XML. The map
  // writes the entries sorted by key.
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
  for (const auto& [key, text] : entries)
    xml +=
        "  <data name=\"" + key + "\" xml:space=\"preserve\"><value>" + text + "</value></data>\n";
  return xml + "</root>\n";
}

// Gives each test its own resource folder with a default and a German file, and an unloaded table.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    std::string pattern = (fs::temp_directory_path() / "localization_test_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string that is
    // copied to root_ only afterwards. A constructor cannot use ASSERT, hence the exception.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    fs::create_directories(root_ / "Localization");
    engine::Paths::SetResourcesPath(root_.string());
    engine::Log::SetStderr(false);
    engine::Device::ResetForTests();
    Localization::ResetForTests();
    // One key is in both files and one in each file alone, which lets the tests tell a merge from
    // a replacement.
    Write("", Entries({{"Hello", "Hello"}, {"OnlyDefault", "Default text"}}));
    Write(".de", Entries({{"Hello", "Hallo"}, {"OnlyGerman", "Nur Deutsch"}}));
  }
  ~LocalizationTest() override {
    Localization::ResetForTests();
    engine::Device::ResetForTests();
    engine::Paths::ResetForTests();
    engine::Log::SetStderr(true);
    fs::remove_all(root_);
  }

  // Overwrites an earlier file of the same suffix. The temporary stream is closed at the end of
  // the statement, so the loader finds the whole text.
  void Write(const std::string& suffix, const std::string& xml) {
    std::ofstream(root_ / "Localization" / ("AppResources" + suffix + ".xml")) << xml;
  }

  fs::path root_;
  engine::LogCapture log;
};

TEST_F(LocalizationTest, FirstLookupLoadsTheDeviceLanguageMergedOverTheDefaultFile) {
  engine::Device::SetLanguageOverride("de_AT.UTF-8");
  // Setting the language loads nothing; the lookup on the next line does.
  EXPECT_FALSE(Localization::IsLoaded());
  EXPECT_EQ(Localization::GetLocalizedString("Hello"), "Hallo");
  EXPECT_EQ(Localization::GetLocalizedString("OnlyDefault"), "Default text");
  EXPECT_EQ(Localization::GetLocalizedString("OnlyGerman"), "Nur Deutsch");
  // The logged name uses a backslash whatever separator the platform has.
  EXPECT_TRUE(log.Contains(LogType::Log, "Languge file:Localization\\AppResources"));
  EXPECT_EQ(log.Count(LogType::Warning), 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(LocalizationTest, AMissingKeyGivesTheKeyAndAWarning) {
  engine::Device::SetLanguageOverride("de");
  EXPECT_EQ(Localization::GetLocalizedString("NoSuchKey"), "NoSuchKey");
  EXPECT_TRUE(log.Contains(LogType::Warning, "Localization for NoSuchKey not found."));
}

TEST_F(LocalizationTest, ForceLocalizationReplacesTheTableWithTheOneFileAlone) {
  engine::Device::SetLanguageOverride("en_GB");
  EXPECT_EQ(Localization::GetLocalizedString("Hello"), "Hello");

  Localization::ForceLocalization(".de");
  EXPECT_EQ(Localization::GetLocalizedString("Hello"), "Hallo");
  EXPECT_EQ(log.Count(LogType::Warning), 0);
  // The German file lacks this key and the default file is no longer underneath, so the key itself
  // comes back. The warning count has to be checked before this lookup adds one.
  EXPECT_EQ(Localization::GetLocalizedString("OnlyDefault"), "OnlyDefault");
  EXPECT_TRUE(log.Contains(LogType::Warning, "Localization for OnlyDefault not found."));
}

// The language part decides and the region is dropped, with "_" or "-" between them: "pt-BR" gives
// ".pt". Korean and Vietnamese get a suffix with a region even when the locale has none, as "vi"
// does. Swedish, "C" and an empty locale fall back to ".en".
TEST_F(LocalizationTest, DeviceLanguageChoosesTheFileSuffix) {
  struct Case {
    const char* locale;
    const char* suffix;
  };
  const Case cases[] = {
      {"sv_SE.UTF-8", ".en"},    {"en_US.UTF-8", ".en"}, {"C", ".en"},     {"", ".en"},
      {"ko_KR.UTF-8", ".ko-KR"}, {"pt-BR", ".pt"},       {"vi", ".vi-VN"}, {"fr_CA", ".fr"},
      {"ja_JP", ".ja"},          {"de_CH", ".de"},       {"hu", ".hu"},    {"it_IT", ".it"},
      {"ru_RU", ".ru"},          {"es_MX", ".es"}};
  for (const Case& c : cases) {
    engine::Device::SetLanguageOverride(c.locale);
    EXPECT_EQ(Localization::GetSystemLanguageCode(), c.suffix) << c.locale;
  }
}

TEST_F(LocalizationTest, CurrentCultureIsTheForcedOneElseTheDeviceLanguage) {
  engine::Device::SetLanguageOverride("ko-KR");
  EXPECT_EQ(Localization::GetCurrentCulture(), "ko");
  engine::Device::SetLanguageOverride("C");
  EXPECT_EQ(Localization::GetCurrentCulture(), "en");
  // The forced culture wins although the device language is still set to "C".
  Localization::ForcedCulture = "fr";
  EXPECT_EQ(Localization::GetCurrentCulture(), "fr");
}

// A later entry replaces an earlier one at any depth, so "Premier" gives way to the entry inside
// the group. There the first value element counts, and its text includes that of nested elements:
// "Bon" and "jour" give "Bonjour".
TEST_F(LocalizationTest, EntriesAreTakenInDocumentOrderWhereverTheyStand) {
  Write(".fr",
        "<root><data name=\"Hello\"><value>Premier</value></data>"
        "<group><data name=\"Hello\"><comment>x</comment><value>Bon<b>jour</b></value>"
        "<value>ignored</value></data></group>"
        "<data name=\"Escaped\"><value>a &amp; b &lt;3</value></data>"
        "<data><value>no name</value></data>"
        "<data name=\"NoValue\"/></root>");
  engine::Device::SetLanguageOverride("fr_FR");
  EXPECT_EQ(Localization::GetLocalizedString("Hello"), "Bonjour");
  EXPECT_EQ(Localization::GetLocalizedString("Escaped"), "a & b <3");
  EXPECT_EQ(Localization::GetLocalizedString("OnlyDefault"), "Default text");
  EXPECT_EQ(log.Count(LogType::Error), 2);  // the entries without a name or a value
  // An entry without a value is not stored, so it behaves like a missing key.
  EXPECT_EQ(Localization::GetLocalizedString("NoValue"), "NoValue");
}

TEST_F(LocalizationTest, AMissingOrBrokenFileIsAnErrorAndWhatLoadedStays) {
  engine::Device::SetLanguageOverride("it_IT");  // no ".it" file here
  EXPECT_EQ(Localization::GetLocalizedString("Hello"), "Hello");
  EXPECT_TRUE(
      log.Contains(LogType::Error, "Localization file Localization\\AppResources.it could not"));

  log.Clear();
  // The text breaks off inside a tag. The complete entry before the break is not used either, so
  // "Hola" must not appear.
  Write(".es", "<root><data name=\"Hello\"><value>Hola</value></data><data name=");
  // The table is already loaded, so it is reset to make the next lookup read the files again.
  Localization::ResetForTests();
  engine::Device::SetLanguageOverride("es");
  EXPECT_EQ(Localization::GetLocalizedString("Hello"), "Hello");
  // "Hello" reads the same whether found or missing, so this key is the one that proves the
  // default file was loaded.
  EXPECT_EQ(Localization::GetLocalizedString("OnlyDefault"), "Default text");
  EXPECT_TRUE(log.Contains(LogType::Error, "is not valid XML"));

  log.Clear();
  // 87000 nested elements are well formed, yet the loader turns them down for their depth and
  // reports them like broken XML.
  Write(".pt", test_support::DeepXml(87000, "root", "group"));
  Localization::ResetForTests();
  engine::Device::SetLanguageOverride("pt");
  EXPECT_EQ(Localization::GetLocalizedString("OnlyDefault"), "Default text");
  EXPECT_TRUE(log.Contains(LogType::Error, "AppResources.pt is not valid XML (nesting deeper"));

  // A language code that would leave the resources folder is refused, not read.
  log.Clear();
  Localization::ForceLocalization("/../../etc/passwd");
  EXPECT_TRUE(log.Contains(LogType::Error, "could not be read"));
  EXPECT_EQ(Localization::GetLocalizedString("Hello"), "Hello");
}

// The packed files themselves: every language parses and has every key of the default file.
TEST(LocalizationFilesTest, EveryLanguageFileTranslatesEveryDefaultKey) {
  fs::path resources = fs::path(ZIBBO_SOURCE_ROOT) / "app" / "resources";
  engine::Paths::SetResourcesPath(resources.lexically_normal().string());
  engine::Log::SetStderr(false);
  engine::LogCapture log;

  // Read the default file's keys straight from the XML so the check does not rely on
  // the loader under test.
  pugi::xml_document defaults;
  // The remaining checks compare against this file, so the test stops here if it cannot be read.
  ASSERT_TRUE(defaults.load_file((resources / "Localization" / "AppResources.xml").c_str()));
  std::map<std::string, std::string> english;
  for (pugi::xpath_node entry : defaults.select_nodes("//data"))
    english[entry.node().attribute("name").value()] = entry.node().child("value").text().get();
  // Whole sentences never coincide between two languages; a short word may ("Triangle").
  const std::set<std::string> sentences{"ErrorMessage",
                                        "InternetConnectionRequired",
                                        "EnterValidEmail",
                                        "MailchimpAlreadyRegistered",
                                        "MailchimpSubscribeError",
                                        "MailchimpSubscribeSuccess"};
  // The loop below meets only keys of the default file, so a listed key that was renamed there
  // would drop out of the comparison without notice.
  for (const std::string& key : sentences) EXPECT_EQ(english.count(key), 1u) << key;
  for (const char* key : {"Square", "Triangle", "Diamond", "Circle", "Select", "Create"})
    EXPECT_EQ(english.count(key), 1u) << key;

  const char* suffixes[] = {".de", ".en",    ".es", ".fr", ".hu",   ".it",
                            ".ja", ".ko-KR", ".pt", ".ru", ".vi-VN"};
  for (const char* suffix : suffixes) {
    // Without clearing, warnings from an earlier language would count against this one.
    log.Clear();
    Localization::ResetForTests();
    // Forcing loads the language file without the default one beneath it; a merged table would
    // cover a missing key with the English text.
    Localization::ForceLocalization(suffix);
    EXPECT_EQ(log.Count(LogType::Error), 0) << suffix;
    for (const auto& [key, text] : english) {
      std::string translated = Localization::GetLocalizedString(key);
      EXPECT_FALSE(log.Contains(LogType::Warning, "Localization for " + key + " not found."))
          << suffix << " lacks " << key;
      // English texts copied into another language would pass the key check unnoticed.
      if (std::string(suffix) != ".en" && sentences.count(key)) {
        EXPECT_NE(translated, text) << suffix << " " << key;
      }
    }
  }
  Localization::ResetForTests();
  engine::Paths::ResetForTests();
  engine::Log::SetStderr(true);
}

}  // namespace
