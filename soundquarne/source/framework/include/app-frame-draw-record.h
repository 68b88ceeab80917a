// The shared per-frame draw record: which frame the scenes drew last and
// how many scene renders it saw. Made on first use.
#ifndef APP_FRAME_DRAW_RECORD_H
#define APP_FRAME_DRAW_RECORD_H

#include <cstdint>

struct FrameDrawRecord {
  int32_t frame;
  int32_t renders;
  int32_t last_process_id;
};

FrameDrawRecord *GetFrameDrawRecord();
// Zeroes the record (making it first when needed).
void InitFrameDrawRecord();

#endif
