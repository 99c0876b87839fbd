// ConnectionInfo: the configured base URL of the content server, a record of a data asset
// that the download scene, the gallery and the scene package loader reference.
//
// The app's content URL (zibbo --content-url, else the demo content folder beside the app)
// is kept here too; GetConnectionUrl picks the base URL a screen uses.
#pragma once

#include <string>

#include "engine/core/component.h"

class ConnectionInfo : public engine::Component {
 public:
  std::string serverUrl;

  // The URL the app was started with. `given`: named on the command line, so it goes before
  // a scene's record; otherwise it only stands in for an empty record.
  static void SetContentUrl(std::string url, bool given);
  static const std::string& ContentUrl();
  // The base URL of the content server, in this order: the native layer's override, the
  // stored setting "ServerAddress", a content URL given on the command line, the record's
  // serverUrl (`info` may be null), the default content URL. Ends with '/' unless empty.
  static std::string GetConnectionUrl(const ConnectionInfo* info);
  // http://, https:// and file:// URLs; false for anything else.
  static bool IsContentUrl(const std::string& url);
};
