// The movie player stand-in: a movie's name, its loop and play flags and a
// frame count, drawn as a dark box over the portrait screen.
#include "component/movie-player.h"

#include <string>

#include "app-numbers.h"

namespace {

constexpr int32_t kScreenWidth = 1080;
constexpr int32_t kScreenHeight = 1920;
constexpr char kMovieFolder[] = "/data/movie/";

CMoviePlayer *g_moviePlayer = nullptr;

}  // namespace

bool CMoviePlayer::Load(const char *name, bool) {
  name_ = name == nullptr ? "" : name;
  frame_ = 0;
  playing_ = false;
  found_ = !name_.empty() && FileExists((kMovieFolder + name_).c_str());
  return found_;
}

void CMoviePlayer::Rewind() {
  playing_ = false;
  frame_ = 0;
}

void CMoviePlayer::Update() {
  if (playing_) frame_++;
}

// The box's layer keeps the priority of the first draw.
void CMoviePlayer::Draw(int32_t priority) {
  if (boxPriority_ < 0) {
    if (!playing_) return;
    box_.Create(priority, 1);
    boxPriority_ = priority;
  }
  box_.Clear();
  if (playing_) box_.AddBox(0, 0, kScreenWidth, kScreenHeight, {0.05f, 0.05f, 0.08f, 1.0f});
  box_.Update();
}

void CMoviePlayer::Release() {
  Rewind();
  if (boxPriority_ < 0) return;
  box_.Clear();
  box_.Update();
}

CMoviePlayer *GetMoviePlayer() {
  if (g_moviePlayer == nullptr) g_moviePlayer = new CMoviePlayer;
  return g_moviePlayer;
}

void ReleaseMoviePlayer() {
  delete g_moviePlayer;
  g_moviePlayer = nullptr;
}
