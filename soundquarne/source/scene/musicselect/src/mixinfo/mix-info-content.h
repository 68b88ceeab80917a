// What the MIX information panel shows for a MIX number, read from the
// generated tracks and the player's records of them.
#ifndef MUSICSELECT_MIXINFO_MIX_INFO_CONTENT_H
#define MUSICSELECT_MIXINFO_MIX_INFO_CONTENT_H

#include <memory>
#include <vector>

#include "chart-generator.h"
#include "gamedata-automation.h"

// The music select package the panel's layer and pictures come from, and
// the priority of its layer and texts.
constexpr int32_t kMixInfoPackage = 35, kMixInfoPriority = 60;

struct MixInfoContent {
  std::shared_ptr<AutomaMusicData> mix;  // null when the store does not hold it
  std::vector<SourcePart> parts;
  AutomaRecordData record;               // empty without one
};

MixInfoContent MakeMixInfoContent(const MixId &mix_id);

#endif
