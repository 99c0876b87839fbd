#include "parental/email_address.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace parental {
namespace {

// The form's pattern, with its conditionals written as look-aheads and its word and digit
// classes spelled out as the categories they stand for.
constexpr const char* kWord = "\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";

std::string Pattern() {
  const std::string w = kWord;
  return "^(?(?=\")(\".+?\"@)|(([0-9a-zA-Z]((\\.(?!\\.))|[-!#\\$%&'\\*\\+/=\\?\\^`\\{\\}\\|~" + w +
         "])*)(?<=[0-9a-zA-Z])@))(?(?=\\[)(\\[(\\p{Nd}{1,3}\\.){3}\\p{Nd}{1,3}\\])|(([0-9a-zA-Z][-" +
         w + "]*[0-9a-zA-Z]\\.)+[a-zA-Z]{2,6}))$";
}

struct Compiled {
  pcre2_code* code = nullptr;
  ~Compiled() {
    if (code) pcre2_code_free(code);
  }
};

const Compiled& Regex() {
  static const Compiled compiled = [] {
    Compiled c;
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::string pattern = Pattern();
    c.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(),
                           PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    return c;
  }();
  return compiled;
}

}  // namespace

bool IsMailValid(const std::string& address) {
  // Longer texts are no address a mail server takes, and keep the match bounded.
  if (address.empty() || address.size() > 254) return false;
  const Compiled& regex = Regex();
  if (!regex.code) return false;
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(regex.code, nullptr), &pcre2_match_data_free);
  if (!data) return false;
  const int rc = pcre2_match(regex.code, reinterpret_cast<PCRE2_SPTR>(address.c_str()),
                             address.size(), 0, 0, data.get(), nullptr);
  return rc >= 0;
}

}  // namespace parental
