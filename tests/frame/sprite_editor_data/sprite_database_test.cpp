/*
 * Checks the XML that SpriteDatabase writes, as one complete document and through a few details of
 * escaping. WriteXml takes either a stream with an encoding name or a StringWriterWithEncoding,
 * whose own encoding then appears in the XML declaration. The last test covers that writer: its
 * default encoding and its appending to a string owned by the caller.
 */
#include "toolkit/sprite_editor_data/sprite_database.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "toolkit/sprite_editor_data/string_writer_with_encoding.h"

namespace {

using SpriteStripEditor::StringWriterWithEncoding;
using namespace SpriteStripEditor::Data::Export;

TEST(SpriteDatabaseTest, WritesTheConfigurationDocument) {
  SpriteDatabase database;
  database.Textures.push_back({"textureImage0", "atlas_0.png"});
  // Without a value the attribute is left out, not written as an empty one.
  database.Textures.push_back({"textureImage1", std::nullopt});
  SpriteStrip strip;
  strip.Name = "Walk";
  strip.FrameTime = 83;
  strip.PivotX = -4;
  strip.PivotY = 12;
  strip.CenterOrigin = true;
  // Set on purpose although the expected document has no attribute for it: the override is not
  // exported.
  strip.ScaleOverride = 0.5f;
  Rectangle first;
  first.TextureHandle = "textureImage0";
  // Eight different numbers, so that two swapped attributes would show. The names differ between
  // field and file: XTrim becomes trimX, WTrim becomes trimWidth.
  first.X = 1;
  first.Y = 2;
  first.Width = 3;
  first.Height = 4;
  first.XTrim = 5;
  first.YTrim = 6;
  first.WTrim = 7;
  first.HTrim = 8;
  first.SpriteaAssetName = "walk_01";
  strip.Rectangles.push_back(first);
  // Without texture handle and sprite asset name: those attributes are left out.
  strip.Rectangles.push_back(Rectangle{});
  database.Strips.push_back(strip);
  // A strip with defaults has no name attribute, and its empty list still appears as <Rectangles
  // />.
  SpriteStrip unnamed;
  database.Strips.push_back(unnamed);

  StringWriterWithEncoding writer("utf-8");
  database.WriteXml(writer);
  // Compares the whole text, which also fixes attribute order, the indent of two spaces and the
  // final line break.
  EXPECT_EQ(writer.str(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<SpriteDatabase xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <Textures>\n"
            "    <TextureHandle name=\"textureImage0\" value=\"atlas_0.png\" />\n"
            "    <TextureHandle name=\"textureImage1\" />\n"
            "  </Textures>\n"
            "  <Strips>\n"
            "    <SpriteStrip name=\"Walk\" frameTime=\"83\" pivotX=\"-4\" pivotY=\"12\" "
            "centerOrigin=\"true\">\n"
            "      <Rectangles>\n"
            "        <Rectangle textureHandle=\"textureImage0\" x=\"1\" y=\"2\" width=\"3\" "
            "height=\"4\" trimX=\"5\" trimY=\"6\" trimWidth=\"7\" trimHeight=\"8\" "
            "spriteAssetName=\"walk_01\" />\n"
            "        <Rectangle x=\"0\" y=\"0\" width=\"0\" height=\"0\" trimX=\"0\" "
            "trimY=\"0\" trimWidth=\"0\" trimHeight=\"0\" />\n"
            "      </Rectangles>\n"
            "    </SpriteStrip>\n"
            "    <SpriteStrip frameTime=\"0\" pivotX=\"0\" pivotY=\"0\" centerOrigin=\"false\">\n"
            "      <Rectangles />\n"
            "    </SpriteStrip>\n"
            "  </Strips>\n"
            "</SpriteDatabase>\n");
}

TEST(SpriteDatabaseTest, TextIsEscapedAndTheDeclarationNamesTheWritersEncoding) {
  SpriteDatabase database;
  // In an attribute the quote, < and & are escaped, while > is written as it is.
  database.Textures.push_back({"a\"<&>", std::nullopt});
  std::ostringstream out;
  database.WriteXml(out, "utf-16");
  const std::string xml = out.str();
  // rfind with position 0 tests for a prefix. The encoding name changes only the declaration; the
  // rest is still found as plain char text.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n", 0), 0u);
  EXPECT_NE(xml.find("name=\"a&quot;&lt;&amp;>\""), std::string::npos);
  EXPECT_NE(xml.find("<Strips />"), std::string::npos);
}

TEST(StringWriterWithEncodingTest, EncodingAndTarget) {
  EXPECT_EQ(StringWriterWithEncoding().Encoding(), "utf-8");
  EXPECT_EQ(StringWriterWithEncoding("us-ascii").Encoding(), "us-ascii");
  EXPECT_EQ(StringWriterWithEncoding(std::locale::classic(), "utf-16").Encoding(), "utf-16");

  // The writer appends to the text already there and must not replace it.
  std::string builder = "head:";
  {
    StringWriterWithEncoding writer(&builder, std::locale::classic(), "iso-8859-1");
    writer << "tail " << 42;
    EXPECT_EQ(writer.str(), "head:tail 42");
    EXPECT_EQ(writer.Encoding(), "iso-8859-1");
  }
  EXPECT_EQ(builder, "head:tail 42");

  StringWriterWithEncoding writer(&builder);
  SpriteDatabase().WriteXml(writer);
  // Read while the writer still exists, so its output has to reach the string without waiting for
  // the destructor. The writer was given no encoding and declares utf-8.
  EXPECT_NE(builder.find("head:tail 42<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
            std::string::npos);
}

}  // namespace
