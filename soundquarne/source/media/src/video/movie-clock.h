// The movie clock: movie time runs with the clock function while the movie
// runs and stands at the paused position while it does not. Guarded by
// the reader's lock (the caller holds it for every operation).
#ifndef MEDIA_VIDEO_MOVIE_CLOCK_H
#define MEDIA_VIDEO_MOVIE_CLOCK_H

#include "media-video.h"

namespace WmvPlayLib {

class MovieClock {
 public:
  MovieClock();
  void SetFunction(MovieClockFunc function, void *argument);
  // Milliseconds; the small bias puts a frame exactly on time in time.
  double Now() const;
  // Only when stopped: movie time goes on from the paused position.
  void Start();
  // Only when running.
  void Freeze();
  // Stopped at `position` (milliseconds).
  void Park(double position);
  bool IsRunning() const { return running_; }

 private:
  MovieClockFunc function_;
  void *argument_ = nullptr;
  double offset_ = 0;
  double pausedPosition_ = 0;
  bool running_ = false;
};

}  // namespace WmvPlayLib

#endif
