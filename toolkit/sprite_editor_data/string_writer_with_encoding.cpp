/*
 * Gives std::ostream a stream buffer that appends straight to a std::string, either the writer's
 * own or a caller's builder. The other constructors delegate, directly or in steps, to the default
 * one, which wires up the buffer. The encoding is only a label for callers to read; no text is
 * converted.
 */
#include "toolkit/sprite_editor_data/string_writer_with_encoding.h"

namespace SpriteStripEditor {

// The base is constructed before buffer_ exists, so it starts with a null buffer; rdbuf then
// attaches the real one and clears the error state the null one caused.
StringWriterWithEncoding::StringWriterWithEncoding()
    : std::ostream(nullptr), target_(&own_), buffer_(target_) {
  rdbuf(&buffer_);
}

StringWriterWithEncoding::StringWriterWithEncoding(std::string_view encoding)
    : StringWriterWithEncoding() {
  encoding_ = std::string(encoding);
}

StringWriterWithEncoding::StringWriterWithEncoding(const std::locale& formatProvider)
    : StringWriterWithEncoding() {
  imbue(formatProvider);
}

StringWriterWithEncoding::StringWriterWithEncoding(const std::locale& formatProvider,
                                                   std::string_view encoding)
    : StringWriterWithEncoding(encoding) {
  imbue(formatProvider);
}

StringWriterWithEncoding::StringWriterWithEncoding(std::string* builder)
    : StringWriterWithEncoding() {
  // buffer_ refers to the pointer target_ itself, so changing it here redirects later writes; null
  // keeps own_.
  if (builder != nullptr) target_ = builder;
}

StringWriterWithEncoding::StringWriterWithEncoding(std::string* builder, std::string_view encoding)
    : StringWriterWithEncoding(builder) {
  encoding_ = std::string(encoding);
}

StringWriterWithEncoding::StringWriterWithEncoding(std::string* builder,
                                                   const std::locale& formatProvider)
    : StringWriterWithEncoding(builder) {
  imbue(formatProvider);
}

StringWriterWithEncoding::StringWriterWithEncoding(std::string* builder,
                                                   const std::locale& formatProvider,
                                                   std::string_view encoding)
    : StringWriterWithEncoding(builder, encoding) {
  imbue(formatProvider);
}

std::string StringWriterWithEncoding::Encoding() const {
  return encoding_.value_or("utf-8");
}

// No put area is set up, so single characters arrive here one by one and str() is current without
// a flush. An end-of-file argument appends nothing and still reports success.
StringWriterWithEncoding::Buffer::int_type StringWriterWithEncoding::Buffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    target_->push_back(traits_type::to_char_type(c));
  }
  return traits_type::not_eof(c);
}

std::streamsize StringWriterWithEncoding::Buffer::xsputn(const char* s, std::streamsize n) {
  target_->append(s, static_cast<size_t>(n));
  return n;
}

}  // namespace SpriteStripEditor
