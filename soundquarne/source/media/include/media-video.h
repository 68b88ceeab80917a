// The video library: plays one movie at a time into a Direct3D texture.
// Movies are ASF files of one video stream; a sound track, when a movie has
// one, is a separate sound bank that the movie player plays beside it.
// Times at this interface are milliseconds.
//
// Threads: every operation is for the main thread. Decoding runs on the
// library's own thread into CPU frames; the main thread takes the frame
// due at the movie's time into the texture with `UpdateTexture`, so the
// texture is never written while it is drawn.
#ifndef MEDIA_VIDEO_H
#define MEDIA_VIDEO_H

#include <memory>

#include "d3d9lite/d3d9.h"
#include "media-result.h"

// The movie clock: milliseconds, any origin. The default is a steady clock.
// The decode thread reads it too (to pass over frames a movie left undrawn
// would never show), so it must be safe to call from any thread.
using MovieClockFunc = double (*)(void *argument);

// A movie opened and its first frame decoded ahead of its setup: the slow
// part of a setup, which may run on any thread (a scene's loading thread).
struct PreparedMovie;
struct PreparedMovieDeleter {
  void operator()(PreparedMovie *movie) const;
};
using PreparedMoviePtr = std::unique_ptr<PreparedMovie, PreparedMovieDeleter>;
// Never null but out of memory; a failed open is kept for the setup to
// answer.
PreparedMoviePtr PrepareMovie(const char *path);

class CVideoLibrary {
 public:
  virtual ~CVideoLibrary() = default;
  // Stops any movie, opens the file, prepares the texture (made when
  // *texture is null; it must be X8R8G8B8) and parks the movie paused at 0.
  virtual HRESULT Setup(IDirect3DDevice9 *device, IDirect3DTexture9 **texture, const char *path,
                        MovieClockFunc clock, void *argument) = 0;
  // The same over a movie prepared ahead: only the texture is left to do,
  // and the answer of a failed preparation is the setup's.
  virtual HRESULT Setup(IDirect3DDevice9 *device, IDirect3DTexture9 **texture, PreparedMoviePtr movie,
                        MovieClockFunc clock, void *argument) = 0;
  // Closes the movie; always 0. The texture stays with its owner.
  virtual HRESULT Stop() = 0;
  virtual HRESULT Resume() = 0;
  virtual HRESULT Pause() = 0;
  // Back to 0, paused.
  virtual HRESULT Rewind() = 0;
  // Keeps the playing state.
  virtual HRESULT Seek(double position) = 0;
  // The time of the frame last taken.
  virtual HRESULT GetTime(double *position) = 0;
  // -1 without a movie.
  virtual float GetFrameRate() = 0;
  // True without a movie, or once the movie has played to its end.
  virtual bool IsEnded() = 0;
  // Once a frame, before the texture is drawn: the frame due at the
  // movie's time goes into the texture. E_UNEXPECTED without a movie.
  virtual HRESULT UpdateTexture() = 0;
};

// A new library (the caller owns it); null when out of memory.
CVideoLibrary *CreateVideoLibraryImpl();

#endif
