// The waves of the generated music's sources: each source rendered on its
// own grid at its tempo, one bar before its phrases and one after, so a
// plan may start a phrase's audio early and let it ring on.
#include "synth-jobs.h"
#include "synth.h"

namespace synth {

Grid AutomaGrid(const AutomaSource &source) {
  Grid grid;
  grid.tempo = source.tempo;
  grid.beatsPerBar = 4;
  grid.bars = kAutomaLeadBars + kAutomaTailBars;
  for (const AutomaPhrase &phrase : source.phrases) grid.bars += phrase.bars;
  grid.leadInBeats = 0;
  return grid;
}

std::string AutomaWaveBase(const std::string &dataDir, const AutomaSource &source) {
  return dataDir + "/sound/automa/waves/" + source.path + "/" + source.path + "_" +
         std::to_string(kAutomaWave);
}

std::vector<Job> AutomaJobs(const Content &content, const std::string &dataDir) {
  std::vector<Job> jobs;
  for (const AutomaSource &source : content.automa)
    jobs.push_back([&content, &source, dataDir](std::string *error) {
      Piece piece;
      piece.style = &content.styles.at(source.style);
      piece.grid = AutomaGrid(source);
      piece.key = source.key;
      piece.seed = (uint32_t)source.id;
      uint32_t frames = (uint32_t)GridOnset(piece.grid, (uint64_t)piece.grid.bars * 16);
      std::vector<float> music = RenderPiece(piece, frames, false, kAllParts);
      Level(&music, 2, false, kMusicPeakDb);
      return WriteVorbis(AutomaWaveBase(dataDir, source) + ".t8v", music, kMusicPeakDb, error);
    });
  return jobs;
}

}  // namespace synth
