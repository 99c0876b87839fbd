// The atlas packer's space allocator: a binary tree that splits a page into the placed
// rectangle and the free space to its right or below, leaving a 2-pixel gap between them.
#pragma once

#include <memory>

namespace SpriteStripEditor::Data::Export {

// Integer pixel rectangle; y counts from the top of the page or image.
struct IntRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  friend bool operator==(const IntRect&, const IntRect&) = default;
};

class TextureRectTreeNode {
 public:
  TextureRectTreeNode() = default;
  explicit TextureRectTreeNode(const IntRect& rectangle) : rc(rectangle) {}

  // Places a width x height rectangle in the first free leaf, depth first, that can hold
  // it. Returns that leaf, now occupied, or none when this subtree has no room. The node
  // stays owned by the tree.
  TextureRectTreeNode* Insert(int width, int height);

  const IntRect& Rectangle() const { return rc; }

  // Either both children or none; inner nodes are never occupied.
  std::unique_ptr<TextureRectTreeNode> child1;
  std::unique_ptr<TextureRectTreeNode> child2;
  IntRect rc;
  bool isOccupied = false;
};

}  // namespace SpriteStripEditor::Data::Export
