// Building, filling and emptying a layer set. The set owns its layers and
// controllers: releasing an entry destroys the layer and deletes the
// controller.
#include "app-debug-trace.h"
#include "app-memory.h"
#include "tl2d-layer-set.h"
#include "tl2d-package-table.h"

namespace GraphicUtility {
namespace {

// Keeps two parallel arrays of count_ entries, so that one index names a layer and its controller,
// and null marks an empty entry. Create or Allocate makes both arrays; Create also fills them from
// definitions, while AddLayer, CreateLayerAt and SetInto fill single entries later. Functions that
// take a layer pointer first turn it into an index. A build that fails after the arrays are begun
// is undone by Release, which copes with a half-built set.
constexpr int32_t kNoIndex = -1;
constexpr int32_t kSetIntoIndex = 4;
// Which step failed, in the "f%d" log line.
constexpr int32_t kCreateNoPackage = 103;
constexpr int32_t kSetIntoNoPackage = 223;
constexpr int32_t kAllocateHasLayers = 447;
constexpr int32_t kAllocateNoMemory = 455;

// Entries are nulled at once because Release and the searches tell empty entries by null. The
// count must not be negative, as the cast would make it huge; both callers of AllocateArrays check
// that first. A failed allocation comes back as null.
template <typename T>
T **AllocateNulls(int32_t count) {
  T **array = static_cast<T **>(GetMemory()->Alloc(sizeof(T *) * static_cast<size_t>(count)));
  for (int32_t i = 0; array != nullptr && i < count; i++) array[i] = nullptr;
  return array;
}

// A definition without a package or a name is no error: Create leaves its entry empty and goes on.
bool HasMovie(const LayerDefinition &definition) {
  return definition.packageId != -1 && definition.movieName != nullptr && definition.movieName[0] != '\0';
}

}  // namespace

bool CLayerSet::AllocateArrays(int32_t count) {
  layers_ = AllocateNulls<TL2D::CLayer>(count);
  if (layers_ == nullptr) return false;
  // Set between the two allocations, so that if the second one fails, the caller's Release still
  // knows the length of layers_.
  count_ = count;
  objects_ = AllocateNulls<CLayerControler>(count);
  return objects_ != nullptr;
}

bool CLayerSet::Create(const LayerDefinition *definitions, int32_t count, int32_t basePriority) {
  // Kept for CreateLayerAt, which adds it to the priority of layers made later.
  basePriority_ = basePriority;
  if (layers_ != nullptr) {
    CrashLogPrintf("CLayerSet::Create non0");
    Release();
  }
  // The order of the tests matters: arrays are allocated only after the arguments pass. A count of
  // 0 with null definitions is accepted and gives an empty set.
  if (count < 0 || (count > 0 && definitions == nullptr) || !AllocateArrays(count)) {
    CrashLogPrintf("CLayerSet::Create 0");
    Release();
    return false;
  }
  for (int32_t i = 0; i < count; i++) {
    const LayerDefinition &definition = definitions[i];
    if (!HasMovie(definition)) continue;
    TL2D::PackageSlot *slot = FindLoadedGraphicPackage(definition.packageId);
    if (slot == nullptr) {
      CrashLogPrintf("CLayerSet::Create f%d ", kCreateNoPackage);
      Release();
      return false;
    }
    // A layer keeps the index of its definition, so with definitions 0 to 2 and no movie in 1,
    // entries 0 and 2 are filled. A base priority of 100 and a definition priority of 5 give 105.
    if (!CreateLayerFromPackage(&layers_[i], slot, definition.movieName, basePriority + definition.priority,
                                definition.flags, definition.visible)) {
      CrashLogPrintf("CLayerSet::Create l%d %s", i, definition.movieName);
      Release();
      return false;
    }
  }
  return true;
}

// Unlike Create, this refuses to replace existing arrays and leaves them as they are.
bool CLayerSet::Allocate(int32_t count) {
  if (layers_ != nullptr) {
    CrashLogPrintf("CLayerSet::Create f%d ", kAllocateHasLayers);
    return false;
  }
  if (count < 0 || !AllocateArrays(count)) {
    CrashLogPrintf("CLayerSet::Create f%d ", kAllocateNoMemory);
    Release();
    return false;
  }
  return true;
}

// Controllers go before the layers, since each holds a pointer to its layer. Both loops need
// count_, so it is zeroed last. The null checks let this run on an empty set or one with only the
// first array.
void CLayerSet::Release() {
  if (objects_ != nullptr) {
    for (int32_t i = 0; i < count_; i++) {
      delete objects_[i];
      objects_[i] = nullptr;
    }
    GetMemory()->Free(objects_);
    objects_ = nullptr;
  }
  if (layers_ != nullptr) {
    for (int32_t i = 0; i < count_; i++) {
      if (layers_[i] != nullptr) layers_[i]->Destroy();
      layers_[i] = nullptr;
    }
    GetMemory()->Free(layers_);
    layers_ = nullptr;
  }
  count_ = 0;
}

// Takes the first empty entry, and the set then owns the layer. On -1 nothing was stored and the
// layer stays with the caller.
int32_t CLayerSet::AddLayer(TL2D::CLayer *layer) {
  for (int32_t i = 0; layers_ != nullptr && i < count_; i++) {
    if (layers_[i] != nullptr) continue;
    layers_[i] = layer;
    return i;
  }
  return kNoIndex;
}

// A null pointer would match the first empty entry, which is why ReleaseLayerByPointer rules null
// out before asking.
int32_t CLayerSet::IndexOfLayer(const TL2D::CLayerBase *layer) const {
  for (int32_t i = 0; layers_ != nullptr && i < count_; i++)
    if (layers_[i] == layer) return i;
  return kNoIndex;
}

CLayerControler *CLayerSet::GetObject(int32_t index) const {
  return objects_ != nullptr && InRange(index) ? objects_[index] : nullptr;
}

void CLayerSet::SetObject(int32_t index, CLayerControler *controller) {
  if (objects_ == nullptr || !InRange(index)) return;
  objects_[index] = controller;
  // Init binds the controller to the layer held at this moment, so the layer has to be in place
  // first. With an empty entry it is bound to null and its operations do nothing.
  if (controller != nullptr) controller->Init(index, GetLayer(index));
}

CLayerControler *CLayerSet::GetObjectOfLayer(const TL2D::CLayerBase *layer) const {
  int32_t index = IndexOfLayer(layer);
  return index == kNoIndex ? nullptr : GetObject(index);
}

void CLayerSet::SetObjectOfLayer(const TL2D::CLayerBase *layer, CLayerControler *controller) {
  int32_t index = IndexOfLayer(layer);
  if (index != kNoIndex) SetObject(index, controller);
}

bool CLayerSet::ReleaseLayer(int32_t index) {
  if (layers_ == nullptr || !InRange(index)) return false;
  if (layers_[index] != nullptr) layers_[index]->Destroy();
  layers_[index] = nullptr;
  if (objects_ != nullptr) {
    delete objects_[index];
    objects_[index] = nullptr;
  }
  return true;
}

bool CLayerSet::ReleaseLayerByPointer(TL2D::CLayer *&layer) {
  int32_t index = layer != nullptr ? IndexOfLayer(layer) : kNoIndex;
  if (index == kNoIndex) return false;
  // The caller's pointer is cleared only when the layer belongs to this set; otherwise it is left
  // alone and the result is false.
  layer = nullptr;
  return ReleaseLayer(index);
}

bool CLayerSet::ReleaseControllerLayer(CLayerControler **controller) {
  if (controller == nullptr) return false;
  if (*controller != nullptr) {
    // Going through the index turns the controller's CLayerBase pointer into the CLayer pointer
    // the set holds.
    TL2D::CLayer *layer = GetLayer(IndexOfLayer((*controller)->GetLayer()));
    ReleaseLayerByPointer(layer);
    *controller = nullptr;
  }
  return true;
}

// Layer and controller move together, so each pair stays under one index. Nothing is destroyed.
void CLayerSet::SwapLayers(int32_t a, int32_t b) {
  if (layers_ == nullptr || !InRange(a) || !InRange(b)) return;
  TL2D::CLayer *layer = layers_[a];
  layers_[a] = layers_[b];
  layers_[b] = layer;
  if (objects_ == nullptr) return;
  CLayerControler *object = objects_[a];
  objects_[a] = objects_[b];
  objects_[b] = object;
}

TL2D::CLayer *CLayerSet::CreateLayerAt(int32_t index, int32_t packageId, const char *movieName,
                                       int32_t priority, uint32_t flags, bool visible) {
  if (layers_ == nullptr || !InRange(index) || movieName == nullptr) return nullptr;
  // The old layer goes before the package is looked up, so a missing package or an empty name
  // leaves the entry empty. A bad index or a null name returns earlier and keeps the old layer.
  if (layers_[index] != nullptr) layers_[index]->Destroy();
  layers_[index] = nullptr;
  TL2D::PackageSlot *slot = FindLoadedGraphicPackage(packageId);
  if (slot == nullptr || movieName[0] == '\0') return nullptr;
  CreateLayerFromPackage(&layers_[index], slot, movieName, priority + basePriority_, flags, visible);
  return layers_[index];
}

TL2D::CLayer *CLayerSet::CreateLayerAtFromDefinition(int32_t index, const LayerDefinition *definition) {
  // Stands in for a null definition. Its name is not null, so CreateLayerAt gets past its first
  // test and still destroys the old layer.
  static const LayerDefinition kNone = {-1, "", 0, kLayerModeFlag, false};
  if (definition == nullptr) definition = &kNone;
  return CreateLayerAt(index, definition->packageId, definition->movieName, definition->priority,
                       definition->flags, definition->visible);
}

bool CLayerSet::SetInto(const LayerDefinition *definition, int32_t basePriority) {
  // The index is fixed at 4, so a set of 4 entries is refused and one of 5 is enough.
  if (count_ <= kSetIntoIndex) {
    CrashLogPrintf("CLayerSet::SetInto irr.ix=%d{%d}", kSetIntoIndex, count_);
    return false;
  }
  // This deletes the entry's controller as well, which CreateLayerAt does not do.
  ReleaseLayer(kSetIntoIndex);
  if (definition == nullptr) return true;
  TL2D::PackageSlot *slot = FindLoadedGraphicPackage(definition->packageId);
  // Tested before the slot, so that a definition without a movie just clears the entry and
  // succeeds even when its package is not loaded.
  if (definition->movieName == nullptr || definition->movieName[0] == '\0') return true;
  if (slot == nullptr) {
    CrashLogPrintf("CLayerSet::Create f%d ", kSetIntoNoPackage);
    return false;
  }
  if (!CreateLayerFromPackage(&layers_[kSetIntoIndex], slot, definition->movieName,
                              basePriority + definition->priority, definition->flags, definition->visible)) {
    CrashLogPrintf("CLayerSet::Create l%d %s", kSetIntoIndex, definition->movieName);
    return false;
  }
  return true;
}

TL2D::CMovieClip *CLayerSet::CreateMovieClip(int32_t index, const char *path) const {
  TL2D::CLayer *layer = GetLayer(index);
  return layer != nullptr ? TL2D::CreateMovieClip(layer, path) : nullptr;
}

}  // namespace GraphicUtility
