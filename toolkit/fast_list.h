// Growable array list whose backing array and count are public, so geometry streams can be
// handed to mesh uploads without copying. Clear keeps the array: a list that is cleared and
// refilled every frame allocates only when it outgrows its largest earlier fill.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class FastList {
 public:
  // Backing store, null until the first Add or Insert; buffer->size() is the capacity. The
  // slots from `size` to the end may hold stale values. Shared with whoever took it from
  // ToArray: writes through either side are seen by both until the list reallocates.
  std::shared_ptr<std::vector<T>> buffer;
  // Number of elements in use (the first `size` slots of buffer).
  int32_t size = 0;

  // Index-based, so appends that reallocate the buffer mid-loop are safe: every step reads
  // `size` and `buffer` afresh, elements appended during the loop are visited, and a removal
  // shifts later elements past the iterator. A reference taken from *it dangles once the
  // buffer reallocates: a loop that appends should take its elements by value.
  template <bool Const>
  class BasicIterator {
   public:
    using List = std::conditional_t<Const, const FastList, FastList>;
    using Ref = std::conditional_t<Const, const T&, T&>;
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    BasicIterator() = default;
    BasicIterator(List* list, int32_t position) : list_(list), position_(position) {}

    Ref operator*() const { return (*list_->buffer)[position_]; }
    BasicIterator& operator++() {
      ++position_;
      return *this;
    }
    void operator++(int) { ++position_; }
    // Compares against end() only: the loop ends once the position reaches the current size.
    bool operator==(std::default_sentinel_t) const {
      return !list_->buffer || position_ >= list_->size;
    }

   private:
    List* list_ = nullptr;
    int32_t position_ = 0;
  };
  using iterator = BasicIterator<false>;
  using const_iterator = BasicIterator<true>;

  // MoveNext/Current enumeration with the same re-reading rules as the iterators. Holds a
  // pointer to the list: it must not outlive it.
  class Enumerator {
   public:
    explicit Enumerator(const FastList* list) : list_(list) {}

    bool MoveNext() {
      if (finished_) return false;
      if (position_ < 0) {
        if (!list_->buffer) return Finish();
        position_ = 0;
      } else {
        ++position_;
      }
      if (!list_->buffer || position_ >= list_->size) return Finish();
      current_ = (*list_->buffer)[position_];
      return true;
    }
    // The element the last successful MoveNext stepped onto (a copy taken at that step).
    const T& Current() const { return current_; }
    [[noreturn]] void Reset() {
      throw std::logic_error("FastList enumerator: Reset is not supported");
    }

   private:
    bool Finish() {
      finished_ = true;
      return false;
    }

    const FastList* list_;
    int32_t position_ = -1;
    bool finished_ = false;
    T current_{};
  };

  FastList() = default;

  // Any slot inside the capacity is accepted, also at or past `size` (stale or default
  // values). Outside the capacity, or with no buffer, throws std::out_of_range.
  T& operator[](int32_t i) { return Slot(i); }
  const T& operator[](int32_t i) const { return const_cast<FastList*>(this)->Slot(i); }

  iterator begin() { return iterator(this, 0); }
  const_iterator begin() const { return const_iterator(this, 0); }
  std::default_sentinel_t end() const { return std::default_sentinel; }
  Enumerator GetEnumerator() const { return Enumerator(this); }

  void Add(T item) {
    if (!buffer || size == Capacity()) AllocateMore();
    (*buffer)[size++] = std::move(item);
  }

  // Appends `count` elements from `first` (none in the list itself), growing at most once.
  void AddRange(const T* first, int32_t count) {
    if (count <= 0) return;
    while (Capacity() - size < count) AllocateMore();
    std::copy(first, first + count, buffer->begin() + size);
    size += count;
  }
  // Appends `count` copies of item.
  void AddRepeated(const T& item, int32_t count) {
    if (count <= 0) return;
    while (Capacity() - size < count) AllocateMore();
    std::fill(buffer->begin() + size, buffer->begin() + size + count, item);
    size += count;
  }

  // An index at or past `size` appends. Throws std::out_of_range for a negative index,
  // leaving the list unchanged.
  void Insert(int32_t index, T item) {
    if (index < 0) throw std::out_of_range("FastList::Insert: negative index");
    if (!buffer || size == Capacity()) AllocateMore();
    std::vector<T>& slots = *buffer;
    if (index < size) {
      std::move_backward(slots.begin() + index, slots.begin() + size, slots.begin() + size + 1);
      slots[index] = std::move(item);
    } else {
      slots[size] = std::move(item);
    }
    ++size;
  }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // Removes the first element equal to item; the freed slot at the end is reset to T{}.
  bool Remove(const T& item) {
    const int32_t index = IndexOf(item);
    if (index < 0) return false;
    EraseSlot(index);
    return true;
  }

  // Nothing when the index is at or past `size`; throws std::out_of_range when negative.
  void RemoveAt(int32_t index) {
    if (index < 0) throw std::out_of_range("FastList::RemoveAt: negative index");
    if (!buffer || index >= size) return;
    EraseSlot(index);
  }

  // The last element, its slot reset to T{}; T{} when the list is empty.
  T Pop() {
    if (!buffer || size == 0) return T{};
    --size;
    T item = std::move((*buffer)[size]);
    (*buffer)[size] = T{};
    return item;
  }

  // Keeps the buffer and its contents; they stay reachable until overwritten.
  void Clear() { size = 0; }

  void Release() {
    buffer.reset();
    size = 0;
  }

  // Shrinks the buffer to exactly `size` slots (none when empty); a full buffer is kept.
  void Trim() {
    if (size <= 0 || !buffer) {
      buffer.reset();
      return;
    }
    if (size < Capacity()) {
      auto trimmed = std::make_shared<std::vector<T>>(buffer->begin(), buffer->begin() + size);
      buffer = std::move(trimmed);
    }
  }

  // Trims, then returns the list's own buffer, not a copy; null for an empty list. The next
  // Add reallocates (the buffer is full), after which the caller's array is no longer shared.
  std::shared_ptr<std::vector<T>> ToArray() {
    Trim();
    return buffer;
  }

  // Sorts the first `size` elements in place; compare returns < 0 when a goes before b. Not
  // stable. The comparison must be a consistent ordering (std::sort's requirement).
  void Sort(const std::function<int(const T&, const T&)>& compare) {
    if (size == 0 || !buffer) return;
    std::sort(buffer->begin(), buffer->begin() + size,
              [&compare](const T& a, const T& b) { return compare(a, b) < 0; });
  }

 private:
  int32_t Capacity() const { return buffer ? static_cast<int32_t>(buffer->size()) : 0; }

  T& Slot(int32_t i) {
    if (!buffer || i < 0 || i >= Capacity()) {
      throw std::out_of_range("FastList: index outside the buffer");
    }
    return (*buffer)[i];
  }

  // 32, then twice the capacity (at least 32). The whole old array, stale slots included,
  // moves to the front of the new one.
  void AllocateMore() {
    const int32_t capacity = Capacity();
    if (capacity > std::numeric_limits<int32_t>::max() / 2) {
      throw std::length_error("FastList: capacity limit reached");
    }
    auto grown = std::make_shared<std::vector<T>>(
        static_cast<size_t>(buffer ? std::max(capacity * 2, 32) : 32));
    if (buffer && size > 0) {
      // Someone holding the array from ToArray keeps its contents: copy rather than move.
      if (buffer.use_count() == 1) {
        std::move(buffer->begin(), buffer->end(), grown->begin());
      } else {
        std::copy(buffer->begin(), buffer->end(), grown->begin());
      }
    }
    buffer = std::move(grown);
  }

  // The first element equal to item, or -1.
  int32_t IndexOf(const T& item) const {
    if (!buffer) return -1;
    const std::vector<T>& slots = *buffer;
    for (int32_t i = 0; i < size; ++i)
      if (slots[i] == item) return i;
    return -1;
  }

  void EraseSlot(int32_t index) {
    std::vector<T>& slots = *buffer;
    --size;
    std::move(slots.begin() + index + 1, slots.begin() + size + 1, slots.begin() + index);
    slots[size] = T{};
  }
};
