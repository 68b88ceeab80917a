// The stages as the save request carries them.
#include "gamedata-property-file.h"
#include "gamedata-stage-result.h"

// Writes the stored stages in play order as "info" nodes under "music", then adds the number of
// blastive stages to the request itself.
bool CStageResultGameData::WriteSaveMusic(property doc, property_node request) const {
  property_node music = CreatePropertyChild(doc, request, "music");
  for (int32_t i = 0; music && i < count_; ++i) {
    const StageResultData &stage = stages_[i];
    property_node info = CreatePropertyChild(doc, music, "info");
    // A node that cannot be created ends the list here; the stages already written stay in the
    // document.
    if (!info) break;
    // Track numbers start at 0, so the first stage is sent as 0.
    WritePropertyU8(doc, info, "track_no", (uint8_t)i);
    WritePropertyU32(doc, info, "id", stage.music_id);
    WritePropertyU8(doc, info, "type", (uint8_t)stage.player.difficulty);
    WritePropertyU8(doc, info, "clear_type", (uint8_t)stage.player.clear_mark);
    WritePropertyU8(doc, info, "score_grade", (uint8_t)stage.player.score_grade);
    WritePropertyU32(doc, info, "score", stage.player.score);
  }
  WritePropertyU32(doc, request, "blaster_count", (uint32_t)CountBlastiveStages());
  return true;
}
