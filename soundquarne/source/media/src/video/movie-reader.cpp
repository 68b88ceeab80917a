// The movie reader: the decode thread, its frames and the movie's status.
//
// Invariants (under the mutex): `ready_` holds at most kFramesAhead frames
// in time order, all decoded since the last completed start (a start at 0
// may take the frame at 0 decoded ahead for it); a start is complete when
// `seeksDone_` equals `seeksAsked_`, and the thread decodes nothing before
// the first one. Buffers circulate between `spare_`, the thread's hands,
// `ready_`, `restartFrame_` and `shown_`, so a movie allocates a handful.
#include "video/movie-reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "kzm-log.h"
#include "video/video-log.h"

namespace WmvPlayLib {

namespace {

constexpr size_t kFramesAhead = 3;
constexpr DWORD kFrameLockFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
// ASF stores whole milliseconds: a frame within half of one is due.
constexpr int64_t kDueTolerance = 5000;  // 100-ns units

}  // namespace

CMovieReader::CMovieReader(const FrameTarget &target) : target_(target) {}

CMovieReader::~CMovieReader() { Close(); }

void CMovieReader::SetClock(MovieClockFunc function, void *argument) {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_.SetFunction(function, argument);
}

HRESULT CMovieReader::Open(PreparedMovie &&movie) {
  Close();
  stream_ = std::move(movie.stream);
  decoder_ = std::move(movie.decoder);
  if (FAILED(movie.result)) return movie.result;
  target_.width = decoder_->GetWidth();
  target_.height = decoder_->GetHeight();
  target_.frameRate = decoder_->GetFrameRate();
  const HRESULT rc = PrepareTexture();
  if (FAILED(rc)) return rc;
  status_ = kStatusOpened;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_.Park(0);
    seekTarget_ = 0;
    seeksAsked_ = seeksDone_ = 1;
    endOfStream_ = movie.firstFrame.empty();
    if (!endOfStream_) ready_.push_back(Frame{std::move(movie.firstFrame), movie.firstTime});
    BeginStart();
  }
  thread_ = std::thread(&CMovieReader::DecodeThreadMain, this);
  return S_OK;
}

HRESULT CMovieReader::PrepareTexture() {
  if (*target_.texture == nullptr) {
    const HRESULT rc =
        target_.device->CreateTexture(static_cast<UINT>(target_.width), static_cast<UINT>(target_.height), 1,
                                      D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, target_.texture, nullptr);
    if (FAILED(rc)) {
      log_warning(kVideoModule, "failed SetMediaType");
      return rc;
    }
  }
  D3DSURFACE_DESC desc = {};
  if (FAILED((*target_.texture)->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_X8R8G8B8) {
    log_warning(kVideoModule, "failed SetMediaType");
    return E_FAIL;
  }
  target_.format = desc.Format;
  return S_OK;
}

void CMovieReader::Close() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
    status_ = kStatusClosed;
  }
  decoder_.reset();
  stream_.reset();
  ready_.clear();
  endOfStream_ = false;
  quit_ = false;
  seeksAsked_ = seeksDone_ = 0;
  restart_ = Restart::kNone;
  if (!restartFrame_.pixels.empty()) spare_.push_back(std::move(restartFrame_.pixels));
  haveShown_ = false;
  textureStale_ = false;
  clock_.Park(0);
}

std::vector<uint8_t> CMovieReader::TakeBuffer() {
  if (spare_.empty()) return std::vector<uint8_t>(decoder_->GetFrameBytes());
  std::vector<uint8_t> buffer = std::move(spare_.back());
  spare_.pop_back();
  return buffer;
}

// ---- The decode thread ----

void CMovieReader::DecodeThreadMain() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (seeksDone_ != seeksAsked_) {
      SeekOne(lock);
    } else if (seeksDone_ == 0) {
      changed_.wait(lock);
    } else if (endOfStream_) {
      if (restart_ == Restart::kNone) PrepareRestart(lock);
      else changed_.wait(lock);
    } else if (ready_.size() >= kFramesAhead) {
      if (!DropPassedFrames()) WaitForRoom(lock);
    } else {
      DecodeOne(lock);
    }
  }
}

void CMovieReader::SeekOne(std::unique_lock<std::mutex> &lock) {
  const uint32_t asked = seeksAsked_;
  const int64_t target = seekTarget_;
  Frame frame{TakeBuffer(), 0};
  lock.unlock();
  const bool found = decoder_->SeekTo(target, frame.pixels.data(), &frame.time);
  lock.lock();
  if (asked == seeksAsked_ && found) {
    ready_.push_back(std::move(frame));
  } else {
    spare_.push_back(std::move(frame.pixels));
    if (asked == seeksAsked_) endOfStream_ = true;
  }
  seeksDone_ = asked;
  changed_.notify_all();
}

// The decoder stands after the frame at 0 then, as after a start there;
// a start asked meanwhile makes it useless.
void CMovieReader::PrepareRestart(std::unique_lock<std::mutex> &lock) {
  const uint32_t asked = seeksAsked_;
  restart_ = Restart::kPreparing;
  Frame frame{TakeBuffer(), 0};
  lock.unlock();
  const bool found = decoder_->SeekTo(0, frame.pixels.data(), &frame.time);
  lock.lock();
  if (asked != seeksAsked_) {
    spare_.push_back(std::move(frame.pixels));
    restart_ = Restart::kNone;
  } else if (found) {
    restartFrame_ = std::move(frame);
    restart_ = Restart::kReady;
  } else {
    spare_.push_back(std::move(frame.pixels));
    restart_ = Restart::kUnavailable;
  }
  changed_.notify_all();
}

int64_t CMovieReader::DueTime() const { return static_cast<int64_t>(clock_.Now() * 10000.0) + kDueTolerance; }

// The main thread would show a dropped frame and at once the next one.
bool CMovieReader::DropPassedFrames() {
  if (!clock_.IsRunning()) return false;
  const int64_t due = DueTime();
  bool dropped = false;
  while (ready_.size() >= 2 && ready_[1].time <= due) {
    spare_.push_back(std::move(ready_.front().pixels));
    ready_.pop_front();
    dropped = true;
  }
  return dropped;
}

// A running clock moves without telling the thread: it looks again twice
// a frame.
void CMovieReader::WaitForRoom(std::unique_lock<std::mutex> &lock) {
  if (!clock_.IsRunning()) {
    changed_.wait(lock);
    return;
  }
  const int64_t halfFrameUs = std::max<int64_t>(decoder_->GetFrameDuration() / 20, 1000);
  changed_.wait_for(lock, std::chrono::microseconds(halfFrameUs));
}

void CMovieReader::DecodeOne(std::unique_lock<std::mutex> &lock) {
  const uint32_t asked = seeksAsked_;
  Frame frame{TakeBuffer(), 0};
  lock.unlock();
  const bool decoded = decoder_->Next(frame.pixels.data(), &frame.time);
  lock.lock();
  if (asked == seeksAsked_ && decoded) {
    ready_.push_back(std::move(frame));
  } else {
    spare_.push_back(std::move(frame.pixels));
    if (asked == seeksAsked_) endOfStream_ = true;
  }
  changed_.notify_all();
}

// ---- The main thread ----

HRESULT CMovieReader::StartAt(uint64_t position) {
  if (!IsOpen()) return E_UNEXPECTED;
  std::unique_lock<std::mutex> lock(mutex_);
  clock_.Park(static_cast<double>(position) / 1000.0);
  seekTarget_ = static_cast<int64_t>(position) * 10;
  seeksAsked_++;
  endOfStream_ = false;
  for (Frame &frame : ready_) spare_.push_back(std::move(frame.pixels));
  ready_.clear();
  if (restart_ == Restart::kReady) {
    if (position == 0) {
      ready_.push_back(std::move(restartFrame_));
      seeksDone_ = seeksAsked_;
    } else {
      spare_.push_back(std::move(restartFrame_.pixels));
    }
  }
  restart_ = Restart::kNone;
  changed_.notify_all();
  changed_.wait(lock, [this] { return seeksDone_ == seeksAsked_; });
  BeginStart();
  return S_OK;
}

// The first frame at the position is shown even when it starts a little
// after it.
void CMovieReader::BeginStart() {
  if (!ready_.empty()) {
    Show(&ready_.front());
    ready_.pop_front();
  }
  status_ = kStatusStarted;
  clock_.Start();
}

HRESULT CMovieReader::SeekPaused(uint64_t position) {
  const HRESULT rc = StartAt(position);
  if (FAILED(rc)) return rc;
  return Pause();
}

HRESULT CMovieReader::Resume() {
  if (!IsOpen()) return E_UNEXPECTED;
  std::lock_guard<std::mutex> lock(mutex_);
  clock_.Start();
  if (status_ != kStatusEndOfFile) status_ = kStatusStarted;
  return S_OK;
}

HRESULT CMovieReader::Pause() {
  if (!IsOpen()) return E_UNEXPECTED;
  std::lock_guard<std::mutex> lock(mutex_);
  clock_.Freeze();
  if (status_ != kStatusEndOfFile) status_ = kStatusStopped;
  return S_OK;
}

void CMovieReader::Show(Frame *frame) {
  if (haveShown_) spare_.push_back(std::move(shown_.pixels));
  shown_ = std::move(*frame);
  haveShown_ = true;
  textureStale_ = true;
  lastSampleTime_ = static_cast<uint64_t>(std::max<int64_t>(shown_.time, 0));
  changed_.notify_all();  // room for the decoder
}

void CMovieReader::AdvanceLocked(std::unique_lock<std::mutex> &lock) {
  if (!IsOpen() || status_ == kStatusEndOfFile) return;
  const int64_t now = DueTime();
  for (;;) {
    if (!ready_.empty()) {
      if (ready_.front().time > now) return;
      Show(&ready_.front());
      ready_.pop_front();
      continue;
    }
    if (endOfStream_) {
      if (!haveShown_ || now >= shown_.time + decoder_->GetFrameDuration()) status_ = kStatusEndOfFile;
      return;
    }
    changed_.wait(lock);
  }
}

int32_t CMovieReader::GetStatus() {
  std::unique_lock<std::mutex> lock(mutex_);
  AdvanceLocked(lock);
  return status_;
}

uint64_t CMovieReader::GetLastSampleTime() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastSampleTime_;
}

HRESULT CMovieReader::UpdateTexture() {
  if (!IsOpen()) return E_UNEXPECTED;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    AdvanceLocked(lock);
  }
  // `shown_` is the main thread's: the decode thread never holds it.
  if (!textureStale_ || *target_.texture == nullptr) return S_OK;
  D3DSURFACE_DESC desc = {};
  D3DLOCKED_RECT locked = {};
  IDirect3DTexture9 *texture = *target_.texture;
  if (FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, kFrameLockFlags)))
    return S_OK;  // the frame is dropped
  const int32_t rows = std::min<int32_t>(target_.height, static_cast<int32_t>(desc.Height));
  const size_t rowBytes = static_cast<size_t>(std::min<int32_t>(target_.width, static_cast<int32_t>(desc.Width))) * 4;
  for (int32_t y = 0; y < rows; y++)
    std::memcpy(static_cast<uint8_t *>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                shown_.pixels.data() + static_cast<size_t>(y) * decoder_->GetPitch(), rowBytes);
  texture->UnlockRect(0);
  textureStale_ = false;
  return S_OK;
}

}  // namespace WmvPlayLib
