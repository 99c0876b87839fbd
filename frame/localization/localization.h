// Localization: the app's texts by key, loaded on first use from the packed resources
// "Localization\AppResources" (the default file) and the file of the device language
// merged over it. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Tollivar {

class Localization {
 public:
  // The resource name of the default file; a language file is this name plus its suffix.
  static constexpr const char* kDefaultFile = "Localization\\AppResources";

  // Replaceable lookup; nothing reads it yet, GetLocalizedString does its own lookup.
  static inline std::function<std::string(const std::string&)> GetLocalizedStringImpl;
  // A culture code reported by GetCurrentCulture in place of the device's when not empty.
  static inline std::string ForcedCulture;
  static inline bool StrictMode = false;

  // The text of the key; the key itself, with a warning, when no loaded file has it. The
  // first call loads the device language merged over the default file.
  static std::string GetLocalizedString(const std::string& key);
  // Reloads the table from the one file "Localization\AppResources" + languageCode (".de"),
  // without the default file: keys only the default file has then come back as the key.
  static void ForceLocalization(const std::string& languageCode);
  // ForcedCulture when set, else the device's two-letter language code ("en" when the
  // device names no language).
  static std::string GetCurrentCulture();
  // The file suffix of the device language: ".de", ".ko-KR", ...; ".en" for any language
  // without a file of its own.
  static std::string GetSystemLanguageCode();
  // The suffix for a two-letter language code; GetSystemLanguageCode applies it to the device.
  static std::string LanguageSuffixOf(const std::string& twoLetterCode);

  // Starts a new empty table, then loads the default file when asked, then the language file.
  static void InitializeTranslations(const std::string& languageCode, bool mergeWithDefault);
  // Adds the file's entries to the table, a later entry replacing an earlier one of the
  // same key. A missing or unreadable file, and an entry without a name or a value, are
  // logged as errors and skipped; what loaded stays.
  static void LoadLanguageFile(const std::string& languageFile);

  // True once a table is loaded (first lookup, or a forced language).
  static bool IsLoaded() { return translations.has_value(); }
  // Forgets the table and the overrides: the next lookup loads again.
  static void ResetForTests();

 private:
  static inline std::optional<std::map<std::string, std::string>> translations;
};

}  // namespace Tollivar
