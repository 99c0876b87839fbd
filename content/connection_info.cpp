/*
 * Keeps one process-wide content URL and picks the server address from several sources. The URL
 * stored at start is read back by GetConnectionUrl, either ahead of a scene's record or as the
 * last resort, depending on its flag. Addresses get their closing slash here, so callers can
 * append a file name directly.
 */
#include "content/connection_info.h"

#include "engine/storage/prefs.h"
#include "frame/plugin/connection.h"

namespace {

struct ContentUrlSetting {
  std::string url;
  bool given = false;
};

ContentUrlSetting& Setting() {
  static ContentUrlSetting setting;
  return setting;
}

std::string WithSlash(std::string url) {
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

}  // namespace

void ConnectionInfo::SetContentUrl(std::string url, bool given) {
  Setting() = {WithSlash(std::move(url)), given};
}

const std::string& ConnectionInfo::ContentUrl() {
  return Setting().url;
}

bool ConnectionInfo::IsContentUrl(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "file://"})
    if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme))
      return true;
  return false;
}

std::string ConnectionInfo::GetConnectionUrl(const ConnectionInfo* info) {
  if (auto address = Tollivar::Connection::ServerAddress(); address && !address->empty())
    return WithSlash(*address);
  if (std::string stored = engine::Prefs::GetString("ServerAddress"); !stored.empty())
    return WithSlash(stored);
  const ContentUrlSetting& setting = Setting();
  if (setting.given && !setting.url.empty()) return setting.url;
  if (info && !info->serverUrl.empty()) return WithSlash(info->serverUrl);
  return setting.url;
}
