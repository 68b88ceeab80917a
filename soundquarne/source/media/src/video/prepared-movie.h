// PreparedMovie: a movie opened and its first frame decoded, the slow part
// of a setup. It is made on any thread and then handed, whole, to a reader
// on the main thread, so nothing in it is shared while it is made.
#ifndef MEDIA_VIDEO_PREPARED_MOVIE_H
#define MEDIA_VIDEO_PREPARED_MOVIE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "media-video.h"
#include "video/kzm-stream.h"
#include "video/movie-decoder.h"

struct PreparedMovie {
  // What the open gave; the rest is set only when it succeeded.
  HRESULT result = E_FAIL;
  // The decoder reads the stream: it goes first.
  std::unique_ptr<WmvPlayLib::CKzmStream> stream;
  std::unique_ptr<WmvPlayLib::MovieDecoder> decoder;
  // The frame a start at 0 shows (GetFrameBytes long), and its time in
  // 100-ns units; empty for a movie that holds no frame.
  std::vector<uint8_t> firstFrame;
  int64_t firstTime = 0;
};

#endif
