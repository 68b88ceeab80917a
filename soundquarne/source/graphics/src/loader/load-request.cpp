// Queuing a load and waiting for it. The request names a file below
// "/data/graphics/"; paths come from texts the online service sends, so a
// path that could leave that folder is refused before anything else.
#include <cstdio>
#include <cstring>

#include "app-debug-trace.h"
#include "app-numbers.h"
#include "kzm-log.h"
#include "loader/load-requests.h"

namespace GraphicUtility {

bool IsSafePackagePath(const char *path) {
  size_t length = std::strlen(path);
  if (length == 0 || length >= static_cast<size_t>(kGraphicPackagePathBytes)) return false;
  if (path[0] == '/' || path[length - 1] == '/') return false;
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  for (const char *part = path; part != nullptr;) {
    const char *end = std::strchr(part, '/');
    size_t size = end != nullptr ? static_cast<size_t>(end - part) : std::strlen(part);
    if ((size == 1 && part[0] == '.') || (size == 2 && part[0] == '.' && part[1] == '.')) return false;
    part = end != nullptr ? end + 1 : nullptr;
  }
  return true;
}

namespace {

bool FileExistsBelowGraphics(const char *path) {
  char full[kGraphicPackagePathBytes + 16];
  int n = std::snprintf(full, sizeof full, "%s%s", kGraphicsDirectory, path);
  return n > 0 && static_cast<size_t>(n) < sizeof full && path[0] != '\0' && FileExists(full);
}

// Call under the lock. The live entry of the path and key (a release in
// progress does not count).
int32_t FindLiveEntry(const IfsLoadRequest &request) {
  IfsLoadRequest *entries = GetLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount; i++) {
    const IfsLoadRequest &entry = entries[i];
    if (entry.state == kRequestFree || entry.state == kRequestRelease) continue;
    if (entry.key == request.key && std::strcmp(entry.path, request.path) == 0) return i;
  }
  return kNoLoadRequest;
}

int32_t FindFreeEntry() {
  IfsLoadRequest *entries = GetLoadRequests();
  for (int32_t i = 0; i < kLoadRequestCount; i++)
    if (entries[i].state == kRequestFree) return i;
  return kNoLoadRequest;
}

TL2D::PackageSlot *FindSlot(const char *path) {
  return TL2D::GetPackageSlotTable()->FindPackageByName(path);
}

// Waits until the loader thread served the entry. An entry released
// meanwhile (or handed to another request) gives null.
TL2D::PackageSlot *WaitForEntry(int32_t index, const IfsLoadRequest &request) {
  for (;;) {
    LockLoadRequests();
    const IfsLoadRequest &entry = GetLoadRequests()[index];
    int32_t state = entry.state;
    bool same = entry.key == request.key && std::strcmp(entry.path, request.path) == 0;
    UnlockLoadRequests();
    if (!same || state == kRequestFree || state == kRequestRelease) return nullptr;
    if (state == kRequestDone) return FindSlot(request.path);
    PauseWhileWaiting();
  }
}

}  // namespace

bool CheckPackagePath(const char *path) {
  if (IsSafePackagePath(path)) return true;
  log_warning(kLoaderModule, "package request refused: unsafe path of %zu bytes", std::strlen(path));
  return false;
}

PendingLoad QueueLoad(const IfsLoadRequest &request, bool noWait) {
  PendingLoad load = {kNoLoadRequest, request, nullptr};
  // An id the table does not hold names no file; that is no unsafe path.
  if (request.path[0] == '\0') {
    DebugTrace("IXAclLF%s", request.path);
    UnmountRequestMount(request.mount);
    return load;
  }
  if (!CheckPackagePath(request.path)) {
    UnmountRequestMount(request.mount);
    return load;
  }
  bool exists = FileExistsBelowGraphics(request.path);
  if (!exists) DebugTrace("IXAclLF%s", request.path);
  LockLoadRequests();
  int32_t index = FindLiveEntry(request);
  bool done = index != kNoLoadRequest && GetLoadRequests()[index].state == kRequestDone;
  load.answer = done ? FindSlot(request.path) : nullptr;
  if (!exists || load.answer != nullptr) {
    UnlockLoadRequests();
    UnmountRequestMount(request.mount);
    return load;
  }
  if (index == kNoLoadRequest) {
    index = FindFreeEntry();
    if (index == kNoLoadRequest) {
      UnlockLoadRequests();
      UnmountRequestMount(request.mount);
      return load;
    }
    GetLoadRequests()[index] = request;
  } else if (request.mount > 0) {
    // The live entry brings its own mount; this one is not needed.
    UnmountRequestMount(request.mount);
  }
  if (!noWait) GetLoadRequests()[index].state = kRequestUrgent;
  UnlockLoadRequests();
  AskLoader();
  load.index = index;
  return load;
}

TL2D::PackageSlot *AwaitLoad(const PendingLoad &load) {
  return load.index == kNoLoadRequest ? load.answer : WaitForEntry(load.index, load.request);
}

TL2D::PackageSlot *AnswerLoad(const PendingLoad &load, bool noWait) {
  if (noWait && load.index != kNoLoadRequest) return TL2D::GetPackageSlotTable()->GetSlot(0);
  return AwaitLoad(load);
}

TL2D::PackageSlot *RequestPackageLoad(const IfsLoadRequest &request, bool noWait) {
  return AnswerLoad(QueueLoad(request, noWait), noWait);
}

}  // namespace GraphicUtility
