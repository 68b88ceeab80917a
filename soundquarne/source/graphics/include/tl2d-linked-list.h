// A fixed pool of records kept in allocation order through index links.
// Node 0 is never used and node N + 1 is the sentinel, so index 0 means
// "none" in the free list and any index not below the sentinel ends an
// iteration. Nothing is allocated after construction.
#ifndef TL2D_LINKED_LIST_H
#define TL2D_LINKED_LIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class LinkedList {
 public:
  explicit LinkedList(int32_t capacity)
      : capacity_(capacity < 0 ? 0 : capacity),
        nodes_(static_cast<size_t>(capacity_) + 2),
        records_(static_cast<size_t>(capacity_)) {
    Node &sentinel = nodes_[Sentinel()];
    sentinel.next = sentinel.previous = Sentinel();
    for (int32_t i = 1; i <= capacity_; i++) nodes_[i].record = &records_[i - 1];
  }
  LinkedList(const LinkedList &) = delete;
  LinkedList &operator=(const LinkedList &) = delete;
  virtual ~LinkedList() = default;

  // A record reset to its defaults at the tail, or null when all are held.
  T *Allocate() {
    int32_t index = freeHead_;
    if (index != 0) {
      freeHead_ = nodes_[index].next;
    } else if (nextUnused_ <= capacity_) {
      index = nextUnused_++;
    } else {
      return nullptr;
    }
    Node &node = nodes_[index];
    Node &sentinel = nodes_[Sentinel()];
    node.previous = sentinel.previous;
    node.next = Sentinel();
    nodes_[sentinel.previous].next = index;
    sentinel.previous = index;
    node.held = node.linked = 1;
    *node.record = T{};
    count_++;
    return node.record;
  }

  void Remove(int32_t index) {
    if (!IsNode(index) || !nodes_[index].linked) return;
    Node &node = nodes_[index];
    nodes_[node.previous].next = node.next;
    nodes_[node.next].previous = node.previous;
    node.held = node.linked = 0;
    node.previous = 0;
    node.next = freeHead_;
    freeHead_ = index;
    count_--;
  }

  // Oldest first: First, then Next until IsEnd.
  int32_t First() const { return nodes_[Sentinel()].next; }
  int32_t Next(int32_t index) const { return nodes_[index].next; }
  bool IsEnd(int32_t index) const { return index <= 0 || index >= Sentinel(); }
  T &Record(int32_t index) { return *nodes_[index].record; }
  const T &Record(int32_t index) const { return *nodes_[index].record; }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

 private:
  struct Node {
    int32_t next, previous;
    uint8_t held, linked;
    T *record;
  };
  int32_t Sentinel() const { return capacity_ + 1; }
  bool IsNode(int32_t index) const { return index >= 1 && index <= capacity_; }

  int32_t capacity_;
  std::vector<Node> nodes_;
  std::vector<T> records_;
  int32_t nextUnused_ = 1;
  int32_t freeHead_ = 0;
  int32_t count_ = 0;
};

#endif
