/*
 * Finds room for a rectangle by splitting a free leaf until one part matches the requested size
 * exactly.
 */
#include "toolkit/sprite_editor_data/texture_rect_tree_node.h"

namespace SpriteStripEditor::Data::Export {

namespace {

constexpr int kGap = 2;

}  // namespace

TextureRectTreeNode* TextureRectTreeNode::Insert(int width, int height) {
  if (child1 != nullptr) {
    if (TextureRectTreeNode* node = child1->Insert(width, height)) return node;
    return child2->Insert(width, height);
  }
  if (isOccupied || rc.Width < width || rc.Height < height) return nullptr;
  if (rc.Width == width && rc.Height == height) {
    isOccupied = true;
    return this;
  }
  const int dw = rc.Width - width;
  const int dh = rc.Height - height;
  // Splits along the axis with more room left. Placing 30 x 20 in 100 x 100 first cuts a 100 x 20
  // strip above 78 free rows, then a 30 x 20 leaf beside 68 free columns.
  if (dw > dh) {
    child1 = std::make_unique<TextureRectTreeNode>(IntRect{rc.X, rc.Y, width, rc.Height});
    // A leftover below kGap makes this size negative, and such a leaf has room for nothing.
    child2 = std::make_unique<TextureRectTreeNode>(
        IntRect{rc.X + width + kGap, rc.Y, dw - kGap, rc.Height});
  } else {
    child1 = std::make_unique<TextureRectTreeNode>(IntRect{rc.X, rc.Y, rc.Width, height});
    child2 = std::make_unique<TextureRectTreeNode>(
        IntRect{rc.X, rc.Y + height + kGap, rc.Width, dh - kGap});
  }
  return child1->Insert(width, height);
}

}  // namespace SpriteStripEditor::Data::Export
