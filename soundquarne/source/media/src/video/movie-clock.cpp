// The movie clock over the clock function.
#include "video/movie-clock.h"

#include <chrono>

namespace WmvPlayLib {

namespace {

// Derives movie time from the clock function minus an offset while running, and from a stored
// position while stopped. Start turns the position into an offset; Freeze and Park go back to a
// position.
constexpr double kOnTimeBias = 0.0001;

double SteadyMilliseconds(void *) {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MovieClock::MovieClock() : function_(&SteadyMilliseconds) {}

void MovieClock::SetFunction(MovieClockFunc function, void *argument) {
  function_ = function != nullptr ? function : &SteadyMilliseconds;
  argument_ = function != nullptr ? argument : nullptr;
}

double MovieClock::Now() const {
  return (running_ ? function_(argument_) - offset_ : pausedPosition_) + kOnTimeBias;
}

void MovieClock::Start() {
  if (running_) return;
  // With the function at 5000 and a position of 200, the offset is 4800; at 5040 the movie is at
  // 240.
  offset_ = function_(argument_) - pausedPosition_;
  running_ = true;
}

void MovieClock::Freeze() {
  if (!running_) return;
  pausedPosition_ = function_(argument_) - offset_ + kOnTimeBias;
  running_ = false;
}

void MovieClock::Park(double position) {
  pausedPosition_ = position;
  running_ = false;
}

}  // namespace WmvPlayLib
