// Graphics packages in a fixed table of 256 slots. Loading mounts the
// package's image file (optionally from a copy in memory), lets the
// utility library read it, uploads its textures, registers its animation
// data as player streams and unmounts again: afterwards the package lives
// in the utility library under its package id. A slot counts its loads,
// and remembers the create level it was loaded at so that scenes release
// what they made at or above a level.
//
// Loads and releases may run on any thread; their calls into the player
// run on the main thread (tl2d-player-jobs.h). The table's mutex guards
// the choice of a free slot and the load order; one slot must not be
// loaded and released from two threads at once.
#ifndef TL2D_PACKAGE_H
#define TL2D_PACKAGE_H

#include <atomic>
#include <cstdint>
#include <mutex>

namespace TL2D {

constexpr int32_t kPackageSlotCount = 256;
constexpr int32_t kPackageNameBytes = 256;
// The create level of a slot never loaded.
constexpr int32_t kInitialCreateLevel = 16;

enum PackageSlotState {
  kPackageSlotFree = 0,
  kPackageSlotLoading = 1,
  kPackageSlotLoaded = 2,
  kPackageSlotReleasing = 3
};

// Fields of the utility library's record ids.
inline bool IsNegativeId(uint32_t id) { return (id & 0x80000000u) != 0; }
inline int32_t GetIdKind(uint32_t id) { return static_cast<int32_t>((id >> 27) & 0xFu); }
inline bool IsPackageId(uint32_t id) { return GetIdKind(id) == 6; }

class PackageSlot {
 public:
  PackageSlot() = default;
  PackageSlot(const PackageSlot &) = delete;
  PackageSlot &operator=(const PackageSlot &) = delete;

  // Loads `name` from base + name as package `number`, or only counts one
  // more load when the slot holds it already (the level then stays).
  bool LoadPackageFile(int32_t number, const char *base, const char *name, int32_t level,
                       bool ramCopy);
  // One unload: counted slots release when their counter reaches 0,
  // uncounted ones (and any with force) at once. The counter left.
  int32_t UpdatePackageLoadCounter(bool force);
  // Destroys the layers made from this package (when loaded).
  void DestroyPackageLayers();

  bool IsLoaded() const { return state_.load() == kPackageSlotLoaded; }
  bool IsLoading() const { return state_.load() == kPackageSlotLoading; }
  bool IsFree() const { return state_.load() == kPackageSlotFree; }
  int32_t GetState() const { return state_.load(); }
  void MarkLoading() { state_.store(kPackageSlotLoading); }

  int32_t GetCreateLevel() const { return createLevel_.load(); }
  int32_t GetPackageNumber() const { return packageNumber_.load(); }
  void SetPackageNumber(int32_t number) { packageNumber_.store(number); }
  // Valid while the slot keeps this package.
  const char *GetName() const { return name_; }
  bool HasName(const char *name);
  uint32_t GetPackageId() const { return packageId_.load(); }
  int32_t GetLoadCounter() const { return loadCounter_.load(); }
  bool IsCounted() const { return counted_.load() != 0; }
  void SetCounted(bool counted) { counted_.store(counted ? 1 : 0); }

  int32_t GetTextureCount();
  int32_t GetImageCount();
  int32_t GetAnimationCount();
  // Null when there is no such record.
  const char *GetTextureName(int32_t index);
  const char *GetImageName(int32_t index);
  const char *GetAnimationName(int32_t index);

 private:
  void Release(int32_t endState);
  void SetName(const char *name);
  int32_t Query(int32_t type);

  std::atomic<int32_t> packageNumber_{0};
  std::atomic<int32_t> createLevel_{kInitialCreateLevel};
  char name_[kPackageNameBytes] = {};
  std::atomic<uint8_t> counted_{0};
  std::atomic<int32_t> loadCounter_{0};
  std::atomic<int32_t> state_{kPackageSlotFree};
  std::atomic<uint32_t> packageId_{0};
  // Guards the name against a search from another thread.
  std::mutex nameMutex_;
};

class PackageSlotTable {
 public:
  PackageSlotTable() = default;
  PackageSlotTable(const PackageSlotTable &) = delete;
  PackageSlotTable &operator=(const PackageSlotTable &) = delete;

  // Creates the mutex and numbers the slots 0..255.
  void Init();
  // Destroys the layers of every loaded package, releases every slot and
  // destroys the mutex.
  void Term();

  // Null base: the graphics base directory. The slot, or null.
  PackageSlot *LoadByName(const char *base, const char *name, int32_t level, bool ramCopy);
  // Loads an image file held in memory under `name`.
  PackageSlot *LoadFromMemory(const char *name, const void *data, uint32_t size, int32_t level);

  void ReleaseAllPackages();
  void ReleasePackagesOfLevel(int32_t level);
  void ReleasePackagesFromLevel(int32_t level);
  void DestroyPackageLayers();
  void DestroyPackageLayersOfLevel(int32_t level);
  void DestroyPackageLayersFromLevel(int32_t level);

  // A loaded slot of that name; null for a null or empty name.
  PackageSlot *FindPackageByName(const char *name);
  PackageSlot *FindPackageByNumber(int32_t number);
  // The loaded package, earliest loaded first, that holds the bitmap.
  PackageSlot *FindPackageByBitmap(const char *bitmapName);
  // Used layers made from loaded packages of a create level >= level.
  int32_t CountPackageLayers(int32_t level);
  int32_t CountFreeSlots();
  int32_t FirstFreeSlot();
  void MarkAllCounted();

  PackageSlot *GetSlot(int32_t index);

 private:
  enum LevelFilter { kAnyLevel, kLevelEqual, kLevelAtLeast };
  void ReleaseSlots(LevelFilter filter, int32_t level);
  void DestroyLayers(LevelFilter filter, int32_t level);
  int32_t ClaimFreeSlot();

  PackageSlot slots_[kPackageSlotCount];
  int32_t loadOrder_[kPackageSlotCount] = {};
  int32_t mutex_ = 0;
};

// The engine's table (started and stopped with the engine).
PackageSlotTable *GetPackageSlotTable();

}  // namespace TL2D

#endif
