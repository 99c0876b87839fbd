/*
 * Keeps the catalogue of downloadable packages and tells which of them the on-disk cache already
 * holds. Initialize clears leftovers, fetches the catalogue text and hands it to AddCatalogueRows,
 * which checks each row and fills assetBundles; a failed or useless answer falls back to the copy
 * stored by an earlier run. Lookups by key then read assetBundles, and IsCached compares a row's
 * version with the number in the package's info.txt. Keys double as folder names below the cache
 * folder, which also holds the staging folder and the catalogue copy, hence the checks on them.
 */
#include "content/bundles_manager.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/net/web_request.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"
#include "frame/plugin/file_system_plugin.h"

namespace {

using engine::Log;

const char* kFormatError = "Input string was not in a correct format.";
const char* kOverflowError = "Value was either too large or too small for an Int32.";

bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal int32 with an optional sign and surrounding white space.
std::optional<int32_t> ParseInt32(const std::string& text, std::string* error) {
  // Trimming also drops a carriage return, so the last field of a line with a CRLF ending, "12\r",
  // still gives 12.
  size_t b = 0, e = text.size();
  while (b < e && IsWhite(text[b])) ++b;
  while (e > b && IsWhite(text[e - 1])) --e;
  bool negative = false;
  if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
  if (b == e) {
    if (error) *error = kFormatError;
    return std::nullopt;
  }
  int64_t value = 0;
  for (size_t i = b; i < e; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      if (error) *error = kFormatError;
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the input is. One
    // past INT32_MAX passes here because -2147483648 needs that magnitude; the range test after
    // the sign is applied refuses a positive 2147483648.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) {
      if (error) *error = kOverflowError;
      return std::nullopt;
    }
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) {
    if (error) *error = kOverflowError;
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

// Splits at spaces alone and drops empty fields, so a run of spaces counts as one separator; tabs
// and carriage returns stay inside a field.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

bool IsBlank(const std::string& line) {
  for (char c : line)
    if (!IsWhite(c)) return false;
  return true;
}

// The cache lives below the file-system base folder (the persistent-data folder).
std::string BundlesFolder() {
  return Tollivar::IO::FileSystemPlugin::GetBasePath(false) + "/Bundles";
}

// Case is ignored: a device's storage may not tell "Info.txt" from "info.txt".
bool SameName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::mutex g_limitsMutex;
BundlesManager::TransferLimits g_limits;

// The slot outlives the manager in it, which lets ResetForTests destroy the instance and the next
// Instance call build a new one.
std::unique_ptr<BundlesManager>& InstanceSlot() {
  static std::unique_ptr<BundlesManager> instance;
  return instance;
}

}  // namespace

std::string BundlesManager::RandomQueryValue() {
  float r = engine::EffectsRandom::Range(0.0f, 1.1f);
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, r);
  // to_chars writes no terminating null, so the end of the text has to come from result.ptr.
  return std::string(buffer, result.ptr);
}

// Takes everything from the last dot as the extension: "clip.mp4" gives ".mp4" and the type Video.
// A name without a dot throws, which AddCatalogueRows catches and logs as a malformed row.
BundlesManager::AssetBundleRef::AssetBundleRef(const std::string& baseUrlAndFile,
                                               const std::string& file, int32_t catalogueVersion,
                                               uint32_t checksum)
    : crc(checksum), version(catalogueVersion), fileName(file) {
  size_t dot = file.rfind('.');
  if (dot == std::string::npos) throw std::invalid_argument("The file name has no extension.");
  extension = file.substr(dot);
  type = extension == ".zip"   ? BundleType::SpriteStream
         : extension == ".mp4" ? BundleType::Video
                               : BundleType::EngineBundle;
  // The random value is drawn once per reference; a changed query makes it unlikely that an HTTP
  // cache on the way answers with an older file.
  url = baseUrlAndFile + "?rnd=" + RandomQueryValue();
}

BundlesManager::TransferLimits BundlesManager::Limits() {
  std::lock_guard lock(g_limitsMutex);
  return g_limits;
}

void BundlesManager::SetLimits(TransferLimits limits) {
  std::lock_guard lock(g_limitsMutex);
  g_limits = limits;
}

BundlesManager& BundlesManager::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot.reset(new BundlesManager());
  return *slot;
}

void BundlesManager::ResetForTests() {
  InstanceSlot().reset();
}

void BundlesManager::VerboseLog(const std::string& message) const {
  if (verbose_) Log::Info(message);
}

std::string BundlesManager::CatalogueCopyPath() {
  return BundlesFolder() + "/BundlesCrcCache.txt";
}

// Null for a refused key, so callers must test the result. The staging test looks at the start of
// the key, so longer names that begin the same way are refused too.
std::optional<std::string> BundlesManager::PackageFolder(const std::string& bundleKeyName) {
  // The staging folder of unpacking is the cache's own.
  if (bundleKeyName.rfind(kStagingFolder, 0) == 0) {
    Log::Error("Refused a package key that names the cache's staging folder: " + bundleKeyName);
    return std::nullopt;
  }
  return engine::SafePath::Join(BundlesFolder(), bundleKeyName);
}

std::string BundlesManager::StagingFolder() {
  return BundlesFolder() + "/" + kStagingFolder;
}

std::string BundlesManager::StagingPath() {
  return BundlesFolder() + "/" + kStagingFolder + "/" +
         std::to_string(engine::EffectsRandom::Range(0, 1 << 30));
}

void BundlesManager::RemoveLeftovers() {
  namespace fs = std::filesystem;
  const std::string folder = BundlesFolder();
  // Deleted before the walk, which then need not descend into it.
  engine::Files::DeleteRecursive(folder + "/" + kStagingFolder);
  // Paths are gathered first and deleted after the walk, because removing entries under a live
  // directory iterator could upset it.
  std::vector<fs::path> leftovers;
  std::error_code ec;
  // A missing cache folder sets ec and the loop is not entered. An error midway ends the walk, and
  // what was found until then is still deleted.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!engine::Files::IsWriteTemporary(it->path().filename().string())) continue;
    leftovers.push_back(it->path());
    // A temporary of a move across file systems may be a whole folder.
    if (it->is_directory()) it.disable_recursion_pending();
  }
  for (const fs::path& path : leftovers) engine::Files::DeleteRecursive(path.string());
  if (!leftovers.empty())
    Log::Info("Removed " + std::to_string(leftovers.size()) +
              " temporary files that interrupted writes left in the package cache");
}

// Returns the reason to refuse a key, or an empty string if it may be used. The key is compared
// with the rows accepted so far, so of two packages that may not overlap, the earlier row stays
// and the later one is refused.
std::string BundlesManager::KeyConflict(const std::string& key, const std::string& fileName) const {
  std::stringstream parts(key);
  bool first = true;
  for (std::string part; std::getline(parts, part, '/'); first = false) {
    if (part[0] == '.') return "names beginning with a dot are the package cache's own";
    if (SameName(part, "info.txt")) return "\"info.txt\" is the name of a version file";
    // Only the first part matters, since the catalogue copy lies directly in the cache folder:
    // "a/BundlesCrcCache.txt" does not clash with it.
    if (first && SameName(part, "BundlesCrcCache.txt"))
      return "the key names the stored catalogue copy";
  }
  for (const auto& [other, ref] : assetBundles) {
    // The same key again is no conflict: its new row replaces the old one.
    if (other == key) continue;
    // Of two nested folders the outer one has the shorter key. The test for '/' keeps mere
    // prefixes apart: "Gift01" contains "Gift01/extra" but not "Gift012".
    const bool keyIsOuter = key.size() < other.size();
    const std::string& outer = keyIsOuter ? key : other;
    const std::string& inner = keyIsOuter ? other : key;
    if (inner.size() <= outer.size() || inner.compare(0, outer.size(), outer) != 0 ||
        inner[outer.size()] != '/')
      continue;
    if (!NestingAllowed(outer, keyIsOuter ? fileName : ref.fileName, inner))
      return "the package folder overlaps the folder of the package " + other;
  }
  return {};
}

bool BundlesManager::NestingAllowed(const std::string& outer, const std::string& outerFile,
                                    const std::string& inner) {
  // A sprite stream's folder is replaced as a whole when it is unpacked: nothing may live in
  // it. Any other package keeps only "bundle<ext>" and "info.txt" in its folder, so another
  // package's folder may sit beside them under a name of its own.
  if (outerFile.size() >= 4 && SameName(outerFile.substr(outerFile.size() - 4), ".zip"))
    return false;
  // Only the first folder name below the outer key counts. For "Gift01" and "Gift01/Extra/x" it is
  // "Extra", which is allowed; "Gift01/Bundle2" is refused, as its lower-case form begins with
  // "bundle".
  std::string below = inner.substr(outer.size() + 1);
  below = below.substr(0, below.find('/'));
  std::string lower = below;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.rfind("bundle", 0) != 0;
}

// True if a catalogue key lies below this one, as "a/b" does below "a"; deleting the folder of "a"
// whole would take that package with it.
bool BundlesManager::HasNestedPackages(const std::string& key) const {
  for (const auto& [other, ref] : assetBundles)
    if (other.size() > key.size() + 1 && other.compare(0, key.size(), key) == 0 &&
        other[key.size()] == '/')
      return true;
  return false;
}

void BundlesManager::PopulateCrcCache(const std::string& configuration) {
  AddCatalogueRows(configuration);
}

// Returns the number of rows accepted; a bad row is logged and skipped without stopping the rest.
// "Gift01 gift.zip 7" registers the key Gift01 with the file gift.zip at version 7. A fourth field
// is allowed but not read.
int BundlesManager::AddCatalogueRows(const std::string& configuration) {
  int accepted = 0;
  std::vector<std::string> lines;
  std::stringstream ss(configuration);
  for (std::string line; std::getline(ss, line, '\n');)
    if (!line.empty()) lines.push_back(line);
  VerboseLog("Found " + std::to_string(lines.size()) + " crc entries");
  for (const std::string& line : lines) {
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() != 3 && fields.size() != 4) {
      if (!IsBlank(line)) Log::Error("Found malformed crc row config:'" + line + "'");
      continue;
    }
    std::string error;
    auto version = ParseInt32(fields[2], &error);
    if (!version) {
      Log::Error("Found malformed crc row config:'" + line + "'\n" + error);
      continue;
    }
    // Keys and file names become folders and URLs: neither may leave its folder.
    if (!engine::SafePath::IsSafeRelative(fields[0]) ||
        !engine::SafePath::IsSafeRelative(fields[1])) {
      Log::Error("Found malformed crc row config:'" + line +
                 "'\nRefused a key or file name that leaves its folder.");
      continue;
    }
    // Every file of the cache is named by its key's folder: a key must not name one of the
    // cache's own files, nor a folder that another package's unpacking or files would
    // overwrite (see NestingAllowed).
    if (std::string conflict = KeyConflict(fields[0], fields[1]); !conflict.empty()) {
      Log::Error("Found malformed crc row config:'" + line + "'\nRefused the key: " + conflict +
                 ".");
      continue;
    }
    try {
      // Built before the table is touched, so a file name that makes the constructor throw leaves
      // any earlier row of the key in place.
      AssetBundleRef ref(baseUrl_ + fields[1], fields[1], *version, 0);
      assetBundles.insert_or_assign(fields[0], std::move(ref));
      ++accepted;
    } catch (const std::exception& e) {
      Log::Error("Found malformed crc row config:'" + line + "'\n" + e.what());
    }
  }
  return accepted;
}

std::optional<std::string> BundlesManager::GetAssetBundleCachedPath(const std::string& key) {
  auto it = assetBundles.find(key);
  if (it == assetBundles.end()) {
    Log::Error("Requested a not registered bundle: " + key);
    return std::nullopt;
  }
  // Relative to the file-system base folder, not to BundlesFolder: the key "Gift01" with a .zip
  // file gives "Bundles/Gift01/bundle.zip". Nothing here checks that the file exists.
  return "Bundles/" + key + "/bundle" + it->second.extension;
}

int BundlesManager::GetAssetBundleVersion(const std::string& key) {
  auto it = assetBundles.find(key);
  if (it == assetBundles.end()) {
    Log::Error("Requested a version for a not registered bundle: " + key);
    // The same value as for a row whose version is 0; only the log line tells them apart.
    return 0;
  }
  return it->second.version;
}

// Judges by info.txt alone and does not look at the package's content. With version 5 cached, a
// row at version 4 or 6 is a miss unless ignoreVersion is set.
bool BundlesManager::IsCached(const std::string& key, const AssetBundleRef& ref, bool ignoreVersion,
                              bool logHit) {
  auto folder = PackageFolder(key);
  if (!folder) return false;
  std::string path = *folder + "/info.txt";
  if (!engine::Files::FileExists(path)) return false;
  VerboseLog("\tFound cached info.");
  std::string text = engine::Files::ReadText(path).value_or("");
  VerboseLog("\tCached info content: " + text);
  if (text.empty()) return false;
  std::string error;
  // Stays -1 when the text is not a valid number, which matches no version of 0 or more; with
  // ignoreVersion it still counts as a hit.
  int64_t cached = -1;
  if (auto v = ParseInt32(text, &error))
    cached = *v;
  else
    Log::Exception(error);
  if (cached == ref.version || ignoreVersion) {
    if (logHit) VerboseLog("\tCache hit!! No need to download from web");
    return true;
  }
  if (cached > ref.version)
    Log::Warning("Bundle: " + key + " cached version is greater than expected one");
  return false;
}

engine::Routine BundlesManager::Initialize() {
  BundlesManager& m = Instance();
  // A call made during or after the first one waits a frame and returns, so its return does not
  // mean that the catalogue is loaded.
  if (m.isInitializing || m.isInitialized_) {
    co_await engine::NextFrame();
    co_return;
  }
  // What an interrupted unpacking or write left behind is never part of a package.
  RemoveLeftovers();
  m.VerboseLog("Downloading bundles info at " + m.baseUrl_ + "BundlesVersions.txt");
  // There is no suspension point between the test of this flag and this line, so another routine
  // on the same thread cannot start a second download.
  m.isInitializing = true;
  std::string url = m.baseUrl_ + "BundlesVersions.txt?rnd=" + RandomQueryValue();
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->SetDeadline(Limits().catalogueDeadlineSeconds);
  // Set only while the request is in flight; the local pointer keeps the request alive for reading
  // its error and text afterwards.
  m.currentVersionWWW = request;
  co_await request;
  m.currentVersionWWW = nullptr;

  bool useStoredCopy = false;
  if (!request->error().empty() || request->text().empty()) {
    Log::Error("Error while downloading version: " + request->error());
    useStoredCopy = true;
  } else {
    std::string text = request->text();
    // An answer without a single valid row (an error page sent with status 200) must not
    // replace the stored copy; the stored copy serves this run instead.
    bool anyRow = m.AddCatalogueRows(text) > 0;
    // With no row accepted, the table is as it was before, so the stored copy is not mixed with
    // parts of a bad answer.
    if (!anyRow) {
      Log::Error("Error while parsing config. Downloaded value: " + text +
                 "\nThe answer holds no valid catalogue row.");
      useStoredCopy = true;
    } else {
      // The text is stored as received, malformed rows included; they are refused again when the
      // copy is read.
      engine::Files::WriteText(CatalogueCopyPath(), text);
      m.VerboseLog("Downloaded version content from " + url);
    }
  }
  if (useStoredCopy) {
    std::string stored;
    if (engine::Files::FileExists(CatalogueCopyPath()))
      stored = engine::Files::ReadText(CatalogueCopyPath()).value_or("");
    if (!stored.empty()) {
      m.VerboseLog("Using cached config: " + stored);
      m.PopulateCrcCache(stored);
    } else {
      m.VerboseLog("No cached confing found at: ");
    }
  }
  // Set even if neither source gave a row: the run goes on, and lookups of unregistered keys log
  // an error.
  m.isInitialized_ = true;
  m.isInitializing = false;
}
