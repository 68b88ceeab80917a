// A fixed number of layers of one movie made up front, hidden and
// stopped, handed out and taken back through a free list. Main thread
// only.
#ifndef TL2D_FIXED_POOL_H
#define TL2D_FIXED_POOL_H

#include <cstdint>

#include "tl2d-graphic-utility.h"

namespace GraphicUtility {

template <typename T>
class CFixedPool;

template <>
class CFixedPool<TL2D::CLayer *> {
 public:
  struct Element {
    TL2D::CLayer *layer;
    Element *next;  // the next free element
  };

  CFixedPool() = default;
  virtual ~CFixedPool() { DestroyAll(); }
  CFixedPool(const CFixedPool &) = delete;
  CFixedPool &operator=(const CFixedPool &) = delete;

  // Replaces any earlier pool; false when the layers cannot all be made
  // (the pool is then empty).
  bool Create(int32_t capacity, TL2D::PackageSlot *slot, const char *movieName, int32_t priority,
              uint32_t flags);
  bool Create(int32_t capacity, const LayerDefinition &definition);
  // Null when every element is in use.
  Element *Alloc();
  void Free(Element *element);
  void DestroyAll();

  bool IsCreated() const { return created_; }
  int32_t GetUsedCount() const { return used_; }
  int32_t GetCapacity() const { return capacity_; }

 private:
  Element *elements_ = nullptr;
  Element *free_ = nullptr;
  int32_t used_ = 0;
  int32_t capacity_ = 0;
  bool created_ = false;
};

}  // namespace GraphicUtility

#endif
