// CPU copy of a surface's pixels or a buffer's bytes.
//
// `bytes` is what the device sees: draws, copies and uploads read it. A
// lock hands out `staging`, a copy, and the unlock commits it, so a draw
// that runs while another thread writes sees the last unlock, never half
// of a write. `staging` holds only the bytes the lock spans, from
// `lock_offset`; a discarding lock's holds no copy (its contents are
// undefined) and stays for the next one, as a second buffer. The mutex
// guards the lock, the unlock and every upload.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/format.h"
#include "d3d9lite/d3d9.h"

namespace d3d9lite {

// Rows written into a rectangle of a dropped shadow (or of a target
// texture's level), in the surface's layout, for the executor to upload.
struct Patch {
  RECT rect;
  size_t pitch;
  std::vector<uint8_t> rows;
};

struct Shadow {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> staging;
  bool locked = false;
  DWORD lock_flags = 0;
  size_t lock_offset = 0;
  // The executor holds the only copy of the pixels (`bytes` is empty);
  // writes queue patches until it takes them.
  bool dropped = false;
  std::vector<Patch> patches;
  // The part of `bytes` written since the executor last took them, as
  // one bounding rectangle (empty: nothing); the whole picture at first.
  RECT written{};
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

// Starts a lock of `length` bytes at `offset` (inside `bytes`); refuses a
// second lock.
HRESULT BeginLock(Shadow &shadow, DWORD flags, size_t offset, size_t length);
// Commits the staging copy unless the lock was read-only.
HRESULT EndLock(Shadow &shadow);

// `rect` joins the part written. Called with the mutex held.
void AddWritten(Shadow &shadow, const RECT &rect);

// The whole picture is replaced: a dropped shadow holds pixels again.
// Called with the mutex held.
void ReplaceBytes(Shadow &shadow, const std::vector<uint8_t> &bytes);

}  // namespace d3d9lite
