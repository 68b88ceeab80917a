// CMovieReader: one open movie. A decode thread runs the decoder ahead of
// the movie's time into a few CPU frames; the main thread takes the frame
// due at the movie time (waiting for the decoder when it has none ready)
// and copies it into the texture. Starting at a position (start, seek,
// rewind) is a request to the thread that the main thread waits for, like
// the "started" notification of a media reader.
//
// A movie runs on while nobody draws it (a scene loading): the thread
// drops a ready frame once the one after it is due, as it could never be
// shown, so the next draw finds the frame due then about ready instead of
// waiting for every frame between. At the end of the stream the thread
// decodes the frame at 0 ahead, so a loop's start at 0 waits for nothing.
//
// A reader opens a prepared movie (prepared-movie.h): the frame at 0 is
// already decoded, so the open shows it and the movie stands started at 0
// without asking the thread.
//
// Status codes as a media reader reports them: 1 opened, 4 end of file
// (the last frame has been shown for its duration), 11 started, 12
// stopped, 13 closed. Everything the two threads share is guarded by one
// mutex; the texture is touched on the main thread only.
#ifndef MEDIA_VIDEO_MOVIE_READER_H
#define MEDIA_VIDEO_MOVIE_READER_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "media-video.h"
#include "video/kzm-stream.h"
#include "video/movie-clock.h"
#include "video/movie-decoder.h"
#include "video/prepared-movie.h"

namespace WmvPlayLib {

enum MovieStatus : int32_t {
  kStatusNone = 0,
  kStatusOpened = 1,
  kStatusEndOfFile = 4,
  kStatusStarted = 11,
  kStatusStopped = 12,
  kStatusClosed = 13,
};

struct FrameTarget {
  IDirect3DDevice9 *device;
  IDirect3DTexture9 **texture;
  D3DFORMAT format;
  int32_t width;
  int32_t height;
  float frameRate;
};

class CMovieReader {
 public:
  explicit CMovieReader(const FrameTarget &target);
  ~CMovieReader();
  CMovieReader(const CMovieReader &) = delete;
  CMovieReader &operator=(const CMovieReader &) = delete;

  // The movie's stream and decoder move into the reader, failed or not.
  HRESULT Open(PreparedMovie &&movie);
  bool IsOpen() const { return thread_.joinable(); }
  void SetClock(MovieClockFunc function, void *argument);
  // Position in microseconds; the movie runs from there.
  HRESULT StartAt(uint64_t position);
  // The same, then stopped there.
  HRESULT SeekPaused(uint64_t position);
  HRESULT Resume();
  HRESULT Pause();
  void Close();

  // The frame due now into the texture (main thread).
  HRESULT UpdateTexture();
  int32_t GetStatus();
  // 100-ns units.
  uint64_t GetLastSampleTime();
  const FrameTarget &GetTarget() const { return target_; }

 private:
  struct Frame {
    std::vector<uint8_t> pixels;
    int64_t time = 0;
  };

  HRESULT PrepareTexture();
  // Call under the lock, once the start is complete: its first frame is
  // shown and the clock runs.
  void BeginStart();
  enum class Restart { kNone, kPreparing, kReady, kUnavailable };

  void DecodeThreadMain();
  void DecodeOne(std::unique_lock<std::mutex> &lock);
  void SeekOne(std::unique_lock<std::mutex> &lock);
  void PrepareRestart(std::unique_lock<std::mutex> &lock);
  // Call under the lock: whether a frame was dropped.
  bool DropPassedFrames();
  void WaitForRoom(std::unique_lock<std::mutex> &lock);
  // Call under the lock: the movie time a frame is due by, 100-ns units.
  int64_t DueTime() const;
  // Call under the lock.
  void Show(Frame *frame);
  std::vector<uint8_t> TakeBuffer();
  // Takes every due frame; waits for the decoder while it may hold one.
  void AdvanceLocked(std::unique_lock<std::mutex> &lock);

  FrameTarget target_;
  std::unique_ptr<CKzmStream> stream_;
  std::unique_ptr<MovieDecoder> decoder_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable changed_;
  MovieClock clock_;
  int32_t status_ = kStatusNone;
  uint64_t lastSampleTime_ = 0;
  std::deque<Frame> ready_;
  std::vector<std::vector<uint8_t>> spare_;
  bool endOfStream_ = false;
  bool quit_ = false;
  int64_t seekTarget_ = 0;
  uint32_t seeksAsked_ = 0;
  uint32_t seeksDone_ = 0;
  // The frame at 0, decoded ahead once the stream has ended.
  Restart restart_ = Restart::kNone;
  Frame restartFrame_;

  // Main thread only.
  Frame shown_;
  bool haveShown_ = false;
  bool textureStale_ = false;
};

}  // namespace WmvPlayLib

#endif
