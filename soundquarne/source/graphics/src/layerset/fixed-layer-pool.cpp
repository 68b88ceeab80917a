// The fixed pool of layers: all made at creation, linked into the free
// list in index order.
#include "tl2d-fixed-pool.h"
#include "tl2d-package-table.h"

namespace GraphicUtility {

// Makes every layer up front, so that Alloc and Free only relink elements and never create or
// destroy a layer. Alloc takes the head of the free list and Free puts the element back at the
// head, so the last one freed is the next handed out. DestroyAll brings the pool back to empty,
// and Create uses it both to start afresh and to undo a failed build.
bool CFixedPool<TL2D::CLayer *>::Create(int32_t capacity, TL2D::PackageSlot *slot, const char *movieName,
                                        int32_t priority, uint32_t flags) {
  DestroyAll();
  if (capacity <= 0) return false;
  // The trailing parentheses zero the elements; DestroyAll relies on null layer pointers when
  // creation stops halfway.
  elements_ = new Element[capacity]();
  capacity_ = capacity;
  for (int32_t i = 0; i < capacity; i++) elements_[i].next = i + 1 < capacity ? &elements_[i + 1] : nullptr;
  free_ = &elements_[0];
  for (int32_t i = 0; i < capacity; i++) {
    if (!CreateLayerFromPackage(&elements_[i].layer, slot, movieName, priority, flags, false)) {
      DestroyAll();
      return false;
    }
    elements_[i].layer->Stop(false);
    elements_[i].layer->SetVisible(false);
  }
  created_ = true;
  return true;
}

bool CFixedPool<TL2D::CLayer *>::Create(int32_t capacity, const LayerDefinition &definition) {
  return Create(capacity, FindLoadedGraphicPackage(definition.packageId), definition.movieName,
                definition.priority, definition.flags);
}

CFixedPool<TL2D::CLayer *>::Element *CFixedPool<TL2D::CLayer *>::Alloc() {
  Element *element = free_;
  if (element == nullptr) return nullptr;
  free_ = element->next;
  element->next = nullptr;
  used_++;
  return element;
}

// The layer keeps whatever frame and visibility its user left; only Create stops and hides it.
void CFixedPool<TL2D::CLayer *>::Free(Element *element) {
  if (element == nullptr) return;
  element->next = free_;
  free_ = element;
  used_--;
}

void CFixedPool<TL2D::CLayer *>::DestroyAll() {
  for (int32_t i = 0; elements_ != nullptr && i < capacity_; i++)
    if (elements_[i].layer != nullptr && elements_[i].layer->IsValid()) elements_[i].layer->Destroy();
  delete[] elements_;
  elements_ = nullptr;
  free_ = nullptr;
  used_ = 0;
  capacity_ = 0;
  created_ = false;
}

}  // namespace GraphicUtility
