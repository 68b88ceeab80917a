// The MIX and the player's record of it, without adding a record.
#include "gamedata-manager.h"
#include "genmusic-params.h"
#include "mixinfo/mix-info-content.h"

MixInfoContent MakeMixInfoContent(const MixId &mix_id) {
  MixInfoContent c;
  CAutomationTrackGameData *tracks = GetAutomationTrackGameData();
  if (mix_id && tracks) c.mix = tracks->FindTrack(mix_id);
  if (c.mix) c.parts = GetParams(*c.mix).musics;
  CAutomationRecordGameData *records = GetAutomationRecordGameData();
  if (mix_id && records && records->HasRecord(mix_id)) c.record = *records->GetOrCreateRecord(mix_id);
  return c;
}
