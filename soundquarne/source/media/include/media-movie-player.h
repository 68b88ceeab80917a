// CMoviePlayer: the game's one movie player. It loads a movie from
// "/data/movie" into memory, plays it through the video library with an
// optional sound bank on bank 2, and draws it as one full-screen quad of
// the portrait screen (1080 x 1920). Main thread only, but for Prepare.
//
// Movie names come from data: a name is one path component; a name with
// "/", "\" or ".." is refused like a missing file.
#ifndef MEDIA_MOVIE_PLAYER_H
#define MEDIA_MOVIE_PLAYER_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "d3d9lite/d3d9.h"
#include "media-video.h"

namespace KzmX {
class KzmMemFileMounter;
}
namespace TL2D {
class CTexturePrim;
}

class CMoviePlayer {
 public:
  CMoviePlayer() = default;
  ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer &) = delete;
  CMoviePlayer &operator=(const CMoviePlayer &) = delete;

  // Creates the library when there is none; always true.
  bool CreateVideoLibrary();
  // Loads the movie paused at its start; `soundBank` (or null) goes to
  // bank 2 at `volume` 0..127. False (logged) when it cannot be loaded;
  // the previous movie is gone by then.
  bool Load(const char *name, const char *soundBank, int32_t volume);
  // Any thread: reads the movie and decodes its first frame now, so that
  // the next Load, if it is of this name, only makes the texture. A
  // preparation the next Load does not use is dropped by it; a failed one
  // is left for Load to find and report.
  void Prepare(const char *name);
  // Numbers 1 to 3: the story movies with their sound; others false.
  bool LoadStoryMovie(int32_t number);
  // Unloads the movie; the texture and the path stay.
  void Stop();
  void Play();
  void Rewind();
  void Hold();
  // Once a frame: a looping movie at its end starts again.
  void Update();
  // The quad's index, or 0 when nothing is drawn.
  int32_t Draw(int32_t priority);
  bool IsLoaded(const char *name) const;
  int32_t GetFrameRate() const;
  bool IsEnded() const;
  // The library, the primitive and the texture go (before the device).
  void Release();

  // The clock later loads run on (null: the library's steady clock).
  void SetClock(MovieClockFunc clock, void *argument) {
    clock_ = clock;
    clockArgument_ = argument;
  }
  void SetLoop(bool loop) { loop_ = loop; }
  bool IsLooping() const { return loop_; }
  bool IsPlaying() const { return playing_; }
  IDirect3DTexture9 *GetTexture() const { return texture_; }

 private:
  struct Preparation {
    std::string path;
    std::shared_ptr<KzmX::KzmMemFileMounter> file;
    PreparedMoviePtr movie;
  };

  void ReleaseTexture();
  void DeletePrimitive();
  // The movie read whole into a memory file and opened from there; null
  // when the file cannot be read.
  static std::unique_ptr<Preparation> PrepareFile(const std::string &path);
  // The preparation of `path`, else null (any other is dropped).
  std::unique_ptr<Preparation> TakePreparation(const std::string &path);

  CVideoLibrary *library_ = nullptr;
  IDirect3DTexture9 *texture_ = nullptr;
  TL2D::CTexturePrim *primitive_ = nullptr;
  std::string path_;
  bool loaded_ = false;
  bool playing_ = false;
  bool loop_ = false;
  bool hasSound_ = false;
  std::shared_ptr<KzmX::KzmMemFileMounter> memoryFile_;
  MovieClockFunc clock_ = nullptr;
  void *clockArgument_ = nullptr;

  std::mutex preparationMutex_;
  std::unique_ptr<Preparation> preparation_;
};

// The one player, made on first use; at exit it is released once more.
CMoviePlayer *GetMoviePlayer();
// GetMoviePlayer()->CreateVideoLibrary().
bool CreateVideoLibrary();

// "/data/movie/<name>", or empty for a name that is not one plain path
// component or does not fit 256 bytes.
std::string MakeMoviePath(const char *name);

#endif
