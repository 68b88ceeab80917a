// Crew placement: each source has a monitor whose weight follows the role
// its music plays (main, sub, fill, stop) and decays by a tenth at every
// placement. The two heaviest monitors stand left and right, keeping their
// sides from the last placement where they can; a lone one stands solo.
// A line is written only where a monitor's kind, place or weight changes.
#include "writer/qel-dj.h"

namespace QelDj {
namespace {

// The numbers matter: they index kNames, and kLeft + kRight = 3 lets Place2 work out the other
// side.
enum Place { kAbsent = 0, kLeft = 1, kRight = 2, kSolo = 3 };

// kind and previousKind both start at -1, so a monitor without an event yet causes no line.
struct Monitor {
  int previousKind = -1, previousState = kAbsent, previousWeight = 0;
  int kind = -1, state = kAbsent, weight = 0;
  int number = 1;
};

const char *KindName(int kind) {
  switch (kind) {
    case 0: return "MainStart";
    case 1: return "SubStart";
    case 2: return "FillInS.";
    case 3: return "Stop";
    default: return "?";
  }
}

int KindWeight(int kind) {
  switch (kind) {
    case 0: return 40;
    case 1: return 20;
    case 2: return 30;
    case 3: return 10;
    default: return 0;
  }
}

const char *SideName(int state, const char *left, const char *right) {
  return state == kLeft ? left : right;
}

// The placement name for a change from h to g, or null for no line.
const char *PlaceName(int h, int g, int weight, bool rising) {
  // In an unchanged place only the two sides have size names. Weight 44 falling to 24 on the left
  // gives APC_LEFT_NORMAL_SMALL; an equal weight counts as not rising.
  if (g == h) {
    if (g != kLeft && g != kRight) return nullptr;
    if (rising) {
      if (weight >= 40) return SideName(g, "APC_LEFT_NORMAL_BIG", "APC_RIGHT_NORMAL_BIG");
      if (weight >= 30) return SideName(g, "APC_LEFT_SMALL_NORMAL", "APC_RIGHT_SMALL_NORMAL");
      return "APC_NON";
    }
    if (weight < 30) return SideName(g, "APC_LEFT_NORMAL_SMALL", "APC_RIGHT_NORMAL_SMALL");
    if (weight < 40) return SideName(g, "APC_LEFT_BIG_NORMAL", "APC_RIGHT_BIG_NORMAL");
    return "APC_NON";
  }
  // The row is the old place and the column the new one. The null diagonal is handled above, and
  // absent to solo below, where the weight picks the name.
  static const char *const kNames[4][4] = {
      {nullptr, "APC_OUT_LEFT", "APC_OUT_RIGHT", nullptr},
      {"APC_LEFT_OUT", nullptr, "APC_OUT_RIGHT", "APC_LEFT_SOLO"},
      {"APC_RIGHT_OUT", "APC_OUT_LEFT", nullptr, "APC_RIGHT_SOLO"},
      {"APC_SOLO_UP_OUT", "APC_SOLO_LEFT", "APC_SOLO_RIGHT", nullptr}};
  if (h == kAbsent && g == kSolo) return weight < 40 ? "APC_TOP_SOLO" : "APC_TOP_DISIDE";
  return kNames[h][g];
}

void Place2(Monitor *best, Monitor *second, int preferred) {
  const int other = 3 - preferred;
  // The heavier monitor's old side decides; the second's counts only if the heavier had none, and
  // preferred only if neither did. If best stood solo and second left, best goes right.
  switch (best->previousState) {
    case kLeft: best->state = kLeft, second->state = kRight; return;
    case kRight: best->state = kRight, second->state = kLeft; return;
    default: break;
  }
  switch (second->previousState) {
    case kLeft: best->state = kRight, second->state = kLeft; return;
    case kRight: best->state = kLeft, second->state = kRight; return;
    default: best->state = preferred, second->state = other; return;
  }
}

void PlacementStep(std::vector<Monitor> *monitors, const Position &at, int preferred,
                   std::string *out) {
  Monitor *best = nullptr, *second = nullptr;
  for (Monitor &m : *monitors) {
    // Integer division: a lasting main goes 40, 44, 44, and a main that turns sub gets 20 + 44 /
    // 10 = 24.
    m.weight = KindWeight(m.kind) + m.weight / 10;
    m.state = kAbsent;
    // A stop reaches at most 10 + 44 / 10 = 14, so a stopped source is absent from its next
    // placement on.
    if (m.weight < 20) continue;
    // The comparison is strict, so of equal weights the monitor with the lower ordinal ranks
    // first.
    if (!best || m.weight > best->weight) {
      second = best;
      best = &m;
    } else if (!second || m.weight > second->weight) {
      second = &m;
    }
  }
  if (best && !second) best->state = kSolo;
  if (best && second) Place2(best, second, preferred);
  for (Monitor &m : *monitors) {
    if (m.kind != m.previousKind || m.state != m.previousState || m.weight != m.previousWeight) {
      const char *name = PlaceName(m.previousState, m.state, m.weight, m.weight > m.previousWeight);
      if (name)
        Append(out, "%03d,%1d,%02d\tSpecialN\t0\t0\tAPC\tMONITOR%d\t%s\t0\n", at.measure, at.beat,
               at.tick, m.number, name);
    }
    // Updated even when no line was written, so the next placement compares with this one.
    m.previousKind = m.kind, m.previousState = m.state, m.previousWeight = m.weight;
  }
}

}  // namespace

void QelDjVer1::WriteCrewPlacement(std::string *out,
                                   const std::vector<TrackStateEntry> &crewEvents) const {
  // Ordinals index both arrays, so they must be distinct and run from 0 to the source count less
  // one; a gap would leave a null name.
  std::vector<Monitor> monitors(sourceCharts_.size());
  std::vector<const std::string *> names(sourceCharts_.size());
  for (const auto &source : sourceCharts_) {
    monitors[(size_t)source.second.ordinal].number = source.second.monitor;
    names[(size_t)source.second.ordinal] = &source.first;
  }
  auto firstChar = [&](size_t ordinal) -> int {
    if (ordinal >= names.size() || names[ordinal]->empty()) return 0;
    return (unsigned char)(*names[ordinal])[0];
  };
  // Gives 1 or 2, left or right, from the names alone, so the same sources get the same side.
  // First letters 'A' and 'B' give 1 + (1 ^ 1) = 1, left.
  const int preferred = 1 + ((firstChar(1) >= firstChar(0)) ^ (firstChar(0) & 1));
  Position placement;
  for (const TrackStateEntry &event : crewEvents) {
    const PartRecord *governing = &parts_[0];
    for (size_t i = 0; i < PartCount(); ++i)
      if (parts_[i].outStartBeats <= event.beat) governing = &parts_[i];
    const int offset = (int)(event.beat - governing->outStartBeats);
    Position at = governing->out;
    // Nine beats into a part with numerator 4 add two measures and one beat.
    at.measure += offset / governing->numerator;
    at.beat += offset % governing->numerator;
    // The step runs only when a later position comes, and before this event's kind is stored, so
    // events sharing a position are placed together. This relies on the events coming in beat
    // order.
    if (placement < at) {
      PlacementStep(&monitors, placement, preferred, out);
      placement = at;
    }
    auto found = sourceCharts_.find(event.musicName);
    int ordinal = found == sourceCharts_.end() ? -1 : found->second.ordinal;
    if (ordinal >= 0) monitors[(size_t)ordinal].kind = event.state;
    if (commentFlag_)
      Append(out, "//%3d,%d,%02d\t%20s-%d %10s\t%.1f\n", at.measure, at.beat, at.tick,
             event.musicName.c_str(), ordinal, KindName(event.state), (double)event.beat);
  }
  // The loop places a position only once a later one comes, so the last position needs its own
  // step.
  PlacementStep(&monitors, placement, preferred, out);
}

}  // namespace QelDj
