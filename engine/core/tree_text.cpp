#include "engine/core/tree_text.h"

namespace engine {
namespace {

using nlohmann::json;

const std::string& TooDeep() {
  static const std::string text =
      "nesting deeper than " + std::to_string(kMaxTreeDepth) + " levels";
  return text;
}

// Thrown from the parser's callback to stop at the first level too deep.
struct NestingTooDeep {};

}  // namespace

std::optional<json> ParseJson(std::string_view text, std::string& error) {
  // The callback's depth counts the containers around the one starting: 0 for the top.
  auto limit = [](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxTreeDepth)
      throw NestingTooDeep{};
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), limit);
  } catch (const NestingTooDeep&) {
    error = TooDeep();
  } catch (const json::exception& e) {
    // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
    error = e.what();
    if (size_t at = error.find("parse error "); at != std::string::npos)
      error = "syntax error " + error.substr(at + 12);
    else if (size_t end = error.find("] ");
             error.starts_with("[json.exception.") && end != std::string::npos)
      error = error.substr(end + 2);
  }
  return std::nullopt;
}

bool ParseXml(pugi::xml_document& document, std::string_view text, std::string& error,
              unsigned options, pugi::xml_encoding encoding) {
  // pugixml parses and frees without recursion; the readers above it do not.
  pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), options, encoding);
  if (!parsed) {
    error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    return false;
  }
  struct DepthCheck : pugi::xml_tree_walker {
    bool tooDeep = false;
    // depth() is 0 for the root element.
    bool for_each(pugi::xml_node& node) override {
      if (node.type() != pugi::node_element || depth() < kMaxTreeDepth) return true;
      tooDeep = true;
      return false;
    }
  } check;
  document.traverse(check);
  if (check.tooDeep) {
    document.reset();
    error = TooDeep();
    return false;
  }
  return true;
}

}  // namespace engine
