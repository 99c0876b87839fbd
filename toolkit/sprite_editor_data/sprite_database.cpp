/*
 * Builds a pugixml tree from a SpriteDatabase's texture handles and strips, then saves it to a
 * stream. WriteXml makes the declaration and the root, and the Append helpers hang nodes and
 * attributes below the parent they are given. An xml_node is a light handle, so passing it by
 * value still changes the one document that WriteXml owns. Elements and attributes come out in the
 * order they are appended.
 */
#include "toolkit/sprite_editor_data/sprite_database.h"

#include <pugixml.hpp>
#include <string>

#include "toolkit/sprite_editor_data/string_writer_with_encoding.h"

namespace SpriteStripEditor::Data::Export {

namespace {

// None leaves the attribute out, while a present but empty string is still written as an attribute
// with an empty value.
void AppendOptional(pugi::xml_node element, const char* name,
                    const std::optional<std::string>& value) {
  if (value) element.append_attribute(name).set_value(value->c_str());
}

void AppendInt(pugi::xml_node element, const char* name, int value) {
  // pugixml copies the text, so the temporary string may die at the end of the statement.
  element.append_attribute(name).set_value(std::to_string(value).c_str());
}

void AppendRectangle(pugi::xml_node parent, const Rectangle& rectangle) {
  pugi::xml_node element = parent.append_child("Rectangle");
  AppendOptional(element, "textureHandle", rectangle.TextureHandle);
  AppendInt(element, "x", rectangle.X);
  AppendInt(element, "y", rectangle.Y);
  AppendInt(element, "width", rectangle.Width);
  AppendInt(element, "height", rectangle.Height);
  AppendInt(element, "trimX", rectangle.XTrim);
  AppendInt(element, "trimY", rectangle.YTrim);
  AppendInt(element, "trimWidth", rectangle.WTrim);
  AppendInt(element, "trimHeight", rectangle.HTrim);
  AppendOptional(element, "spriteAssetName", rectangle.SpriteaAssetName);
}

void AppendStrip(pugi::xml_node parent, const SpriteStrip& strip) {
  pugi::xml_node element = parent.append_child("SpriteStrip");
  AppendOptional(element, "name", strip.Name);
  AppendInt(element, "frameTime", strip.FrameTime);
  AppendInt(element, "pivotX", strip.PivotX);
  AppendInt(element, "pivotY", strip.PivotY);
  element.append_attribute("centerOrigin").set_value(strip.CenterOrigin ? "true" : "false");
  // Added before the loop, so a strip without frames still gets an empty Rectangles element.
  pugi::xml_node rectangles = element.append_child("Rectangles");
  for (const Rectangle& rectangle : strip.Rectangles) AppendRectangle(rectangles, rectangle);
}

}  // namespace

void SpriteDatabase::WriteXml(StringWriterWithEncoding& writer) const {
  // The temporary string behind the string_view lives until this call returns.
  WriteXml(writer, writer.Encoding());
}

void SpriteDatabase::WriteXml(std::ostream& out, std::string_view encoding) const {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  // A string_view need not end in a null character, which set_value expects, hence the
  // std::string.
  declaration.append_attribute("encoding").set_value(std::string(encoding).c_str());

  pugi::xml_node root = document.append_child("SpriteDatabase");
  root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
  root.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");
  pugi::xml_node textures = root.append_child("Textures");
  for (const TextureHandle& texture : Textures) {
    pugi::xml_node element = textures.append_child("TextureHandle");
    AppendOptional(element, "name", texture.Name);
    AppendOptional(element, "value", texture.Value);
  }
  pugi::xml_node strips = root.append_child("Strips");
  for (const SpriteStrip& strip : Strips) AppendStrip(strips, strip);

  document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
}

}  // namespace SpriteStripEditor::Data::Export
