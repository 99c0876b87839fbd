// Mesh: triangle geometry in the object's local space. Per-vertex arrays other than
// `vertices` may be empty (then white colours, zero uvs); when set they hold one entry per
// vertex.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/change_stamp.h"
#include "engine/core/field_codec.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// One per-vertex (or index) array of a mesh: reads like a const std::vector, and every
// call that can write (assignment, assign, insert, resize, a non-const element or
// iterator, Edit) takes a new change stamp first. Warning: the stamp is taken when the
// writing access is made, so a reference or iterator kept from it and written through
// in a later frame goes unnoticed; take a new one instead.
template <class T>
class MeshArray {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;
  using size_type = typename std::vector<T>::size_type;

  MeshArray() = default;
  MeshArray(std::initializer_list<T> values) : values_(values) {}
  MeshArray(std::vector<T> values) : values_(std::move(values)) {}  // NOLINT: reads as one
  // A copy is a different array: it takes its own stamp.
  MeshArray(const MeshArray& other) : values_(other.values_) {}
  MeshArray(MeshArray&& other) noexcept : values_(std::move(other.values_)) { other.Touch(); }
  MeshArray& operator=(const MeshArray& other) {
    Edit() = other.values_;
    return *this;
  }
  MeshArray& operator=(MeshArray&& other) noexcept {
    Edit() = std::move(other.values_);
    other.Touch();
    return *this;
  }
  MeshArray& operator=(std::vector<T> values) {
    Edit() = std::move(values);
    return *this;
  }
  MeshArray& operator=(std::initializer_list<T> values) {
    Edit() = values;
    return *this;
  }

  // Reading.
  operator const std::vector<T>&() const { return values_; }  // NOLINT: reads as a vector
  const std::vector<T>& values() const { return values_; }
  size_type size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  const T& operator[](size_type i) const { return values_[i]; }
  const T* data() const { return values_.data(); }
  const_iterator begin() const { return values_.begin(); }
  const_iterator end() const { return values_.end(); }
  const_iterator cbegin() const { return values_.begin(); }
  const_iterator cend() const { return values_.end(); }
  const T& front() const { return values_.front(); }
  const T& back() const { return values_.back(); }
  friend bool operator==(const MeshArray& a, const MeshArray& b) { return a.values_ == b.values_; }
  friend bool operator==(const MeshArray& a, const std::vector<T>& b) { return a.values_ == b; }

  // Writing: each takes a new stamp.
  std::vector<T>& Edit() {
    Touch();
    return values_;
  }
  T& operator[](size_type i) { return Edit()[i]; }
  T* data() { return Edit().data(); }
  iterator begin() { return Edit().begin(); }
  iterator end() { return Edit().end(); }
  void clear() { Edit().clear(); }
  void reserve(size_type n) { values_.reserve(n); }  // changes no value
  void resize(size_type n) { Edit().resize(n); }
  void resize(size_type n, const T& value) { Edit().resize(n, value); }
  void push_back(const T& value) { Edit().push_back(value); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    return Edit().emplace_back(std::forward<Args>(args)...);
  }
  void assign(std::initializer_list<T> values) { Edit().assign(values); }
  void assign(size_type n, const T& value) { Edit().assign(n, value); }
  template <class It>
  void assign(It first, It last) {
    Edit().assign(first, last);
  }
  iterator insert(const_iterator pos, const T& value) { return Edit().insert(pos, value); }
  iterator insert(const_iterator pos, size_type n, const T& value) {
    return Edit().insert(pos, n, value);
  }
  iterator insert(const_iterator pos, std::initializer_list<T> values) {
    return Edit().insert(pos, values);
  }
  template <class It>
  iterator insert(const_iterator pos, It first, It last) {
    return Edit().insert(pos, first, last);
  }

  std::uint64_t changeStamp() const { return stamp_; }

 private:
  void Touch() { stamp_ = NextChangeStamp(); }

  std::vector<T> values_;
  std::uint64_t stamp_ = NextChangeStamp();
};

class Mesh {
 public:
  std::string name;
  MeshArray<Vector3> vertices;
  MeshArray<Vector3> normals;
  MeshArray<Vector4> tangents;
  MeshArray<Vector2> uv;
  MeshArray<Vector2> uv2;
  MeshArray<Color32> colors;
  // Three indices per triangle, each naming a vertex.
  MeshArray<uint32_t> triangles;

  // Differs from every earlier reading after any change of the arrays above (the name
  // does not count); see NextChangeStamp. A copied mesh has a stamp of its own.
  std::uint64_t GetChangeStamp() const;

  void Clear();
  // The box around the vertices; empty (zero) without vertices.
  Bounds bounds() const;
  // False, with the reason, when a per-vertex array has the wrong length, the index count
  // is not a multiple of three or an index names no vertex: such a mesh is not drawn.
  bool IsValid(std::string* reason = nullptr) const;
};

template <>
struct AssetTraits<Mesh> {
  static constexpr const char* kind = "mesh";
  static std::string NameOf(const Mesh& m) { return m.name; }
};

}  // namespace engine
