// Planning: the best of up to 100 generator runs over the definitions of
// the requested source musics.
#include <cmath>
#include <set>

#include "kzm-log.h"
#include "system/system-impl.h"

namespace VavodovevoZizeruzu {

namespace {

constexpr int kMostRuns = 100;
constexpr int kMostFailures = 12;
constexpr int kRunsBeforeEarlyStop = 20;
constexpr float kCloseEnoughSeconds = 30.0f;

// Null stands both for a version without a generator and for a run that found no route;
// GenerateBestTrack counts either as a failure.
std::shared_ptr<AutoDj::TrackGenerator> RunTrackGenerator(
    const VersionedParams &gene, const std::vector<MusicDefinition> &definitions) {
  log_misc("APU", "Generating Music...");
  std::shared_ptr<AutoDj::TrackGenerator> g =
      AutoDj::CreateTrackGenerator((uint32_t)gene.ver, gene.params);
  if (g && g->Generate(definitions)) {
    log_misc("APU", "Generated. Music ID = 0x%08X", g->GetMusicId());
    return g;
  }
  log_misc("APU", "Sorry, Route not found...");
  return nullptr;
}

size_t DistinctMusics(const AutoDj::TrackGenerator &g) {
  std::set<std::string> names;
  for (const SectionEntry &entry : g.GetSectionList()) names.insert(entry.musicName);
  return names.size();
}

}  // namespace

// The number of different source musics decides first, and closeness to the target length only
// breaks ties. For a target of 120 seconds, a run with five musics ending at 200 beats one with
// four ending at 121.
std::shared_ptr<AutoDj::TrackGenerator> GenerateBestTrack(
    const VersionedParams &gene, const std::vector<MusicDefinition> &definitions, float targetSeconds) {
  std::shared_ptr<AutoDj::TrackGenerator> best;
  float bestDiff = 1e10f;
  size_t bestCount = 0;
  int failures = 0;
  size_t n = definitions.size();
  for (int run = 0; run < kMostRuns; ++run) {
    std::shared_ptr<AutoDj::TrackGenerator> g = RunTrackGenerator(gene, definitions);
    if (!g) {
      // Failures add up over the whole loop, not only in a row. The twelfth ends the search, and a
      // track found before it is still returned.
      if (++failures >= kMostFailures) break;
      continue;
    }
    float diff = targetSeconds - g->GetEndTime();
    size_t count = DistinctMusics(*g);
    if (count > bestCount || (count == bestCount && std::fabs(diff) < std::fabs(bestDiff))) {
      best = g;
      bestDiff = diff;
      bestCount = count;
    }
    // The earliest stop is after run index 21. A sixth of the musics, rounded down, may be
    // missing: 10 of 12 are enough, while fewer than six must all be present.
    if (run > kRunsBeforeEarlyStop && std::fabs(bestDiff) < kCloseEnoughSeconds &&
        bestCount >= n - n / 6)
      break;
  }
  return best;
}

bool CVavodovevoZizeruzuSystemImpl::Plan(float targetSeconds) {
  // Results go first, so a Plan that fails below leaves no earlier track visible.
  Clear();
  if (!CheckVersions(current_, "Plan")) return false;
  std::map<std::string, MusicDefinition> definitions;
  std::map<std::string, SourcePart> names;
  const WaveInfoTable &table = VersionTable(current_.dbVer);
  for (const SourcePart &part : current_.musics) {
    WaveInfo info = GetWaveInfo(table, part.musicId);
    if (info.musicId == -1) continue;
    LoadedSourcePart loaded = LoadSourcePart(info, part.grade, false);
    // The name is copied out before the definition is moved away, since it keys both maps.
    std::string name = loaded.definition.name;
    definitions[name] = std::move(loaded.definition);
    // Parts whose definitions share a name collapse into one, the last winning, and found_ comes
    // out in name order rather than request order.
    names[name] = part;
  }
  std::vector<MusicDefinition> list;
  for (auto &[name, definition] : definitions) list.push_back(definition);
  generator_ = GenerateBestTrack(current_.gene, list, targetSeconds);
  if (!generator_) return false;
  // A copy keeps the results tied to the parameters they were planned from, even when SetParams is
  // called later. The generator's own dump then replaces the requested gene text.
  generated_ = current_;
  generated_.gene.params = generator_->DumpText();
  for (const auto &[name, part] : names) found_.push_back(part);
  // Set last, because a non-null system is what makes GetGeneratedMusic return the view.
  view_.system = this;
  return true;
}

}  // namespace VavodovevoZizeruzu
