// The version-3 music-structure generator. A plan is a route of steps, each
// a main phrase with an optional sub layered under it and fill over its
// last measure; the search walks each source along its phrases' next links
// and jumps to an important point of another source at branch points. All
// choices come from one MT19937 in a fixed order, so a seed reproduces its
// plan; the search is bounded by a budget spent across all its branches.
#ifndef CHART_STRUCTURE_TRACK_GENERATOR_H
#define CHART_STRUCTURE_TRACK_GENERATOR_H

#include <random>

#include "chart-generator.h"

namespace AutoDj {

struct PhraseRef {
  const TrackGenerator *owner = nullptr;  // null: the empty reference
  uint32_t music = 0, phrase = 0;         // 1-based

  bool empty() const { return owner == nullptr; }
  bool operator==(const PhraseRef &o) const {
    return owner == o.owner && music == o.music && phrase == o.phrase;
  }
  bool operator<(const PhraseRef &o) const {
    return music != o.music ? music < o.music : phrase < o.phrase;
  }
};

struct RouteStep {
  PhraseRef main, sub, fill;
  int32_t subFlag = 0;  // 1: the sub was set by a jump
};

using PhraseRefs = std::vector<PhraseRef>;
using Route = std::vector<RouteStep>;

constexpr int32_t kSearchBudget = 10000;
constexpr uint32_t kMinorVersionDefault = 2;

// How many important points a song end may leave at this budget; negative
// means any number.
int32_t SongEndLimit(int32_t budget);
const char *GetMinorVersionName(uint32_t minor);
uint32_t GetMinorVersionNumber(const std::string &name);

class TrackGenerator::TrackGeneratorVer3 : public TrackGenerator {
 public:
  explicit TrackGeneratorVer3(const std::string &params);

  bool Generate(const std::vector<MusicDefinition> &musics) override;
  const std::vector<PhraseEntry> &GetPhraseList() const override { return phraseList_; }
  const std::vector<SectionEntry> &GetSectionList() const override { return sectionList_; }
  const std::vector<TrackStateEntry> &GetTrackList() const override { return trackList_; }
  uint32_t GetMusicId() const override { return seed_; }
  float GetBpm() const override { return 180.0f; }
  float GetEndBeat() const override;
  float GetEndTime() const override { return GetEndBeat() / 180.0f * 60.0f; }
  std::string DumpText() const override;

  uint32_t MinorVersion() const { return minor_; }
  const Route &GetRoute() const { return route_; }
  // An index below n (n >= 1) from the generator's sequence; n = 1 draws
  // nothing.
  uint32_t IndexBelow(uint32_t n);

 private:
  // Phrases and links.
  const PhraseDefinition &Phrase(const PhraseRef &r) const { return phrases_[r.phrase - 1]; }
  const std::string &MusicName(const PhraseRef &r) const { return musics_[r.music - 1].name; }
  bool Has(const PhraseRef &r, uint16_t bit) const { return (Phrase(r).attributes & bit) != 0; }
  PhraseRef Linked(const PhraseRef &p, const std::string &name) const;
  PhraseRef NextPhrase(const PhraseRef &p) const { return Linked(p, Phrase(p).next); }
  PhraseRef PreviousPhrase(const PhraseRef &p) const { return Linked(p, Phrase(p).previous); }
  bool ReachesSongEnd(PhraseRef p) const;
  PhraseRef WalkBackToEntry(PhraseRef p) const;

  // The search.
  PhraseRefs SelectImportantPointsV1() const;
  PhraseRefs SelectImportantPointsV2();
  void PlanRoute();
  bool ContinueRoute(Route route, PhraseRefs points);
  bool BranchRoute(Route route, PhraseRefs points);
  int32_t ChordCost(const PhraseRef &x, const PhraseRef &y) const;

  // The lists.
  void BuildPhraseAndTrackLists();
  void BuildSectionList();

  float fillLength_ = 4.0f;
  uint32_t minor_ = 0;
  uint32_t seed_ = 0;
  std::mt19937 random_;
  int32_t budget_ = 0;
  PhraseRefs refs_;
  Route route_;
  std::vector<PhraseEntry> phraseList_;
  std::vector<SectionEntry> sectionList_;
  std::vector<TrackStateEntry> trackList_;
};

}  // namespace AutoDj

#endif
