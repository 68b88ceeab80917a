// CVideoLibraryImpl: the video library over one movie reader at a time.
// Every operation but Setup and Stop needs a reader (E_UNEXPECTED, -1 or
// true without one); a reader whose open failed stays until the next Setup
// or Stop, and answers E_UNEXPECTED to the playback operations.
#include <memory>

#include "media-video.h"
#include "video/movie-reader.h"
#include "video/prepared-movie.h"

namespace {

using WmvPlayLib::CMovieReader;

// Holds at most one reader and keeps its play state beside it. Both Setup forms meet in the one
// that takes a prepared movie, which drops the old reader, opens the new one and leaves it paused,
// so a Resume has to follow before the movie runs. Resume, Pause and Rewind change playing_ only
// when the reader reports success, and Seek relies on that flag to choose between starting at the
// new place and showing it paused.
class CVideoLibraryImpl final : public CVideoLibrary {
 public:
  HRESULT Setup(IDirect3DDevice9 *device, IDirect3DTexture9 **texture, const char *path, MovieClockFunc clock,
                void *argument) override {
    Stop();
    if (device == nullptr || texture == nullptr || path == nullptr) return E_INVALIDARG;
    return Setup(device, texture, PrepareMovie(path), clock, argument);
  }

  HRESULT Setup(IDirect3DDevice9 *device, IDirect3DTexture9 **texture, PreparedMoviePtr movie, MovieClockFunc clock,
                void *argument) override {
    // Runs before the checks, so a refused call still ends the previous movie. Coming from the
    // path form, it finds no reader left to drop.
    Stop();
    if (device == nullptr || texture == nullptr) return E_INVALIDARG;
    // A null movie is PrepareMovie's failed allocation; a failed open arrives as a movie whose
    // result holds the error.
    if (movie == nullptr) return E_OUTOFMEMORY;
    reader_ = std::make_unique<CMovieReader>(WmvPlayLib::FrameTarget{device, texture, D3DFMT_UNKNOWN, 0, 0, 0});
    if (clock != nullptr) reader_->SetClock(clock, argument);
    HRESULT rc = reader_->Open(std::move(*movie));
    if (FAILED(rc)) return rc;
    rc = reader_->Pause();
    if (SUCCEEDED(rc)) playing_ = false;
    return rc;
  }

  HRESULT Stop() override {
    reader_.reset();
    playing_ = false;
    return S_OK;
  }

  HRESULT Resume() override {
    if (reader_ == nullptr) return E_UNEXPECTED;
    const HRESULT rc = reader_->Resume();
    if (SUCCEEDED(rc)) playing_ = true;
    return rc;
  }

  HRESULT Pause() override {
    if (reader_ == nullptr) return E_UNEXPECTED;
    const HRESULT rc = reader_->Pause();
    if (SUCCEEDED(rc)) playing_ = false;
    return rc;
  }

  HRESULT Rewind() override {
    if (reader_ == nullptr) return E_UNEXPECTED;
    const HRESULT rc = reader_->SeekPaused(0);
    if (SUCCEEDED(rc)) playing_ = false;
    return rc;
  }

  HRESULT Seek(double position) override {
    if (reader_ == nullptr) return E_UNEXPECTED;
    // The position is in milliseconds: 1500.5 becomes 1500500 microseconds.
    const auto microseconds = static_cast<uint64_t>(position * 1000.0);
    return playing_ ? reader_->StartAt(microseconds) : reader_->SeekPaused(microseconds);
  }

  // Sample times are in 100-ns units and come back as milliseconds: 12345678 / 10 is 1234567 whole
  // microseconds, then 1234.567.
  HRESULT GetTime(double *position) override {
    if (reader_ == nullptr || !reader_->IsOpen()) return E_UNEXPECTED;
    if (position == nullptr) return E_POINTER;
    *position = static_cast<double>(reader_->GetLastSampleTime() / 10) / 1000.0;
    return S_OK;
  }

  float GetFrameRate() override { return reader_ == nullptr ? -1.0f : reader_->GetTarget().frameRate; }

  bool IsEnded() override { return reader_ == nullptr || reader_->GetStatus() == WmvPlayLib::kStatusEndOfFile; }

  HRESULT UpdateTexture() override { return reader_ == nullptr ? E_UNEXPECTED : reader_->UpdateTexture(); }

 private:
  std::unique_ptr<CMovieReader> reader_;
  bool playing_ = false;
};

}  // namespace

CVideoLibrary *CreateVideoLibraryImpl() { return new (std::nothrow) CVideoLibraryImpl; }
