// The station's texts (the keyed extend entries of key 4), copied so that
// a later common answer does not change them under the station, and its
// notices.
#include <string>
#include <vector>

#include "gamedata-music-records.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-extend.h"
#include "gamehelper-policy-break.h"

namespace {

std::vector<std::string> g_texts;
bool g_visited = false;

}  // namespace

void LoadStationTexts() {
  g_texts.clear();
  for (int32_t i = 0; i < kStationTextCapacity; ++i)
    if (const char *text = GetExtendKey4Text(i)) g_texts.push_back(text);
}

int32_t GetStationTextCount() { return (int32_t)g_texts.size(); }

const char *GetStationText(int32_t index) {
  return index >= 0 && index < GetStationTextCount() ? g_texts[(size_t)index].c_str() : nullptr;
}

bool HasPolicyBreakNotice() { return IsPlayerEntered() && CountPolicyBreakEntries() > 0; }
void SetStationVisited() { g_visited = true; }
bool IsStationVisited() { return g_visited; }
