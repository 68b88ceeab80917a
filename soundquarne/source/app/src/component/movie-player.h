// The movie player the menu background plays its movie through. Until the
// video library exists this stand-in decodes nothing: a loaded movie is
// drawn as a dark full-screen box while it plays. It never claims a
// movie file it has not found: Load fails for a name without a file
// under "/data/movie", and the box is drawn all the same so the menus
// keep their backdrop.
#ifndef APP_COMPONENT_MOVIE_PLAYER_H
#define APP_COMPONENT_MOVIE_PLAYER_H

#include <cstdint>
#include <string>

#include "tl2d-primitive.h"

class CMoviePlayer {
 public:
  // True when the movie file exists; the name is kept either way.
  bool Load(const char *name, bool withSound);
  void SetLoop(bool loop) { loop_ = loop; }
  void Play() { playing_ = true; }
  void Rewind();
  void Update();
  void Draw(int32_t priority);
  void Release();

  bool IsPlaying() const { return playing_; }
  bool IsLooping() const { return loop_; }
  bool IsFileFound() const { return found_; }
  const std::string &GetName() const { return name_; }
  int32_t GetFrame() const { return frame_; }

 private:
  std::string name_;
  bool found_ = false;
  bool loop_ = false;
  bool playing_ = false;
  int32_t frame_ = 0;
  int32_t boxPriority_ = -1;
  TL2D::CBoxFillPrim box_;
};

CMoviePlayer *GetMoviePlayer();
// Frees the player (before the 2D engine ends).
void ReleaseMoviePlayer();

#endif
