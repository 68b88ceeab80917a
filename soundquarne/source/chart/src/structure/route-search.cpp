// The route search: important points to visit, then a walk along next
// links that may jump to another source's important point at each branch
// point. Every branch works on copies of the route and the points, so a
// failed branch leaves its caller's route as it was.
#include <algorithm>

#include "kzm-log.h"
#include "structure/track-generator.h"

namespace AutoDj {
namespace {

void RemoveEqual(PhraseRefs *refs, const PhraseRef &r) {
  refs->erase(std::remove(refs->begin(), refs->end(), r), refs->end());
}

// Sorting has to come first, since std::unique drops only neighbouring duplicates.
void SortUnique(PhraseRefs *refs) {
  std::stable_sort(refs->begin(), refs->end());
  refs->erase(std::unique(refs->begin(), refs->end()), refs->end());
}

int BitCount(uint32_t v) { return __builtin_popcount(v); }

}  // namespace

using Ver3 = TrackGenerator::TrackGeneratorVer3;

// Links are names and hold within one source only. An unknown name gives the empty reference, just
// as an empty one does, so callers test empty() alone.
PhraseRef Ver3::Linked(const PhraseRef &p, const std::string &name) const {
  if (name.empty()) return PhraseRef();
  for (const PhraseRef &r : refs_)
    if (r.music == p.music && Phrase(r).name == name) return r;
  return PhraseRef();
}

bool Ver3::ReachesSongEnd(PhraseRef p) const {
  // A loop of next links without an end is walked once around.
  for (size_t steps = 0; steps <= refs_.size(); ++steps) {
    // A forced branch stops the walk, because the route can't follow the next link past it. The
    // phrase then counts only if it is itself a song end.
    if (Has(p, kPhraseSongEnd) || Has(p, kPhraseForcedBranch)) break;
    PhraseRef next = NextPhrase(p);
    if (next.empty()) break;
    p = next;
  }
  return Has(p, kPhraseSongEnd);
}

// Without an entry phrase in the chain the result is the earliest phrase reached, or p itself if
// it has no previous link.
PhraseRef Ver3::WalkBackToEntry(PhraseRef p) const {
  for (size_t steps = 0; steps <= refs_.size(); ++steps) {
    if (Has(p, kPhraseEntry)) break;
    PhraseRef previous = PreviousPhrase(p);
    if (previous.empty()) break;
    p = previous;
  }
  return p;
}

PhraseRefs Ver3::SelectImportantPointsV1() const {
  PhraseRefs points;
  for (const PhraseRef &r : refs_)
    if (Has(r, kPhraseImportant)) points.push_back(WalkBackToEntry(r));
  // Several important phrases can lead back to one entry, which should be visited once.
  SortUnique(&points);
  return points;
}

PhraseRefs Ver3::SelectImportantPointsV2() {
  const uint32_t m = (uint32_t)musics_.size();
  std::vector<PhraseRefs> own(m);
  PhraseRefs pool, result;
  for (const PhraseRef &r : refs_) {
    if (Has(r, kPhraseImportant)) own[r.music - 1].push_back(r);
    if (Has(r, kPhraseExtraPool)) pool.push_back(r);
  }
  // Picks the source whose first pick should lead to the song end. With three sources this is 0 or
  // 1; with two it is 0, and nothing is drawn.
  int64_t ending = m == 1 ? (int64_t)(int32_t)random_() : (int64_t)IndexBelow(m - 1);
  bool endingFound = false;
  for (uint32_t i = 0; i < m; ++i) {
    PhraseRefs &mine = own[i];
    // The other sources give up their last phrase that reaches the song end before picking, so it
    // goes to the pool and can only come back from there.
    if ((int64_t)i != ending) {
      for (size_t k = mine.size(); k-- > 0;)
        if (ReachesSongEnd(mine[k])) {
          pool.push_back(mine[k]);
          mine.erase(mine.begin() + (long)k);
          break;
        }
    }
    for (int pick = 0; pick < 3 && !mine.empty(); ++pick) {
      size_t chosen = mine.size();
      if (pick == 0 && (int64_t)i == ending) {
        for (size_t k = mine.size(); k-- > 0;)
          if (ReachesSongEnd(mine[k])) {
            chosen = k;
            endingFound = true;
            break;
          }
      }
      // mine.size() stands for "nothing chosen yet", so a random pick is made only when the ending
      // rule found no phrase.
      if (chosen == mine.size()) chosen = IndexBelow((uint32_t)mine.size());
      result.push_back(WalkBackToEntry(mine[chosen]));
      mine.erase(mine.begin() + (long)chosen);
    }
    pool.insert(pool.end(), mine.begin(), mine.end());
  }
  if (!endingFound) {
    for (const PhraseRef &r : pool)
      if (ReachesSongEnd(r)) {
        result.push_back(WalkBackToEntry(r));
        break;
      }
  }
  // Removing every copy of the picked phrase makes the pool shrink each round, so the loop ends.
  // The limit of 15 counts duplicates, so SortUnique can leave fewer points.
  while (!pool.empty() && result.size() < 15) {
    PhraseRef picked = pool[IndexBelow((uint32_t)pool.size())];
    result.push_back(WalkBackToEntry(picked));
    RemoveEqual(&pool, picked);
  }
  SortUnique(&result);
  return result;
}

void Ver3::PlanRoute() {
  PhraseRefs points = minor_ == 2 ? SelectImportantPointsV2() : SelectImportantPointsV1();
  for (const PhraseRef &p : points)
    log_misc("autoDj", "ImpLP: %s %s [%s]", MusicName(p).c_str(), Phrase(p).name.c_str(),
             Phrase(p).partType.c_str());
  PhraseRefs starts;
  for (const PhraseRef &r : refs_)
    if (Has(r, kPhraseStart)) starts.push_back(r);
  // Without a start phrase route_ stays empty, and Generate answers false.
  if (starts.empty()) return;
  Route route(1);
  route[0].main = starts[IndexBelow((uint32_t)starts.size())];
  ContinueRoute(route, points);
}

// Follows next links in a loop and recurses through BranchRoute for jumps. On success it stores
// the finished route in route_; false sends the caller to its next try or its own next link.
bool Ver3::ContinueRoute(Route route, PhraseRefs points) {
  for (;;) {
    // Once the budget is spent every call fails here, so all the pending branches unwind quickly.
    if (budget_ < 0) {
      --budget_;
      return false;
    }
    --budget_;
    const PhraseRef last = route.back().main;
    RemoveEqual(&points, last);
    if (Has(last, kPhraseSongEnd)) {
      int32_t limit = SongEndLimit(budget_);
      // At a budget of 9000 the limit is -35 and any number may remain; at 1000 it is 5, so six
      // remaining points reject this ending.
      if (limit >= 0 && (int32_t)points.size() > limit) {
        log_misc("autoDj", "Song end. but importantPoint not used %d", (int)points.size());
        return false;
      }
      log_misc("autoDj", "Song end.");
      route_ = route;
      log_misc("X", "RESULT: remain %d, power %d", (int)points.size(), (int)budget_);
      return true;
    }
    const PhraseRef next = NextPhrase(last);
    if (Has(last, kPhraseBranch)) {
      bool used = false;
      for (const RouteStep &s : route)
        if (!next.empty() && s.main.phrase == next.phrase) used = true;
      const bool forced = Has(last, kPhraseForcedBranch) || next.empty() || used;
      float run = 0.0f;
      // Adds up the unbroken run of the current source at the end of the route; from 80 beats on a
      // jump is required.
      for (size_t k = route.size(); k-- > 0 && route[k].main.music == last.music;)
        run += Phrase(route[k].main).length;
      const bool mustJump = forced || run >= 80.0f;
      // A required jump draws nothing, because the test stops at mustJump. Swapping the operands
      // would shift all later draws and change the plan of a seed.
      bool attempt = mustJump || IndexBelow(100) < 70;
      if (attempt) {
        // Each try draws afresh and gets its own copies. After three failures an optional jump
        // falls through to the next link, while a required one fails the branch.
        for (int tries = 0; tries < 3; ++tries)
          if (BranchRoute(route, points)) return true;
        if (mustJump) return false;
      }
    }
    if (next.empty()) return false;
    RouteStep step;
    step.main = next;
    route.push_back(step);
  }
}

bool Ver3::BranchRoute(Route route, PhraseRefs points) {
  // From four steps on, intro and start phrases are no longer targets. They leave this branch's
  // points for good, so they don't count as unused at the song end either.
  if (route.size() >= 4) {
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](const PhraseRef &r) {
                                  const std::string &type = Phrase(r).partType;
                                  return type == "Intro" || type == "Start";
                                }),
                 points.end());
  }
  PhraseRefs candidates;
  for (const PhraseRef &r : points)
    if (r.music != route.back().main.music) candidates.push_back(r);
  if (candidates.empty()) return false;
  const PhraseRef target = candidates[IndexBelow((uint32_t)candidates.size())];
  RemoveEqual(&points, target);
  RouteStep step;
  step.main = target;
  route.push_back(step);
  // Taken after the push, which may move the steps; a reference taken earlier could dangle.
  RouteStep &before = route[route.size() - 2];
  const PhraseRef previous = PreviousPhrase(target);
  const int32_t cost = ChordCost(before.main, previous);
  PhraseRef fill;
  // The phrase before the target is the preferred fill if it is marked for that; otherwise one of
  // the target source's fill candidates is drawn.
  if (!previous.empty() && Has(previous, kPhraseFillIfPrevious)) {
    fill = previous;
  } else {
    PhraseRefs fills;
    for (const PhraseRef &r : refs_)
      if (r.music == target.music && Has(r, kPhraseFillCandidate)) fills.push_back(r);
    if (!fills.empty()) fill = fills[IndexBelow((uint32_t)fills.size())];
  }
  // The limit keeps out the 10000 that ChordCost gives for pairs that can't be layered. The sub is
  // the phrase leading up to the target, so the new source is already heard under the old one
  // before the jump.
  if (!previous.empty() && cost < 9900) {
    before.sub = previous;
    before.subFlag = 1;
    before.fill = fill;
  } else {
    // Without a sub, the previous phrase can still serve as the fill when no candidate exists.
    before.fill = fill.empty() ? previous : fill;
  }
  log_misc("autoDj", "last %s -> sub %s with fill %s : HCost = %d", Phrase(before.main).name.c_str(),
           before.sub.empty() ? "-" : Phrase(before.sub).name.c_str(),
           before.fill.empty() ? "-" : Phrase(before.fill).name.c_str(), (int)cost);
  return ContinueRoute(route, points);
}

// Lower is better. Pairs that differ in length, share a source or include a phrase marked alone
// get 10000, and this is tested before the any-chord shortcut.
int32_t Ver3::ChordCost(const PhraseRef &x, const PhraseRef &y) const {
  if (y.empty()) return 400;
  const PhraseDefinition &px = Phrase(x), &py = Phrase(y);
  if (x.music == y.music || px.length != py.length || (px.attributes & kPhraseAlone) ||
      (py.attributes & kPhraseAlone))
    return 10000;
  if (py.attributes & kPhraseAnyChord) return 1;
  static const int kWeights[4] = {20, 5, 10, 5};
  int32_t cost = 1;
  size_t beats = std::min(px.beatChords.size(), py.beatChords.size());
  for (size_t k = 0; k < beats; ++k) {
    uint32_t rootLine = px.beatChords[k].rootLineMask;
    // Counts the notes of y's chord line that x's root line lacks. Masks 0111 and 0001 differ by
    // two bits, which costs 40 on the first beat of a measure but 10 on the second.
    cost += (BitCount(py.beatChords[k].chordLineMask | rootLine) - BitCount(rootLine)) *
            kWeights[k % 4];
  }
  return cost;
}

}  // namespace AutoDj
