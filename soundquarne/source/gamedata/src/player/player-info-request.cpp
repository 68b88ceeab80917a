// The profile's part of the save request: what this credit changed, and
// the festival's energy only when some was earned.
#include "gamedata-player.h"
#include "gamedata-property-file.h"

// Writes the profile's changes into the save request: the card and skill fields as they stand, and
// coins, blaster energy and boosters as amounts earned or used. The festival and its history
// follow only when the earned live energy isn't 0. Rankings have their own writer, which this
// method doesn't call.
bool CPlayerInfoGameData::WriteRequest(property doc, property_node request) const {
  const PlayerInfoData &r = current_;
  WritePropertyU16(doc, request, "appeal_id", r.appeal_id);
  // These fields are 32 bits wide in the record but 16 in the message; the cast keeps the low 16
  // bits.
  WritePropertyS16(doc, request, "skill_level", (int16_t)r.skill_level);
  WritePropertyS16(doc, request, "skill_base_id", (int16_t)r.skill_base_id);
  WritePropertyS16(doc, request, "skill_name_id", (int16_t)r.skill_name_id);
  // The earned amount goes out, not the balance, so spending coins doesn't lower it.
  WritePropertyU32(doc, request, "earned_gamecoin_packet", r.earned_currency[kCurrencyPackets]);
  WritePropertyU32(doc, request, "earned_gamecoin_block", r.earned_currency[kCurrencyBlocks]);
  WritePropertyS32(doc, request, "earned_blaster_energy", r.earned_blaster_energy);
  WritePropertyU64(doc, request, "p_start", r.play_start);
  WritePropertyU64(doc, request, "p_end", r.play_end);
  property_node shop = CreatePropertyChild(doc, request, "ov_shop");
  WritePropertyS32(doc, shop, "used_packet_booster", r.used_packet_booster);
  WritePropertyS32(doc, shop, "used_block_booster", r.used_block_booster);
  // A negative total, left by spending more than was earned, is written too.
  if (r.earned_live_energy == 0) return true;
  property_node festival = CreatePropertyChild(doc, request, "festival");
  WritePropertyS32(doc, festival, "fes_id", r.fes_id);
  WritePropertyS32(doc, festival, "earned_live_energy", r.earned_live_energy);
  for (const LiveEnergyEntry &entry : r.live_energy_history) {
    // Each history entry gets its own node directly under the request, beside the festival node.
    property_node history = CreatePropertyChild(doc, request, "history");
    WritePropertyS32(doc, history, "energy_type", entry.energy_type);
    WritePropertyS32(doc, history, "live_energy", entry.live_energy);
  }
  return true;
}

bool PlayerInfoData::WriteRankings(property doc, property_node request) const {
  for (const auto &[ranking_id, value] : rankings) {
    property_node node = CreatePropertyChild(doc, request, "something");
    WritePropertyS32(doc, node, "ranking_id", ranking_id);
    WritePropertyS64(doc, node, "value", value);
  }
  return true;
}
