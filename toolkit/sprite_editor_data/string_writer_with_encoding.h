// An in-memory text writer that names a chosen text encoding, so that an XML document
// written into it declares that encoding rather than the writer's own.
#pragma once

#include <locale>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace SpriteStripEditor {

class StringWriterWithEncoding : public std::ostream {
 public:
  StringWriterWithEncoding();
  explicit StringWriterWithEncoding(std::string_view encoding);
  explicit StringWriterWithEncoding(const std::locale& formatProvider);
  StringWriterWithEncoding(const std::locale& formatProvider, std::string_view encoding);
  // Appends to `builder`, which must outlive the writer.
  explicit StringWriterWithEncoding(std::string* builder);
  StringWriterWithEncoding(std::string* builder, std::string_view encoding);
  StringWriterWithEncoding(std::string* builder, const std::locale& formatProvider);
  StringWriterWithEncoding(std::string* builder, const std::locale& formatProvider,
                           std::string_view encoding);
  StringWriterWithEncoding(const StringWriterWithEncoding&) = delete;
  StringWriterWithEncoding& operator=(const StringWriterWithEncoding&) = delete;

  // The encoding given at construction, else the writer's own: its text is UTF-8.
  std::string Encoding() const;
  // Everything written so far (including what the builder held before).
  const std::string& str() const { return *target_; }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::string*& target) : target_(target) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

   private:
    std::string*& target_;
  };

  std::string own_;
  std::string* target_;
  Buffer buffer_;
  std::optional<std::string> encoding_;
};

}  // namespace SpriteStripEditor
