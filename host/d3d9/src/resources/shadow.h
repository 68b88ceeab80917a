// CPU copy of a surface's pixels or a buffer's bytes.
//
// `bytes` is what the device sees: draws, copies and uploads read it. A
// lock hands out `staging`, a copy, and the unlock commits it, so a draw
// that runs while another thread writes sees the last unlock, never half
// of a write. The mutex spans the lock to the unlock and every upload.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/format.h"
#include "d3d9lite/d3d9.h"

namespace d3d9lite {

struct Shadow {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> staging;
  bool locked = false;
  DWORD lock_flags = 0;
  std::mutex mutex;
};

// Pixel layout of one image.
struct Image {
  const FormatInfo *info = nullptr;
  unsigned width = 0, height = 0;
  size_t pitch = 0;
  unsigned rows = 0;
  size_t Size() const { return pitch * rows; }
};

Image MakeImage(const FormatInfo &info, unsigned width, unsigned height);

// Starts a lock of `range` bytes at `offset`; refuses a second lock.
HRESULT BeginLock(Shadow &shadow, DWORD flags);
// Commits the staging copy unless the lock was read-only.
HRESULT EndLock(Shadow &shadow);

}  // namespace d3d9lite
