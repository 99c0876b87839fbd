// Makes textures and sprites loadable: Resources::Load<Texture>("A/Name") and
// Resources::Load<Sprite>("A/Name") read "A/Name.png", ".jpg" or ".jpeg" from the packed
// resources; packages list them with manifest types "Texture" and "Sprite" (PNG or JPEG
// bytes). Scene fields of type std::shared_ptr<Texture> / std::shared_ptr<Sprite> read
// {"asset": "name"} through the same loaders. Call RegisterTextureLoaders once at start.
//
// A sprite asset is its image used whole: rect = the full texture, pivot at the centre,
// kSpriteAssetPixelsPerUnit pixels per world unit (one texture pixel is one world unit,
// the size of a pixel of the reference view). Part of an atlas is made in code with
// Sprite::Create. Data that cannot be decoded logs an error and loads nothing.
#pragma once

namespace engine {

inline constexpr float kSpriteAssetPixelsPerUnit = 1.0f;

void RegisterTextureLoaders();

}  // namespace engine
