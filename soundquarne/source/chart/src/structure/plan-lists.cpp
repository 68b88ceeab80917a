// Generate and the three lists of a plan. The route is laid out from a
// one-measure lead-in: each main phrase's audio is placed from its
// pre-margin on and cut where the next one's audio begins (four beats
// earlier under a fill); what runs on becomes a layer. Each source's level
// over time follows from counted on and off events, so a source that is
// turned off and on at one beat stays on.
#include <algorithm>
#include <cmath>

#include "kzm-log.h"
#include "structure/track-generator.h"

namespace AutoDj {
namespace {

// Event types in their order at one beat, with their level steps.
enum EventType { kMainOn, kSubOn, kFillOn, kMainOff, kSubOff, kFillOff };
// Indexed by EventType, so both must keep one order. The steps differ in size so that the sum
// still tells which kind is on: main and sub together make 10001, and taking the main off leaves
// 1, a sub.
constexpr int32_t kLevelSteps[] = {10000, 1, 100, -10000, -1, -100};

struct LevelEvent {
  float beat;
  int type;
  uint32_t music;  // 1-based
};

// The values are also the sort key for entries at one beat: main first, stop last.
enum TrackState { kStateMain = 0, kStateSub = 1, kStateFill = 2, kStateStop = 3 };

int ClassOfLevel(int32_t v) {
  if (v >= 10000) return kStateMain;
  if (v >= 100) return kStateFill;
  if (v > 0) return kStateSub;
  return kStateStop;
}

float BeatOf(float position) { return std::floor(position + 0.01f); }

}  // namespace

using Ver3 = TrackGenerator::TrackGeneratorVer3;

bool Ver3::Generate(const std::vector<MusicDefinition> &musics) {
  if (musics.empty()) {
    // With no sources the section list still gets its end entry, at beat 4, so GetEndBeat has
    // something to find.
    BuildSectionList();
    return false;
  }
  budget_ = kSearchBudget;
  for (const MusicDefinition &music : musics) {
    musics_.push_back(music);
    for (const auto &entry : music.phrases) {
      phrases_.push_back(entry.second);
      // The sizes are taken after the pushes, which makes both indices 1-based, as Phrase and
      // MusicName expect.
      refs_.push_back(PhraseRef{this, (uint32_t)musics_.size(), (uint32_t)phrases_.size()});
    }
  }
  PlanRoute();
  BuildPhraseAndTrackLists();
  BuildSectionList();
  // PlanRoute reports nothing itself; a failed search shows only as an empty route_.
  return !route_.empty();
}

void Ver3::BuildPhraseAndTrackLists() {
  std::vector<LevelEvent> events;
  float l = 4.0f;
  for (size_t i = 0; i < route_.size(); ++i) {
    const RouteStep &step = route_[i];
    const PhraseDefinition &m = Phrase(step.main);
    const std::string &mainMusic = MusicName(step.main);
    const float nextPre = i + 1 < route_.size() ? Phrase(route_[i + 1].main).preMargin : 0.0f;
    const bool hasFill = !step.fill.empty();
    const float f = hasFill ? -fillLength_ : 0.0f;
    log_misc("autoDj", "main: %2.0f %s %s", (double)(l + m.preMargin), mainMusic.c_str(),
             m.name.c_str());
    const float total = m.length - m.preMargin + m.postMargin;
    // Measured from the start of this phrase's audio. With length 16, pre-margin -1 and a next
    // pre-margin of -2 the cut is 15: audio from l - 1 to l + 14, where the next one begins. Under
    // a fill it is 13 and ends at l + 12, where the fill begins.
    const float cut = m.length - m.preMargin + (hasFill ? std::min(nextPre, -4.0f) : nextPre);
    const float body = std::min(cut, total);
    if (body > 0)
      phraseList_.push_back({l + m.preMargin, mainMusic, m.wave, m.start + m.preMargin, body, 0});
    // With a post-margin of 2 the same phrase totals 19 beats, so 4 beats run on as a layer after
    // a body of 15.
    const float rest = total - body;
    if (rest > 0)
      phraseList_.push_back(
          {l + m.preMargin + body, mainMusic, m.wave, m.start + m.preMargin + body, rest, 1});
    events.push_back({BeatOf(l), kMainOn, step.main.music});
    events.push_back({BeatOf(l + m.length + f), kMainOff, step.main.music});
    // For the four beats under the fill the main source counts as a sub, because its main level
    // has already been taken off.
    if (hasFill) {
      events.push_back({BeatOf(l + m.length + f), kSubOn, step.main.music});
      events.push_back({BeatOf(l + m.length), kSubOff, step.main.music});
    }
    if (!step.sub.empty()) {
      const PhraseDefinition &s = Phrase(step.sub);
      const std::string &subMusic = MusicName(step.sub);
      log_misc("autoDj", "sub: %2.0f %s %s", (double)(l + s.preMargin), subMusic.c_str(),
               s.name.c_str());
      // The sub ends with its own length, or four beats earlier under a fill. Its post-margin
      // counts only where it shortens the audio further.
      const float len = std::min(s.length - s.preMargin + f, s.length - s.preMargin + s.postMargin);
      if (len > 0)
        phraseList_.push_back({l + s.preMargin, subMusic, s.wave, s.start + s.preMargin, len, 1});
      // This entry has no source or wave; it spans the main phrase that has a sub under it.
      phraseList_.push_back({l, std::string(), 0, 0.0f, m.length, 2});
      events.push_back({BeatOf(l), kSubOn, step.sub.music});
      events.push_back({BeatOf(l + s.length + f), kSubOff, step.sub.music});
    }
    if (hasFill) {
      const PhraseDefinition &fill = Phrase(step.fill);
      const std::string &fillMusic = MusicName(step.fill);
      const float p = l + m.length - 4.0f;
      log_misc("autoDj", "fill: %2.0f %s %s", (double)p, fillMusic.c_str(), fill.name.c_str());
      // Only the last four beats of the fill phrase are used, whatever its length.
      const float src = fill.start + fill.length - 4.0f;
      // The fill is in front until the next main audio begins, and the rest is a layer. A next
      // pre-margin of -1 and a fill post-margin of 1 give a = 3 and b = 5: three beats in front,
      // then two layered.
      const float a = std::max(4.0f + nextPre, 0.0f);
      const float b = std::max(4.0f + fill.postMargin, 0.0f);
      if (a > 0) phraseList_.push_back({p, fillMusic, fill.wave, src, a, 0});
      if (b - a > 0) phraseList_.push_back({p + a, fillMusic, fill.wave, src + a, b - a, 1});
      events.push_back({BeatOf(p), kFillOn, step.fill.music});
      events.push_back({BeatOf(p + 4.0f), kFillOff, step.fill.music});
    }
    l += m.length;
  }
  // On events must come before off events at one beat. A main that turns into a sub then goes
  // 10000, 10001, 1 and yields one change; the other order would pass through 0 and add a stop
  // entry.
  std::stable_sort(events.begin(), events.end(), [](const LevelEvent &a, const LevelEvent &b) {
    return a.beat != b.beat ? a.beat < b.beat : a.type < b.type;
  });
  struct Entry {
    TrackStateEntry entry;
    uint32_t music;
  };
  std::vector<Entry> entries;
  std::vector<int32_t> levels(musics_.size(), 0);
  std::vector<bool> counted(musics_.size(), false);
  for (const LevelEvent &e : events) {
    // Each source that has events gets one stop entry at beat 0, so its state is known before its
    // first change. Sources outside the route get none.
    if (counted[e.music - 1]) continue;
    counted[e.music - 1] = true;
    entries.push_back({{0.0f, musics_[e.music - 1].name, kStateStop}, e.music});
  }
  for (const LevelEvent &e : events) {
    int32_t &level = levels[e.music - 1];
    int before = ClassOfLevel(level);
    level += kLevelSteps[e.type];
    int after = ClassOfLevel(level);
    // Only a change of class is recorded: a sub added to a source already playing as main leaves
    // no entry.
    if (after != before) entries.push_back({{e.beat, musics_[e.music - 1].name, after}, e.music});
  }
  // Entries of different musics at one beat and state keep the order of
  // the definitions.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
    if (a.entry.beat != b.entry.beat) return a.entry.beat < b.entry.beat;
    if (a.entry.state != b.entry.state) return a.entry.state < b.entry.state;
    return a.music < b.music;
  });
  for (Entry &e : entries) trackList_.push_back(std::move(e.entry));
}

void Ver3::BuildSectionList() {
  float a = 4.0f;
  for (size_t i = 0; i < route_.size(); ++i) {
    const RouteStep &step = route_[i];
    const PhraseDefinition &m = Phrase(step.main);
    // A section lasts as long as the route follows next links; only the first step or a jump opens
    // a new one.
    if (i == 0 || !(step.main == NextPhrase(route_[i - 1].main))) {
      float position = i == 0 ? 0.0f : a;
      // The first section starts at beat 0, ahead of the main phrase at beat 4, so its source is
      // read four beats earlier: a phrase starting at 20 is read from 16. A start below 4 is held
      // at 0.
      float sourceStart = i == 0 ? std::max(m.start - 4.0f, 0.0f) : m.start;
      sectionList_.push_back({position, 0, MusicName(step.main), m.wave, sourceStart});
    }
    if (!step.fill.empty()) {
      const PhraseDefinition &fill = Phrase(step.fill);
      sectionList_.push_back(
          {a + m.length - 4.0f, 1, MusicName(step.fill), fill.wave, fill.length + fill.start - 4.0f});
    }
    a += m.length;
  }
  // The end entry is added for an empty route too; GetEndBeat looks for its kind, 2.
  sectionList_.push_back({a, 2, std::string(), 0, 0.0f});
}

}  // namespace AutoDj
