// Checks of the sound files under "/data" (the platform core booted and the
// data folder mounted): the default banks against their ".def" lines, the
// level, DC and loop seams of every voice of the banks and demo music, and
// one system voice played through the sound control. Each check adds one
// line per fault.
#ifndef KZM_SOUNDCHECK_H
#define KZM_SOUNDCHECK_H

#include <cstdint>
#include <string>
#include <vector>

#include "tlsound-pcm.h"

namespace soundcheck {

constexpr double kPeakLowDb = -12.0;
constexpr double kPeakHighDb = -0.5;
constexpr double kMaxDcOffset = 0.01;
constexpr int kPlayedBank = 3, kPlayedVoice = 1;

// The level of one voice; loopEnd 0 with loopStart 0 means no loop.
void CheckVoice(const std::string &what, const TLSoundLib2017::DecodedPCMData &pcm,
                uint32_t loopStart, uint32_t loopEnd, std::vector<std::string> *faults);
// A peak of full scale ratio as dBFS, or nothing for silence.
void CheckPeak(const std::string &what, double peak, std::vector<std::string> *faults);

void CheckBanks(std::vector<std::string> *faults);
void CheckMusic(std::vector<std::string> *faults);
// Plays the voice through a sound control on the null back end into a
// recording under scratchDir (a host folder).
void CheckPlayback(const std::string &scratchDir, std::vector<std::string> *faults);

}  // namespace soundcheck

#endif
