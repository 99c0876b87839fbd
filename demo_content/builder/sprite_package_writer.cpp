/*
 * Renders the strips of a PackageRecipe and packs them in one of two forms. The stream form joins
 * one PNG per frame into a single blob, with an index of offsets and sizes, as loose files or as a
 * zip. The atlas form packs all frames onto shared texture pages. Both take their frames from
 * RenderStrip and describe them in a database XML, and both can damage their output on purpose, as
 * recipe.broken asks.
 */
#include "demo_content/builder/sprite_package_writer.h"

#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "demo_content/builder/zip_writer.h"
#include "engine/core/log.h"
#include "toolkit/sprite_editor_data/sprite_database.h"
#include "toolkit/sprite_editor_data/texture_packer.h"

namespace demo_content {
namespace {

namespace Export = SpriteStripEditor::Data::Export;

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Copies the strip's own settings only; the callers add one Rectangle per frame.
Export::SpriteStrip ExportStrip(const StripRecipe& strip) {
  Export::SpriteStrip s;
  s.Name = strip.name;
  s.FrameTime = strip.frameTime;
  s.PivotX = strip.pivotX;
  s.PivotY = strip.pivotY;
  s.CenterOrigin = strip.centerOrigin;
  return s;
}

std::string DatabaseXml(const Export::SpriteDatabase& database, BrokenKind broken) {
  std::ostringstream out;
  database.WriteXml(out, "utf-8");
  if (broken != BrokenKind::DatabaseMissingAttributes) return out.str();
  // The last strip's first frame loses its size: the strips before it still load.
  pugi::xml_document doc;
  // pugixml drops the XML declaration by default; parse_declaration keeps it, so the re-saved text
  // differs from the good one in the missing attributes and not in its header.
  doc.load_string(out.str().c_str(), pugi::parse_default | pugi::parse_declaration);
  pugi::xpath_node_set strips = doc.select_nodes("//SpriteStrip");
  if (!strips.empty()) {
    // If the last strip has no Rectangle, this is a null node and removing attributes from it does
    // nothing.
    pugi::xml_node rect = strips[strips.size() - 1].node().select_node(".//Rectangle").node();
    rect.remove_attribute("width");
    rect.remove_attribute("height");
  }
  std::ostringstream brokenOut;
  doc.save(brokenOut, "  ", pugi::format_default, pugi::encoding_utf8);
  return brokenOut.str();
}

// Cuts a picture off halfway: the decoder must refuse it.
void Truncate(std::vector<uint8_t>& png) {
  png.resize(png.size() / 2);
}

}  // namespace

// The first filled list decides: region cards, then per-frame shapes, then captions, and only then
// the plain frame count. strip.frames is not read in the first three cases, so callers go by the
// size of the result.
std::vector<engine::Image> SpritePackageWriter::RenderStrip(const StripRecipe& strip) {
  std::vector<engine::Image> frames;
  if (!strip.regionCards.empty()) {
    for (size_t i = 0; i < strip.regionCards.size(); ++i) {
      // Labels count from 1 with two digits: index 8 gives "09", index 9 gives "10".
      std::string label = (i < 9 ? "0" : "") + std::to_string(i + 1);
      frames.push_back(PlaceholderArt::RenderRegionCard(strip.shape, strip.regionCards[i], label));
    }
    return frames;
  }
  // Captions may be fewer than shapes; the shapes left over are drawn with RenderShape.
  if (!strip.frameShapes.empty()) {
    for (size_t i = 0; i < strip.frameShapes.size(); ++i)
      frames.push_back(
          i < strip.frameCaptions.size()
              ? PlaceholderArt::RenderCaptioned(strip.frameShapes[i], strip.frameCaptions[i], false)
              : PlaceholderArt::RenderShape(strip.frameShapes[i]));
    return frames;
  }
  // Strips with animations from a scene layout come through here. A missing entry in emptyFrames
  // means the frame is drawn.
  if (!strip.frameCaptions.empty()) {
    for (size_t i = 0; i < strip.frameCaptions.size(); ++i)
      frames.push_back(
          PlaceholderArt::RenderCaptioned(strip.shape, strip.frameCaptions[i],
                                          i < strip.emptyFrames.size() && strip.emptyFrames[i]));
    return frames;
  }
  // A count of 0 or less still yields one picture, and a single picture carries no frame number.
  if (strip.frames <= 1) {
    frames.push_back(PlaceholderArt::RenderShape(strip.shape));
    return frames;
  }
  for (int i = 0; i < strip.frames; ++i)
    frames.push_back(PlaceholderArt::RenderFrame(strip.shape, i, strip.frames));
  return frames;
}

// `frame` counts from 0 and the file number from 1: frame 0 of "hall_door" is
// "hall_door/hall_door_01.png". Two digits are a minimum, so frame 99 ends in "_100.png".
std::string SpritePackageWriter::FrameAssetName(const StripRecipe& strip, int frame) {
  char number[32];
  std::snprintf(number, sizeof number, "_%02d.png", frame + 1);
  return strip.name + "/" + strip.name + number;
}

std::optional<std::vector<PackageFile>> SpritePackageWriter::SpriteStreamFolder(
    const PackageRecipe& recipe) {
  Export::SpriteDatabase database;
  std::vector<uint8_t> blob;
  pugi::xml_document index;
  pugi::xml_node declaration = index.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node rows = index.append_child("ArrayOfSpriteBundleInfo");
  // Stays null while no frame has been written; the metadata damage below tests for that.
  pugi::xml_node lastRow;
  for (size_t s = 0; s < recipe.strips.size(); ++s) {
    const StripRecipe& strip = recipe.strips[s];
    Export::SpriteStrip exported = ExportStrip(strip);
    std::vector<engine::Image> frames = RenderStrip(strip);
    for (size_t f = 0; f < frames.size(); ++f) {
      std::vector<uint8_t> png = engine::EncodePng(frames[f]);
      if (png.empty()) {
        engine::Log::Error("Package " + recipe.key + ": cannot encode frame " +
                           std::to_string(f + 1) + " of strip " + strip.name);
        return std::nullopt;
      }
      const bool lastFrame = s + 1 == recipe.strips.size() && f + 1 == frames.size();
      // Cut before the index row is written, so offset and size still match the blob and only the
      // picture itself is bad. Just the very last frame is hit, which leaves the ones before it
      // decodable.
      if (lastFrame && recipe.broken == BrokenKind::TruncatedPng) Truncate(png);
      const std::string assetName = FrameAssetName(strip, static_cast<int>(f));
      lastRow = rows.append_child("SpriteBundleInfo");
      // The offset is the blob's size before this frame is added. Frames of 300 and 500 bytes get
      // startPos 0 and 300, and the blob ends at 800.
      lastRow.append_attribute("startPos") = static_cast<long long>(blob.size());
      lastRow.append_attribute("size") = static_cast<long long>(png.size());
      lastRow.append_attribute("folder") = strip.name.c_str();
      // Drops the strip name and the slash, since the folder has its own attribute.
      lastRow.append_attribute("fileName") = assetName.substr(strip.name.size() + 1).c_str();
      blob.insert(blob.end(), png.begin(), png.end());

      Export::Rectangle rect;
      // Each frame has its own untrimmed picture, so the trimmed size equals the full one and no
      // texture handle is set.
      rect.Width = rect.WTrim = frames[f].width();
      rect.Height = rect.HTrim = frames[f].height();
      rect.SpriteaAssetName = assetName;
      exported.Rectangles.push_back(std::move(rect));
    }
    database.Strips.push_back(std::move(exported));
  }
  // The last row ends exactly at the end of the blob, so 100 more bytes reach past it: start 300
  // and size 600 against a blob of 800. This has to wait until all rows are written.
  if (recipe.broken == BrokenKind::MetadataPastEnd && lastRow)
    lastRow.attribute("size") = lastRow.attribute("size").as_llong() + 100;
  std::ostringstream indexText;
  index.save(indexText, "  ", pugi::format_default, pugi::encoding_utf8);

  std::vector<PackageFile> files;
  files.push_back({"database.xml", Bytes(DatabaseXml(database, recipe.broken))});
  files.push_back({"data.dat", std::move(blob)});
  files.push_back({"metadata.xml", Bytes(indexText.str())});
  return files;
}

std::optional<std::vector<uint8_t>> SpritePackageWriter::SpriteStreamZip(
    const PackageRecipe& recipe) {
  auto files = SpriteStreamFolder(recipe);
  if (!files) return std::nullopt;
  ZipWriter zip;
  for (PackageFile& file : *files) {
    // The index goes into the zip twice, under both paths. This copy must come before the next
    // line, which moves the bytes away.
    if (file.path == "metadata.xml") zip.Add("content/metadata.xml", file.bytes);
    zip.Add(file.path, std::move(file.bytes));
  }
  return zip.Finish();
}

std::optional<std::vector<PackageFile>> SpritePackageWriter::SpriteAtlasFiles(
    const PackageRecipe& recipe) {
  std::vector<Export::SpriteToPackInfo> sprites;
  // Kept because the images are moved into `sprites`, and the second loop needs to know how many
  // frames each strip had.
  std::vector<size_t> frameCounts;
  for (const StripRecipe& strip : recipe.strips) {
    std::vector<engine::Image> frames = RenderStrip(strip);
    frameCounts.push_back(frames.size());
    // "#" and the frame index form the key by which the frame is found again after packing, so
    // strip names must differ within a recipe.
    for (size_t f = 0; f < frames.size(); ++f)
      sprites.push_back({strip.name + "#" + std::to_string(f), std::move(frames[f]), 1.0f});
  }
  auto packed = Export::TexturePacker::CreateTexture(std::move(sprites), kAtlasPageSize);
  if (!packed) {
    engine::Log::Error("Package " + recipe.key + ": the frames do not fit on atlas pages");
    return std::nullopt;
  }
  // The lookup frees the code from the packer's output order. The pointers lead into `packed`,
  // whose sprite list must not change while they are in use.
  std::map<std::string, const Export::PackedSpriteInfo*> byName;
  for (const Export::PackedSpriteInfo& info : packed->PackedSprites)
    byName[info.SpriteName] = &info;

  Export::SpriteDatabase database;
  for (size_t page = 0; page < packed->CreatedTextures.size(); ++page) {
    // This name ties three places together: the texture entry, each rectangle's TextureHandle and
    // the PNG file written below.
    const std::string name = "textureImage" + std::to_string(page);
    database.Textures.push_back({name, name + ".png"});
  }
  for (size_t s = 0; s < recipe.strips.size(); ++s) {
    const StripRecipe& strip = recipe.strips[s];
    Export::SpriteStrip exported = ExportStrip(strip);
    for (size_t f = 0; f < frameCounts[s]; ++f) {
      // at() throws std::out_of_range if the packer returned no entry for a frame.
      const Export::PackedSpriteInfo& info = *byName.at(strip.name + "#" + std::to_string(f));
      Export::Rectangle rect;
      rect.TextureHandle = "textureImage" + std::to_string(info.TextureIndex);
      rect.X = info.X;
      rect.Y = info.Y;
      rect.Width = info.Width;
      rect.Height = info.Height;
      rect.XTrim = info.TrimX;
      rect.YTrim = info.TrimY;
      rect.WTrim = info.TrimWidth;
      rect.HTrim = info.TrimHeight;
      exported.Rectangles.push_back(std::move(rect));
    }
    database.Strips.push_back(std::move(exported));
  }

  std::vector<PackageFile> files;
  files.push_back({"database.xml", Bytes(DatabaseXml(database, recipe.broken))});
  for (size_t page = 0; page < packed->CreatedTextures.size(); ++page) {
    std::vector<uint8_t> png = engine::EncodePng(packed->CreatedTextures[page]);
    if (png.empty()) return std::nullopt;
    // Only the first page is cut. BrokenKind::MetadataPastEnd changes nothing in this form, which
    // has no offset index.
    if (page == 0 && recipe.broken == BrokenKind::TruncatedPng) Truncate(png);
    files.push_back({"textureImage" + std::to_string(page) + ".png", std::move(png)});
  }
  return files;
}

}  // namespace demo_content
