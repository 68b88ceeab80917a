/*
 * Keeps one FrameDrawRecord for the program, made at its first use and later cleared in place, so
 * pointers to it stay valid.
 */
#include <memory>

#include "app-frame-draw-record.h"

namespace {

std::unique_ptr<FrameDrawRecord> g_frame_draw_record;

}  // namespace

FrameDrawRecord *GetFrameDrawRecord() {
  if (!g_frame_draw_record) g_frame_draw_record.reset(new FrameDrawRecord{});
  return g_frame_draw_record.get();
}

void InitFrameDrawRecord() { *GetFrameDrawRecord() = FrameDrawRecord{}; }
