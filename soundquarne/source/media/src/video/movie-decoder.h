// MovieDecoder: the first video stream of an ASF movie, demuxed, decoded
// and converted to X8R8G8B8 rows (top row first, 4 bytes a pixel, no
// padding) with libavformat, libavcodec and libswscale, reading its bytes
// from a CKzmStream. Not thread-safe: opened by the main thread, then used
// by the reader's decode thread alone.
#ifndef MEDIA_VIDEO_MOVIE_DECODER_H
#define MEDIA_VIDEO_MOVIE_DECODER_H

#include <cstdint>

#include "media-result.h"
#include "video/kzm-stream.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

namespace WmvPlayLib {

class MovieDecoder {
 public:
  MovieDecoder() = default;
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder &) = delete;
  MovieDecoder &operator=(const MovieDecoder &) = delete;

  // E_FAIL for a file that is no movie; the logged media-type error when
  // it has no video the converter can turn into 32-bit RGB.
  HRESULT Open(CKzmStream *stream);

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  float GetFrameRate() const { return frameRate_; }
  // 100-ns units a frame lasts.
  int64_t GetFrameDuration() const;

  // The next frame into `pixels` (width x height x 4 bytes) with its time
  // in 100-ns units from the movie's start; false at the end or on a
  // fault that ends the stream.
  bool Next(uint8_t *pixels, int64_t *time);
  // Moves to `time` (100-ns units) and decodes the first frame there;
  // false when the stream holds no frame at or after it.
  bool SeekTo(int64_t time, uint8_t *pixels, int64_t *frameTime);

 private:
  bool Receive(uint8_t *pixels, int64_t *time);

  AVIOContext *io_ = nullptr;
  AVFormatContext *format_ = nullptr;
  AVCodecContext *codec_ = nullptr;
  SwsContext *scaler_ = nullptr;
  AVPacket *packet_ = nullptr;
  AVFrame *frame_ = nullptr;
  int32_t streamIndex_ = -1;
  int64_t startTime_ = 0;  // in the stream's time base
  int32_t width_ = 0;
  int32_t height_ = 0;
  float frameRate_ = 0;
  bool draining_ = false;
};

}  // namespace WmvPlayLib

#endif
