// A source music's definition and, for a build, its phrase waves and the
// chart texts of its phrases for one grade, each wave number loaded once.
#include <cstdio>

#include "genmusic-wave.h"
#include "kzm-log.h"

namespace {

const char kWaveModule[] = "APU";
// Slots are kept by wave number; a number from the file beyond this would
// only make a huge empty list.
constexpr int32_t kMostWaveNumbers = 1024;

bool UsableWave(const WaveInfo &info, const PhraseDefinition &phrase) {
  if (phrase.wave >= 0 && phrase.wave < kMostWaveNumbers) return true;
  log_warning(kWaveModule, "%s: wave number %d of phrase %s is out of range; skipped", info.path.c_str(),
              phrase.wave, phrase.name.c_str());
  return false;
}

std::string PartFile(const WaveInfo &info, int32_t wave, const std::string &tail) {
  return std::string(kWaveInfoFolder) + "/" + info.path + "/" + info.path + "_" +
         std::to_string(wave) + tail;
}

void LoadWave(const WaveInfo &info, int32_t wave, LoadedSourcePart *part) {
  if (part->waves.size() < (size_t)wave + 1) part->waves.resize((size_t)wave + 1);
  if (part->waves[(size_t)wave]) return;
  std::string path = PartFile(info, wave, ".t8v");
  std::shared_ptr<DecodedPCMData> data = DecodeSoundFile(path);
  if (!data) return;
  part->waves[(size_t)wave] = AutoDj::WaveProcessor::TrackData::Create(*data, info.tempo, 0);
  if (!part->waves[(size_t)wave]) log_warning(kWaveModule, "%s is not 16-bit stereo; skipped", path.c_str());
}

void LoadChartText(const WaveInfo &info, int32_t wave, int32_t grade, LoadedSourcePart *part) {
  if (part->chartTexts.size() < (size_t)wave + 1) part->chartTexts.resize((size_t)wave + 1);
  if (!part->chartTexts[(size_t)wave].empty()) return;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(PartFile(info, wave, std::string("_") + GradeSuffix(grade) + ".qel"), &bytes) >= 0)
    part->chartTexts[(size_t)wave].assign(bytes.begin(), bytes.end());
}

}  // namespace

const char *GradeSuffix(int32_t grade) {
  static const char *const kSuffixes[] = {"1n", "2a", "3e", "4i", "5m"};
  return grade >= 0 && grade < 5 ? kSuffixes[grade] : "";
}

LoadedSourcePart LoadSourcePart(const WaveInfo &info, int32_t grade, bool withData) {
  LoadedSourcePart part;
  part.definition = info.definition;
  if (!withData) return part;
  for (const auto &[name, phrase] : info.definition.phrases)
    if (UsableWave(info, phrase)) LoadWave(info, phrase.wave, &part);
  for (const auto &[name, phrase] : info.definition.phrases)
    if (phrase.wave >= 0 && phrase.wave < kMostWaveNumbers) LoadChartText(info, phrase.wave, grade, &part);
  return part;
}
