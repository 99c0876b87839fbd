/*
 * Keeps one table of texts by key and fills it from XML resources. A lookup without a table starts
 * the load: the device language picks a file suffix, a new table is made, and the files are read
 * into it in order, so the last file read wins for a shared key. Read and parse failures are
 * logged and not returned, so a table exists afterwards even when nothing could be read.
 */
#include "frame/localization/localization.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/tree_text.h"
#include "engine/platform/device.h"

namespace Tollivar {
namespace {

// Resource names use the backslash of the original content; the packed files sit in folders.
std::string ResourcePathOf(std::string name) {
  // For example, "Localization\AppResources.de" becomes "Localization/AppResources.de".
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// All text below the element, as the element's value reads in the files' own tools.
void AppendInnerText(const pugi::xml_node& node, std::string& out) {
  // Text split by nested elements is joined in document order; XML comments add nothing.
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      out += child.value();
    else if (child.type() == pugi::node_element)
      AppendInnerText(child, out);
  }
}

void CollectEntries(const pugi::xml_node& node, const std::string& languageFile,
                    std::map<std::string, std::string>& table) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) == "data") {
      pugi::xml_attribute name = child.attribute("name");
      pugi::xml_node value = child.child("value");
      // Only a missing value element is reported. One that is present but empty passes and stores
      // an empty text.
      if (!name || !value) {
        engine::Log::Error("Localization file " + languageFile + ": an entry without " +
                           (name ? "a value (" + std::string(name.value()) + ")" : "a name") +
                           " is skipped.");
      } else {
        std::string text;
        AppendInnerText(value, text);
        // Assignment replaces an earlier text of the same key, which is how the language file
        // overrides the default one.
        table[name.value()] = std::move(text);
      }
    }
    // An entry may stand anywhere, even inside another entry.
    CollectEntries(child, languageFile, table);
  }
}

}  // namespace

std::string Localization::GetLocalizedString(const std::string& key) {
  // Tests whether a table exists, not whether it has entries, so a failed load is not repeated at
  // every lookup.
  if (!translations) InitializeTranslations(GetSystemLanguageCode(), true);
  if (auto it = translations->find(key); it != translations->end()) return it->second;
  engine::Log::Warning("Localization for " + key + " not found.");
  return key;
}

void Localization::ForceLocalization(const std::string& languageCode) {
  InitializeTranslations(languageCode, false);
}

std::string Localization::GetCurrentCulture() {
  // The forced code changes only what is reported here; the table is chosen through
  // GetSystemLanguageCode, which asks the device.
  if (!ForcedCulture.empty()) return ForcedCulture;
  std::string code = engine::Device::LanguageCode();
  return code.empty() ? "en" : code;
}

std::string Localization::GetSystemLanguageCode() {
  return LanguageSuffixOf(engine::Device::LanguageCode());
}

std::string Localization::LanguageSuffixOf(const std::string& twoLetterCode) {
  static const std::map<std::string, std::string> kSuffixes{
      {"fr", ".fr"},    {"de", ".de"}, {"hu", ".hu"}, {"it", ".it"}, {"ja", ".ja"},
      {"ko", ".ko-KR"}, {"pt", ".pt"}, {"ru", ".ru"}, {"es", ".es"}, {"vi", ".vi-VN"}};
  // "ko" gives ".ko-KR", while "en" and a code not listed, such as "nl", both give ".en".
  auto it = kSuffixes.find(twoLetterCode);
  return it == kSuffixes.end() ? ".en" : it->second;
}

void Localization::InitializeTranslations(const std::string& languageCode, bool mergeWithDefault) {
  // Drops the entries of the former language, so none of them can show through after a reload.
  translations.emplace();
  engine::Log::Info(std::string("Languge file:") + kDefaultFile);
  // Must come before the language file, or the default texts would overwrite the translated ones.
  if (mergeWithDefault) LoadLanguageFile(kDefaultFile);
  LoadLanguageFile(kDefaultFile + languageCode);
}

void Localization::LoadLanguageFile(const std::string& languageFile) {
  // Serves a direct call made before the first lookup. The table then counts as loaded, so
  // GetLocalizedString no longer loads the device language by itself.
  if (!translations) translations.emplace();
  std::optional<std::string> text = engine::Resources::LoadText(ResourcePathOf(languageFile));
  if (!text) {
    engine::Log::Error("Localization file " + languageFile + " could not be read.");
    return;
  }
  pugi::xml_document document;
  std::string error;
  if (!engine::ParseXml(document, *text, error)) {
    engine::Log::Error("Localization file " + languageFile + " is not valid XML (" + error + ").");
    return;
  }
  CollectEntries(document, languageFile, *translations);
}

void Localization::ResetForTests() {
  translations.reset();
  GetLocalizedStringImpl = nullptr;
  ForcedCulture.clear();
  StrictMode = false;
}

}  // namespace Tollivar
