// The phrase waves of the generated music's sources: each phrase rendered
// on its own grid at its source's tempo, one bar before it and one after,
// so a plan may start its audio early and let it ring on.
#include <cstdio>

#include "synth-jobs.h"
#include "synth.h"

namespace synth {

Grid AutomaGrid(const AutomaSource &source, const AutomaPhrase &phrase) {
  Grid grid;
  grid.tempo = source.tempo;
  grid.beatsPerBar = 4;
  grid.bars = kAutomaLeadBars + phrase.bars + kAutomaTailBars;
  grid.leadInBeats = 0;
  return grid;
}

std::string AutomaWaveBase(const std::string &dataDir, const AutomaSource &source, int wave) {
  return dataDir + "/sound/automa/waves/" + source.path + "/" + source.path + "_" +
         std::to_string(wave);
}

std::vector<Job> AutomaJobs(const Content &content, const std::string &dataDir) {
  std::vector<Job> jobs;
  for (const AutomaSource &source : content.automa)
    for (const AutomaPhrase &phrase : source.phrases)
      jobs.push_back([&content, &source, &phrase, dataDir](std::string *error) {
        Piece piece;
        piece.style = &content.styles.at(source.style);
        piece.grid = AutomaGrid(source, phrase);
        piece.key = source.key;
        piece.seed = (uint32_t)(source.id * 100 + phrase.wave);
        uint32_t frames = (uint32_t)GridOnset(piece.grid, (uint64_t)piece.grid.bars * 16);
        std::vector<float> music = RenderPiece(piece, frames, false, kAllParts);
        Level(&music, 2, false, kMusicPeakDb);
        return WriteVorbis(AutomaWaveBase(dataDir, source, phrase.wave) + ".t8v", music,
                           kMusicPeakDb, error);
      });
  return jobs;
}

}  // namespace synth
