// The font set's two fixed-capacity tables, keyed by glyph key: a pool of
// nodes and capacity / 3 + 1 buckets (the bucket of a key is the key
// modulo the bucket count), each bucket a chain of node indices (entries
// leave only all together). A new node comes from the free list, else from the next node
// never used; inserting a key again overwrites its value; a full table
// refuses the insert. Nothing is allocated after construction.
#ifndef UI_FONTSET_HASH_H
#define UI_FONTSET_HASH_H

#include <cstdint>
#include <vector>

template <typename V>
class GlyphTable {
 public:
  explicit GlyphTable(int32_t capacity)
      : capacity_(capacity < 0 ? 0 : capacity),
        nodes_(static_cast<size_t>(capacity_)),
        buckets_(static_cast<size_t>(capacity_ / 3 + 1), kNone) {}

  const V *Find(uint32_t key) const {
    for (int32_t i = buckets_[Bucket(key)]; i != kNone; i = nodes_[i].next)
      if (nodes_[i].key == key) return &nodes_[i].value;
    return nullptr;
  }

  bool Insert(uint32_t key, const V &value) {
    for (int32_t i = buckets_[Bucket(key)]; i != kNone; i = nodes_[i].next) {
      if (nodes_[i].key != key) continue;
      nodes_[i].value = value;
      return true;
    }
    int32_t index = TakeNode();
    if (index == kNone) return false;
    Node &node = nodes_[index];
    node.key = key;
    node.value = value;
    node.next = kNone;
    int32_t *link = &buckets_[Bucket(key)];
    while (*link != kNone) link = &nodes_[*link].next;
    *link = index;
    count_++;
    return true;
  }

  void Clear() {
    for (int32_t &head : buckets_) {
      for (int32_t i = head; i != kNone;) {
        int32_t next = nodes_[i].next;
        nodes_[i].next = freeHead_;
        freeHead_ = i;
        i = next;
      }
      head = kNone;
    }
    count_ = 0;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

 private:
  static constexpr int32_t kNone = -1;
  struct Node {
    uint32_t key;
    int32_t next;
    V value;
  };

  size_t Bucket(uint32_t key) const { return key % buckets_.size(); }

  int32_t TakeNode() {
    if (freeHead_ != kNone) {
      int32_t index = freeHead_;
      freeHead_ = nodes_[index].next;
      return index;
    }
    return nextUnused_ < capacity_ ? nextUnused_++ : kNone;
  }

  int32_t capacity_;
  std::vector<Node> nodes_;
  std::vector<int32_t> buckets_;
  int32_t nextUnused_ = 0;
  int32_t freeHead_ = kNone;
  int32_t count_ = 0;
};

#endif
