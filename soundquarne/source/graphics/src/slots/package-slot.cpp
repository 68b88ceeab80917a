// One package slot: its load, its unload and the queries on its package.
//
// A load claims the slot (loading) before it names it and counts the load
// before the slot shows as loaded, so a search from another thread never
// finds a slot half made; emptying a claimed slot for its load keeps it
// claimed. The mounts, the copies in memory and the decoding of the
// package's images are done on the caller's thread, the utility library's
// reads and releases on the main thread.
#include <cstdio>
#include <cstring>

#include "jobs/player-jobs.h"
#include "slots/package-calls.h"
#include "slots/package-mounts.h"
#include "texture/texture-uploads.h"
#include "tl2d-common.h"
#include "tl2d-layer-pool.h"
#include "tl2d-log.h"
#include "tl2d-package.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

constexpr const char *kSlotTag = "TL2D";
constexpr int32_t kPathBytes = 256;

// Counts RAM copies so that two loads at once never link one name.
volatile int32_t g_ramCopyCounter = 0;

void LogBadLoadCounter(int32_t counter) {
  OutputErrorLog(kSlotTag, "ロードカウンタの値が異常です %d", counter);
}

bool Format(char *buffer, int32_t size, const char *format, const char *first,
            const char *second) {
  int32_t n = std::snprintf(buffer, static_cast<size_t>(size), format, first, second);
  return n >= 0 && n < size;
}

// The base of a difference package: "-diff" and what follows it become
// ".ifs".
bool MakeBasePackagePath(char *buffer, const char *path, const char *diff) {
  int32_t n = std::snprintf(buffer, kPathBytes, "%.*s.ifs", static_cast<int>(diff - path), path);
  return n >= 0 && n < kPathBytes;
}

// The mounts one load makes, undone together.
struct LoadMounts {
  RamImageRecord copies[2];
  MountRecord image;
};

void InitLoadMounts(LoadMounts *mounts) {
  InitRamImage(&mounts->copies[0]);
  InitRamImage(&mounts->copies[1]);
  InitMountRecord(&mounts->image);
}

void UndoLoadMounts(LoadMounts *mounts) {
  UnmountRecord(&mounts->image);
  DestroyRamImage(&mounts->copies[0]);
  DestroyRamImage(&mounts->copies[1]);
}

// Copies the file, and for a difference package its base too, into
// memory, each linked at the prefix + its path; the path to mount: the
// first copy's link, or the file itself when it could not be copied.
const char *MakeRamCopies(LoadMounts *mounts, int32_t number, const char *path) {
  char prefix[kMountNameBytes];
  char link[kMountNameBytes];
  std::snprintf(prefix, kMountNameBytes, "/mnt/tl2d/rfs%dr%d", number,
                AtomicIncrement(&g_ramCopyCounter));
  if (!Format(link, kMountNameBytes, "%s%s", prefix, path)) return path;
  if (LoadRamImage(&mounts->copies[0], link, path) <= 0) return path;
  const char *diff = std::strstr(path, "-diff");
  char basePath[kPathBytes];
  if (diff != nullptr && MakeBasePackagePath(basePath, path, diff) &&
      Format(link, kMountNameBytes, "%s%s", prefix, basePath))
    LoadRamImage(&mounts->copies[1], link, basePath);
  return mounts->copies[0].linkName;
}

// The utility library's part of a load, on the main thread: the package
// id (0 when the read gave none), and the stream registration's result.
struct PackageRead {
  uint32_t id;
  int32_t streams;
};

// What the loading thread made ready for a read: the package's images
// decoded, and the staging copies of the textures they fill.
struct ReadyForRead {
  ixau_ngp_prepared *images;
  StagingSet *stagings;
};

// The stagings only serve textures made in the default mode; the others
// are written in place.
ReadyForRead MakeReady(const char *mountPoint) {
  ReadyForRead ready = {ixau_ngp_prepare(mountPoint), nullptr};
  if (GetTextureCreationMode() == kTextureModeDefault)
    ready.stagings = MakeStagings(GetTextureDevice(), ready.images);
  return ready;
}

void FreeReady(const ReadyForRead &ready) {
  FreeStagings(ready.stagings);
  ixau_ngp_free_prepared(ready.images);
}

PackageRead ReadPackageOnMainThread(const char *name, const char *mountPoint, const ReadyForRead &ready) {
  PackageRead read = {0, 0};
  UseStagings(ready.stagings);
  int32_t id = ReadPackage(name, mountPoint, ready.images);
  UseStagings(nullptr);
  if (id < 0 || !IsPackageId(static_cast<uint32_t>(id))) return read;
  read.id = static_cast<uint32_t>(id);
  // The lookup finishes each texture's pending upload now.
  int32_t textures = QueryPackage(read.id, IXAU_QUERY_TEXTURES);
  for (int32_t i = 0; i < textures; i++) {
    ixau_texture_record record;
    if (GetPackageTexture(read.id, i, &record)) FindTextureById(static_cast<int32_t>(record.handle));
  }
  read.streams = EnterPackageStreams(read.id);
  return read;
}

}  // namespace

bool PackageSlot::LoadPackageFile(int32_t number, const char *base, const char *name,
                                  int32_t level, bool ramCopy) {
  if (base == nullptr || name == nullptr) return false;
  int32_t counter = loadCounter_.load();
  while (counter >= 1) {
    if (!loadCounter_.compare_exchange_weak(counter, counter + 1)) continue;
    if (level != GetCreateLevel())
      OutputErrorLog(kSlotTag, "前回のロード時と違うCreateLevelが指定されましたが無視されます。%d!=%d %s",
                     level, GetCreateLevel(), name_);
    return true;
  }
  Release(kPackageSlotLoading);
  state_.store(kPackageSlotLoading);
  packageNumber_.store(number);
  createLevel_.store(level);
  SetName(name);

  LoadMounts mounts;
  InitLoadMounts(&mounts);
  char path[kPathBytes];
  bool pathFits = Format(path, kPathBytes, "%s%s", base, name);
  const char *source = pathFits && ramCopy ? MakeRamCopies(&mounts, number, path) : path;
  char mountPoint[kMountNameBytes];
  int32_t n = std::snprintf(mountPoint, kMountNameBytes, "/mnt/tl2d/ngp%d%s", number, source);
  bool mountPointFits = pathFits && n >= 0 && n < kMountNameBytes;
  bool loaded = false;
  if (!mountPointFits ||
      MountPackagePath(&mounts.image, mountPoint, source, "imagefs", nullptr) <= 0) {
    OutputErrorLog(kSlotTag, "kzm_fs_mountに失敗しました。mountpoint = %s", mountPoint);
  } else {
    // The images are decoded and their stagings made here, on the loading
    // thread: the main thread's part is handing their rows to the device.
    ReadyForRead ready = MakeReady(mountPoint);
    PackageRead read = {0, 0};
    RunOnPlayerThread([&read, name, &mountPoint, &ready] {
      read = ReadPackageOnMainThread(name, mountPoint, ready);
    });
    FreeReady(ready);
    if (read.id == 0) {
      OutputErrorLog(kSlotTag, "ixau_ngp_readに失敗しました。mountpoint = %s", mountPoint);
    } else {
      if (read.streams < 0)
        OutputErrorLog(kSlotTag, "ixau_create_stream_call_allに失敗しました。mountpoint = %s",
                       mountPoint);
      packageId_.store(read.id);
      loaded = true;
    }
  }
  if (loaded) {
    loadCounter_.fetch_add(1);
    state_.store(kPackageSlotLoaded);
  } else {
    UpdatePackageLoadCounter(true);
  }
  UndoLoadMounts(&mounts);
  return loaded;
}

void PackageSlot::SetName(const char *name) {
  std::lock_guard<std::mutex> lock(nameMutex_);
  std::snprintf(name_, kPackageNameBytes, "%s", name);
}

bool PackageSlot::HasName(const char *name) {
  std::lock_guard<std::mutex> lock(nameMutex_);
  return std::strcmp(name_, name) == 0;
}

void PackageSlot::Release(int32_t endState) {
  int32_t counter = loadCounter_.exchange(0);
  if (counter < 0) LogBadLoadCounter(counter);
  int32_t state = state_.load();
  if (state == kPackageSlotFree || state == kPackageSlotReleasing) return;
  state_.store(kPackageSlotReleasing);
  uint32_t id = packageId_.load();
  if (IsPackageId(id)) {
    RunOnPlayerThread([id] { ReleasePackage(id); });
    packageId_.store(0);
  }
  createLevel_.store(0);
  SetName("");
  state_.store(endState);
}

int32_t PackageSlot::UpdatePackageLoadCounter(bool force) {
  int32_t counter = loadCounter_.load();
  if (counter < 0) {
    LogBadLoadCounter(counter);
    loadCounter_.store(0);
  } else if (!force && IsCounted() && counter > 0) {
    int32_t left = loadCounter_.fetch_sub(1) - 1;
    if (left > 0) return left;
  }
  Release(kPackageSlotFree);
  return 0;
}

void PackageSlot::DestroyPackageLayers() {
  if (!IsLoaded()) return;
  int32_t number = GetPackageNumber();
  RunOnPlayerThread([&number] { UnloadLayersOfPackage(GetLayerPool(), &number); });
}

int32_t PackageSlot::Query(int32_t type) {
  uint32_t id = packageId_.load();
  int32_t count = 0;
  RunOnPlayerThread([id, type, &count] { count = QueryPackage(id, type); });
  return count;
}

int32_t PackageSlot::GetTextureCount() { return Query(IXAU_QUERY_TEXTURES); }
int32_t PackageSlot::GetImageCount() { return Query(IXAU_QUERY_IMAGES); }
int32_t PackageSlot::GetAnimationCount() { return Query(IXAU_QUERY_IXAS); }

const char *PackageSlot::GetTextureName(int32_t index) {
  uint32_t id = packageId_.load();
  const char *name = nullptr;
  RunOnPlayerThread([id, index, &name] {
    ixau_texture_record record;
    if (GetPackageTexture(id, index, &record)) name = record.text;
  });
  return name;
}

const char *PackageSlot::GetImageName(int32_t index) {
  uint32_t id = packageId_.load();
  const char *name = nullptr;
  RunOnPlayerThread([id, index, &name] {
    ixau_image_info info;
    if (GetPackageImage(id, index, &info)) name = info.name;
  });
  return name;
}

const char *PackageSlot::GetAnimationName(int32_t index) {
  uint32_t id = packageId_.load();
  const char *name = nullptr;
  RunOnPlayerThread([id, index, &name] {
    ixau_ixa_info info;
    if (GetPackageAnimation(id, index, &info)) name = info.name;
  });
  return name;
}

}  // namespace TL2D
