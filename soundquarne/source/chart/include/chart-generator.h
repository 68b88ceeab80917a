// Generated music, plan and chart: the music definitions of the source
// musics read from their wave information, the seeded music-structure
// generator that plans a route through their phrases at 180 BPM, and the
// writer that assembles the chart of the planned track from the sources'
// per-phrase charts.
//
// Positions and lengths of the plan are beats at 180 BPM. Every choice of a
// plan comes from one MT19937 seeded with the plan's seed, so equal
// parameters and definitions give an equal plan, and equal plans and source
// charts an equal chart text.
#ifndef CHART_GENERATOR_H
#define CHART_GENERATOR_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kzm-property.h"
#include "kzm-std-number.h"

// ---- music definitions and wave information ----

constexpr const char *kWaveInfoFolder = "/data/sound/automa/waves/";

// One token of a chord or root text.
struct ChordToken {
  uint32_t rootBit = 0;    // the root's pitch class above the tonic, as a bit; 0 none
  uint32_t chordMask = 0;  // bits 0..11: the chord's pitch classes
  int32_t degree = 0;      // 1..9; 0 the rest token
};

struct BeatChord {
  int32_t rootDegree = 0, chordDegree = 0;
  uint32_t rootBit = 0, rootLineMask = 0, chordLineMask = 0;
};

struct PhraseDefinition {
  std::string name;
  int32_t wave = 0;
  float start = 0, length = 0, preMargin = 0, postMargin = 0;  // beats
  std::string previous, next;  // empty for none
  uint16_t attributes = 0;
  std::vector<BeatChord> beatChords;
  int32_t transpose = 0;
  std::string partType;
  int32_t partIndex = 0;
};

struct MusicDefinition {
  std::string name;
  std::map<std::string, PhraseDefinition> phrases;

  MusicDefinition() = default;
  MusicDefinition(const MusicDefinition &) = default;
  MusicDefinition &operator=(const MusicDefinition &) = default;
  // A moved-from definition is left with no name and no phrases.
  MusicDefinition(MusicDefinition &&other) noexcept;
  MusicDefinition &operator=(MusicDefinition &&other) noexcept;
};

struct WaveInfo {
  int32_t musicId = -1;
  std::string name, path;
  float tempo = 120.0f;
  int32_t availabilityClass = 0;
  std::string key;
  MusicDefinition definition;
};

using WaveInfoTable = std::map<int32_t, WaveInfo>;

// Wave information versions 1..8; "none" and 0 for unknown ones.
const char *GetWaveInfoVersionName(uint32_t number);
uint32_t GetWaveInfoVersionNumber(const std::string &name);
// "limited" 0 and 2 give 1, 3 gives 3, 4 gives 2, others 0.
int32_t GetWaveAvailabilityClass(uint32_t limited);

// Reads "/data/sound/automa/waves/wave_info_<name>.xml" into the table;
// false, with the table unchanged, when the file cannot be read. A source
// whose "path" is not one plain file name is refused and left out.
bool LoadWaveInfo(WaveInfoTable *table, uint32_t version);
// The same from a document already read (the file readers and the fuzz
// target share it).
void ReadWaveInfoDocument(WaveInfoTable *table, property doc);
WaveInfo GetWaveInfo(const WaveInfoTable &table, int32_t musicId);
MusicDefinition ParseMusicDefinitionNode(property_node node);
std::vector<ChordToken> ParseChordText(const std::string &text);
std::vector<BeatChord> BuildBeatChords(const std::string &root, const std::string &chord,
                                       int beats);

// ---- the music-structure generator ----

struct PhraseEntry {
  float position = 0;
  std::string musicName;  // empty for an overlay marker
  int32_t wave = 0;
  float sourceStart = 0, length = 0;
  int32_t kind = 0;  // 0 body, 1 layer, 2 overlay marker
};

struct SectionEntry {
  float position = 0;
  int32_t kind = 0;  // 0 jump to a new main phrase, 1 fill, 2 end
  std::string musicName;
  int32_t wave = 0;
  float sourceStart = 0;
};

struct TrackStateEntry {
  float beat = 0;
  std::string musicName;
  int32_t state = 0;  // 0 main, 1 sub, 2 fill, 3 stop
};

namespace AutoDj {

// Phrase attribute bits the generator reads.
enum : uint16_t {
  kPhraseImportant = 0x0001,
  kPhraseFillIfPrevious = 0x0004,
  kPhraseAlone = 0x0008,
  kPhraseFillCandidate = 0x0020,
  kPhraseEntry = 0x0080,
  kPhraseBranch = 0x0100,
  kPhraseForcedBranch = 0x0200,
  kPhraseStart = 0x0400,
  kPhraseSongEnd = 0x0800,
  kPhraseAnyChord = 0x2000,
  kPhraseExtraPool = 0x4000
};

class TrackGenerator {
 public:
  class TrackGeneratorVer3;
  virtual ~TrackGenerator() = default;
  virtual bool Generate(const std::vector<MusicDefinition> &musics) = 0;
  virtual const std::vector<PhraseEntry> &GetPhraseList() const = 0;
  virtual const std::vector<SectionEntry> &GetSectionList() const = 0;
  virtual const std::vector<TrackStateEntry> &GetTrackList() const = 0;
  virtual uint32_t GetMusicId() const = 0;
  virtual float GetBpm() const = 0;
  virtual float GetEndBeat() const = 0;
  virtual float GetEndTime() const = 0;
  virtual std::string DumpText() const = 0;

 protected:
  // The definitions given to Generate; a music's number is its index + 1.
  std::vector<MusicDefinition> musics_;
  // All their phrases, music by music, each music's in name order; a
  // phrase's number is its index + 1.
  std::vector<PhraseDefinition> phrases_;
};

// Version 1 ("20180222") is the only one; another key gives null.
std::shared_ptr<TrackGenerator> CreateTrackGenerator(uint32_t version, const std::string &params);
const char *GetTrackGeneratorVersionString(uint32_t version);
uint32_t GetTrackGeneratorVersionNumber(const std::string &name);

}  // namespace AutoDj

// ---- the generated-chart writer ----

// One requested source music with its grade.
struct SourcePart {
  int32_t musicId = 0;
  int32_t grade = 0;
};

namespace QelDj {

class IQelDj {
 public:
  virtual ~IQelDj() = default;
  virtual void Setup() = 0;
  // sourceTexts: per source name its chart texts, indexed by wave number.
  virtual void WriteChartText(const std::map<std::string, std::vector<std::string>> &sourceTexts,
                              const std::vector<SectionEntry> &route,
                              const std::vector<TrackStateEntry> &crewEvents, float fixedTempo,
                              int32_t commentFlag) = 0;
  virtual void SetSource(uint64_t musicId, std::map<std::string, SourcePart> sources) = 0;
  virtual std::string GetLog() const = 0;
  virtual std::string GetChartText() const = 0;
};

// Version 1 ("20180222") is the only one; another number gives null.
std::shared_ptr<IQelDj> CreateQelDj(uint32_t version);
std::string GetVersionString(uint32_t number);
uint32_t GetVersionNumber(const std::string &text);

// The clock of the time-stamp comment line: the shell installs the
// cabinet's; without one the platform's wall clock is read as UTC.
using ChartClock = void (*)(std_tm *now);
void SetChartClock(ChartClock clock);

}  // namespace QelDj

#endif
