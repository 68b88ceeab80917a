// Level, DC offset and loop seam of one decoded voice.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "soundcheck.h"

namespace soundcheck {

namespace {

// Measures 16-bit interleaved samples and turns what lies outside the limits into fault lines.
// CheckVoice takes the peak over all channels together, the DC offset per channel, and the seam
// only when a loop is given. CheckPeak works on a plain ratio, so a caller with samples of another
// width can share its limits.
constexpr double kFullScale = 32768.0;

// The largest sample-to-sample step of every channel over frames [1, end).
int largest_step(const int16_t *s, uint32_t frames, int channels) {
  int largest = 0;
  for (uint32_t i = 1; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      largest = std::max(largest, std::abs(s[i * channels + c] - s[(i - 1) * channels + c]));
  return largest;
}

void check_seam(const std::string &what, const int16_t *s, uint32_t frames, int channels,
                uint32_t start, uint32_t end, std::vector<std::string> *faults) {
  // An end of 0 stands for the last frame, so a loop may give only its start.
  if (end == 0) end = frames;
  if (start >= end || end > frames) {
    faults->push_back(what + ": loop " + std::to_string(start) + ".." + std::to_string(end) +
                      " outside its " + std::to_string(frames) + " frames");
    return;
  }
  int seam = 0;
  for (int c = 0; c < channels; ++c)
    seam = std::max(seam, std::abs(s[(end - 1) * channels + c] - s[start * channels + c]));
  int elsewhere = largest_step(s, frames, channels);
  // The jump back is judged against the voice's own steepest step: a seam of 900 passes where the
  // material already steps by 1200, but not where it steps by 300.
  if (seam > elsewhere)
    faults->push_back(what + ": click at the loop seam (frame " + std::to_string(end) + " to " +
                      std::to_string(start) + "): a step of " + std::to_string(seam) +
                      ", the largest elsewhere " + std::to_string(elsewhere));
}

}  // namespace

void CheckPeak(const std::string &what, double peak, std::vector<std::string> *faults) {
  // Zero has no logarithm, so silence is reported before the conversion.
  if (peak <= 0.0) {
    faults->push_back(what + ": silent");
    return;
  }
  double db = 20.0 * std::log10(peak);
  if (db < kPeakLowDb || db > kPeakHighDb) {
    char text[128];
    std::snprintf(text, sizeof text, ": peaks at %.2f dBFS, outside %.1f to %.1f", db, kPeakLowDb,
                  kPeakHighDb);
    faults->push_back(what + text);
  }
}

void CheckVoice(const std::string &what, const TLSoundLib2017::DecodedPCMData &pcm,
                uint32_t loopStart, uint32_t loopEnd, std::vector<std::string> *faults) {
  int channels = pcm.format->channels;
  uint32_t frames = pcm.Frames();
  const int16_t *s = pcm.Samples16();
  int peak = 0;
  for (uint32_t i = 0; i < frames * channels; ++i) peak = std::max(peak, std::abs((int)s[i]));
  CheckPeak(what, peak / kFullScale, faults);
  // The test of frames keeps an empty voice from dividing by zero below.
  for (int c = 0; c < channels && frames; ++c) {
    double sum = 0;
    for (uint32_t i = 0; i < frames; ++i) sum += s[i * channels + c];
    // A mean of 328 gives 0.01001 and is reported; 327 gives 0.00998 and passes.
    double dc = std::fabs(sum / frames) / kFullScale;
    if (dc >= kMaxDcOffset) {
      char text[96];
      std::snprintf(text, sizeof text, ": DC offset %.2f %% on channel %d", dc * 100.0, c);
      faults->push_back(what + text);
    }
  }
  if (loopStart || loopEnd) check_seam(what, s, frames, channels, loopStart, loopEnd, faults);
}

}  // namespace soundcheck
