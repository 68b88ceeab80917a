// Any bytes as the matched members' entries (names, locations, the rest
// of their 140 bytes), their scores and the messages their slots hold,
// through the monitors' panel records, ranking and message rules. Whatever
// a peer sends, its name reads back as its letters and its location
// unchanged through the markup's escape rule, both cut at their fields,
// the ranks stay within 1..players and follow the scores, no message
// outside 0..3 shows, and everything its panel's cell lays out stays
// inside the cell or its location line.
#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "play-match-monitors.h"

namespace {

constexpr size_t kPeerBytes = kPlayerEntryRecordBytes + 4 + 1;

// The literal text of one escaped run, read as the markup parser reads it:
// inside an escape only "[/esc]" ends it; outside, "[[" is one bracket and
// "[esc:]" opens the escape again.
std::string ReadEscaped(const std::string &markup, size_t from) {
  std::string text;
  bool escaped = false;
  for (size_t i = from; i < markup.size();) {
    if (escaped && markup.compare(i, 6, "[/esc]") == 0) {
      escaped = false;
      i += 6;
    } else if (!escaped && markup.compare(i, 6, "[esc:]") == 0) {
      escaped = true;
      i += 6;
    } else if (!escaped && markup.compare(i, 2, "[[") == 0) {
      text += '[';
      i += 2;
    } else {
      check(escaped);
      text += markup[i++];
    }
  }
  check(!escaped);
  return text;
}

void CheckText(const std::string &markup, const uint8_t *field, size_t bytes) {
  static const std::string kPrefix = "[c:FFF][sz:16]";
  check(markup.compare(0, kPrefix.size(), kPrefix) == 0);
  const char *raw = reinterpret_cast<const char *>(field);
  check(ReadEscaped(markup, kPrefix.size()) == std::string(raw, strnlen(raw, bytes)));
}

void CheckCell(int32_t cell, const MatchPanelRecord &panel) {
  PanelBox box = PanelCellBox(cell), line = PanelLocationBox(cell);
  auto inside = [](const PanelCellItem &item, const PanelBox &in) {
    return item.x >= in.x && item.x < in.x + in.width && item.y >= in.y && item.y < in.y + in.height;
  };
  for (const PanelCellItem &item : LayoutPanelCell(cell, panel))
    check(inside(item, box) || (item.text && item.content == panel.location && inside(item, line)));
  // The strips' texts stay below the cells' location lines, in the target.
  for (const PanelTextItem &text : LayoutPanelTexts(cell, panel))
    check(text.box.y >= line.y + line.height && text.box.x >= 0 &&
          text.box.x + text.box.width <= PlayerPanelTarget::kWidth &&
          text.box.y + text.box.height <= PlayerPanelTarget::kHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  int32_t scores[kMatchPositions] = {};
  int32_t players = size > 0 ? 1 + data[0] % kMatchPositions : 1;
  SideMessageFollower followers[kMatchPositions];
  MonitorMessage own;
  own.Enable(true);
  MatchPanelRecord panels[kMatchPositions];
  int32_t entries = 0;
  for (int32_t p = 0; p < kMatchPositions; ++p) {
    size_t at = 1 + (size_t)p * kPeerBytes;
    if (at + kPeerBytes > size) break;
    PlayerEntryRecord entry;
    std::memcpy(entry.bytes, data + at, kPlayerEntryRecordBytes);
    MatchPanelRecord &panel = panels[entries++];
    panel = ReadMatchPanelRecord(entry);
    panel.own = (data[at] & 1) != 0;
    // The strips' texts there are, by the entry's second byte's bits.
    for (int32_t i = 0; i < kPanelAppealTexts; ++i) panel.appealTexts[i] = (entry.bytes[1] >> i & 1) ? "x" : "";
    panel.title = (entry.bytes[2] & 1) ? "t" : "";
    const char *name = reinterpret_cast<const char *>(entry.bytes + 1);
    check(panel.name == std::string(name, strnlen(name, kPanelNameBytes)));
    CheckText(panel.location, entry.bytes + 10, kPanelLocationBytes);
    std::memcpy(&scores[p], data + at + kPlayerEntryRecordBytes, 4);
    uint8_t message = data[at + kPlayerEntryRecordBytes + 4];
    int32_t shown = followers[p].Follow(message);
    check(shown >= -1 && shown <= 3);
    int32_t sent = StepOwnMessageButtons(message >> 4, (message & 8) != 0, &own, p & 1);
    check(sent >= -1 && sent <= 4);
    own.Step();
    check(own.Shown() >= -1 && own.Shown() <= 3);
  }
  MatchRanking ranking = RankMatchScores(scores, players);
  for (int32_t p = 0; p < entries; ++p) {
    MatchPanelRecord &panel = panels[p];
    panel.rank = ranking.rank[p];
    panel.score = scores[p];
    panel.difference = OwnScoreDifference(scores, ranking, p, players);
    CheckCell(p, panel);
  }
  for (int32_t i = 0; i < players; ++i) {
    int32_t p = ranking.order[i];
    check(ranking.rank[p] >= 1 && ranking.rank[p] <= players);
    if (i > 0) {
      check(scores[ranking.order[i - 1]] >= scores[p]);
      check(ranking.rank[ranking.order[i - 1]] <= ranking.rank[p]);
    }
  }
  for (int32_t p = 0; p < players; ++p) {
    int32_t difference = OwnScoreDifference(scores, ranking, p, players);
    if (ranking.order[0] != p) check(difference <= 0 || scores[p] == scores[ranking.order[0]]);
  }
  MatchMonitorMap map;
  map.SetOwnPosition(size > 1 ? data[1] % kMatchPositions : 0);
  for (int32_t p = 0; p < kMatchPositions; ++p) check(map.MonitorPosition(map.PositionMonitor(p)) == p);
  return 0;
}
