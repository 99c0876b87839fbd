// Parsing of JSON and XML text that comes from files or packages. Every reader of such a
// tree walks it recursively, so the nesting is limited here, once for all of them: parse
// outside text only through these functions.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace engine {

// The deepest nesting accepted: objects and arrays in JSON, elements in XML (the root
// element is level 1).
constexpr int kMaxTreeDepth = 256;

// The JSON value of `text`, or none with the reason in `error`: "syntax error at line L,
// column C: ...", another parse error, or "nesting deeper than 256 levels". Callers log
// it with the file's name.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// Parses `text` into `document` with pugixml's options and encoding. False with the reason
// in `error` ("<what> at offset N", or "nesting deeper than 256 levels"); the document is
// then empty.
bool ParseXml(pugi::xml_document& document, std::string_view text, std::string& error,
              unsigned options = pugi::parse_default,
              pugi::xml_encoding encoding = pugi::encoding_auto);

}  // namespace engine
