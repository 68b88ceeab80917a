// The chart block: which tracks get charts, their seeds and their use of
// notes, lasers, slams and FX per difficulty, and the tutorial's track.
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "chartgen.h"

namespace chartgen {

namespace {

// A missing attribute and an empty one both come back as an empty string, so callers reject them
// with a single test.
std::string attr(const synth::DescNode &node, const char *key) {
  auto it = node.attrs.find(key);
  return it == node.attrs.end() ? std::string() : it->second;
}

// Three fractions 0..1, one per difficulty.
bool read_use(const synth::DescNode &node, const char *key, double Use::*field, ChartDesc *desc) {
  std::istringstream in(attr(node, key));
  // Too few numbers fail here: "0.1 0.2" stops at the third read. Values read before a bad one are
  // already in desc, which the caller then drops.
  for (int d = 0; d < kDifficulties; ++d) {
    double v = -1;
    // isfinite is needed because NaN passes both range comparisons.
    if (!(in >> v) || !std::isfinite(v) || v < 0 || v > 1) return false;
    desc->use[d].*field = v;
  }
  // A fourth word makes the attribute invalid, while trailing spaces do not.
  std::string rest;
  return !(in >> rest);
}

// The node's track, one of content's.
bool read_track(const synth::DescNode &node, const synth::Content &content, int *id, std::string *error) {
  std::string where = "charts.xml: " + node.name + " " + (attr(node, "track").empty() ? "?" : attr(node, "track"));
  char *end = nullptr;
  std::string track = attr(node, "track");
  // strtol stops at the first character it can't use, so "12a" leaves end on the "a" and is
  // refused below. An empty string leaves end on the terminator, hence the separate test for it.
  long value = std::strtol(track.c_str(), &end, 10);
  if (track.empty() || *end) return *error = where + ": track is needed", false;
  *id = (int)value;
  bool known = false;
  for (const synth::TrackDesc &t : content.tracks) known = known || t.id == *id;
  if (!known) return *error = where + ": no such track in tracks.xml", false;
  return true;
}

// The track is read first because the later messages name it.
bool read_chart(const synth::DescNode &node, const synth::Content &content, ChartDesc *desc,
                std::string *error) {
  if (!read_track(node, content, &desc->track, error)) return false;
  std::string where = "charts.xml: chart " + std::to_string(desc->track);
  char *end = nullptr;
  std::string seed = attr(node, "seed");
  unsigned long s = std::strtoul(seed.c_str(), &end, 10);
  // Zero is refused along with text that isn't a number. The upper limit keeps the cast below from
  // cutting a larger seed down to a different one.
  if (seed.empty() || *end || s == 0 || s > UINT32_MAX)
    return *error = where + ": seed is a whole number from 1", false;
  desc->seed = (uint32_t)s;
  // Pairs each attribute name with the Use member it fills, so one loop reads all four.
  struct Field {
    const char *key;
    double Use::*field;
  } fields[] = {{"density", &Use::density}, {"laser", &Use::laser}, {"slam", &Use::slam}, {"fx", &Use::fx}};
  for (const Field &f : fields)
    if (!read_use(node, f.key, f.field, desc))
      return *error = where + ": " + f.key + " is three fractions from 0 to 1, one per difficulty", false;
  return true;
}

}  // namespace

// The block is cleared once the file has loaded, then filled node by node. After a later error it
// may hold part of the charts, so use it only when this returns true.
bool LoadChartBlock(const std::string &path, const synth::Content &content, ChartBlock *block,
                    std::string *error) {
  synth::DescNode root;
  if (!synth::LoadDescription(path, "charts", &root, error)) return false;
  *block = ChartBlock();
  std::set<int> seen;
  for (const synth::DescNode &node : root.children) {
    if (node.name == "tutorial") {
      // A nonzero track means a tutorial node was already read.
      if (block->tutorialTrack) return *error = "charts.xml: tutorial given twice", false;
      if (!read_track(node, content, &block->tutorialTrack, error)) return false;
      continue;
    }
    if (node.name != "chart") return *error = "charts.xml: unknown node " + node.name, false;
    ChartDesc desc;
    if (!read_chart(node, content, &desc, error)) return false;
    // insert reports false for a track that is already in the set, which catches the duplicate
    // before it is added to the block.
    if (!seen.insert(desc.track).second)
      return *error = "charts.xml: chart " + std::to_string(desc.track) + " given twice", false;
    block->charts.push_back(desc);
  }
  // Tested after the loop so that the tutorial node may stand before or after the chart nodes.
  if (seen.count(block->tutorialTrack))
    return *error = "charts.xml: track " + std::to_string(block->tutorialTrack) + " is the tutorial's", false;
  return true;
}

}  // namespace chartgen
