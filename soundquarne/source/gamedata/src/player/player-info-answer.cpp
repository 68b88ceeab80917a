// The player-load answer into the profile. Result 1 carries nothing and
// result 2 only the name; a missing node keeps the reset value (the typed
// readers warn about it).
#include "app-property-strings.h"
#include "gamedata-player.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

// Fills the current profile from the answer and then copies it to the loaded one. The result code
// is read first and decides how far read_profile goes: nothing more, the name alone, or counters,
// relations, lists and festival in turn. The helpers write straight into the record, and the lists
// are appended to, so the record should be reset before each answer or old entries remain.
constexpr uint8_t kResultNone = 1;
constexpr uint8_t kResultNameOnly = 2;

// A signed 16-bit answer value into a 32-bit field.
void read_s16_into(property_node answer, const char *name, int32_t *out) {
  // The reader needs a 16-bit target; the local keeps it from writing into part of a 32-bit field.
  int16_t value = 0;
  if (ReadPropertyS16(nullptr, answer, name, &value) > 0) *out = value;
}

void read_text(property_node node, const char *name, char *out, uint32_t size) {
  ReadPropertyString(node, name, out, size);
}

void read_counters(property_node answer, PlayerInfoData *r) {
  read_text(answer, "code", r->code, sizeof r->code);
  read_text(answer, "qrne_id", r->qrne_id, sizeof r->qrne_id);
  ReadPropertyU16(nullptr, answer, "appeal_id", &r->appeal_id);
  read_s16_into(answer, "skill_level", &r->skill_level);
  read_s16_into(answer, "skill_base_id", &r->skill_base_id);
  read_s16_into(answer, "skill_name_id", &r->skill_name_id);
  ReadPropertyU32(nullptr, answer, "gamecoin_packet", &r->currency[kCurrencyPackets]);
  ReadPropertyU32(nullptr, answer, "gamecoin_block", &r->currency[kCurrencyBlocks]);
  ReadPropertyU32(nullptr, answer, "blaster_energy", &r->blaster_energy);
  ReadPropertyU32(nullptr, answer, "blaster_count", &r->blaster_count);
  // Pairs each node name with the field it fills. A further 32-bit unsigned counter needs only a
  // row here.
  const struct {
    const char *name;
    uint32_t *field;
  } counters[] = {{"play_count", &r->play_count},         {"day_count", &r->day_count},
                  {"today_count", &r->today_count},       {"play_chain", &r->play_chain},
                  {"max_play_chain", &r->max_play_chain}, {"week_count", &r->week_count},
                  {"week_play_count", &r->week_play_count}, {"week_chain", &r->week_chain},
                  {"max_week_chain", &r->max_week_chain}, {"creator_id", &r->creator_id}};
  for (const auto &counter : counters) ReadPropertyU32(nullptr, answer, counter.name, counter.field);
}

void read_relations(property_node answer, PlayerInfoData *r) {
  int8_t relation = 0;
  if (ReadPropertyS8(nullptr, answer, "ovappli/relation", &relation) > 0)
    r->app_relation = (uint8_t)relation;
  ReadPropertyS32(nullptr, answer, "ov_shop/packet_booster", &r->packet_booster);
  ReadPropertyS32(nullptr, answer, "ov_shop/block_booster", &r->block_booster);
  read_text(answer, "vqt_id", r->vqt_id, sizeof r->vqt_id);
  ReadPropertyS32(nullptr, answer, "block_no", &r->block_no);
}

void read_lists(property_node answer, PlayerInfoData *r) {
  property_node factory = FindPropertyNode(answer, "quarn_factory");
  for (property_node info = FindPropertyNode(factory, "info"); info; info = NextSameNameNode(info)) {
    // Declared inside the loop, so an entry without a status can't take over the previous one's.
    int32_t goods_id = 0, status = 0;
    ReadPropertyS32(nullptr, info, "goods_id", &goods_id);
    ReadPropertyS32(nullptr, info, "status", &status);
    // Only goods with status 1 or 3 are kept, and the status itself isn't stored.
    if (status == 1 || status == 3) r->factory_goods.push_back(goods_id);
  }
  for (property_node campaign = FindPropertyNode(answer, "campaign"); campaign;
       campaign = NextSameNameNode(campaign)) {
    int32_t campaign_id = 0;
    bool jackpot = false;
    ReadPropertyS32(nullptr, campaign, "campaign_id", &campaign_id);
    ReadPropertyBool(nullptr, campaign, "jackpot_flg", &jackpot);
    // Only campaigns with the flag set are kept; without a readable flag, jackpot stays false.
    if (jackpot) r->jackpot_campaigns.push_back(campaign_id);
  }
  int8_t cloud = 0;
  // Read into a local first, so an absent node leaves the field's reset value.
  if (ReadPropertyS8(nullptr, answer, "cloud/relation", &cloud) > 0) r->cloud_relation = cloud;
  property_node something = FindPropertyNode(answer, "something");
  for (property_node info = FindPropertyNode(something, "info"); info; info = NextSameNameNode(info)) {
    int32_t ranking_id = 0;
    int64_t value = 0;
    ReadPropertyS32(nullptr, info, "ranking_id", &ranking_id);
    ReadPropertyS64(nullptr, info, "value", &value);
    // Assigned by key, so a repeated ranking id keeps the last value, unlike the lists above,
    // which would hold both.
    r->rankings[ranking_id] = value;
  }
}

void read_festival(property_node festival, PlayerInfoData *r) {
  // When the id can't be read, the record keeps the one it had, which the reset carries over.
  ReadPropertyS32(nullptr, festival, "fes_id", &r->fes_id);
  ReadPropertyS32(nullptr, festival, "live_energy", &r->live_energy);
  for (property_node bonus = FindPropertyNode(festival, "bonus"); bonus;
       bonus = NextSameNameNode(bonus)) {
    // Starts at zero because the entry is added even when one of its fields can't be read.
    LiveEnergyEntry entry{0, 0};
    ReadPropertyS32(nullptr, bonus, "energy_type", &entry.energy_type);
    ReadPropertyS32(nullptr, bonus, "live_energy", &entry.live_energy);
    r->live_energy_bonus.push_back(entry);
  }
}

void read_profile(property_node answer, PlayerInfoData *r) {
  uint8_t result = 0;
  if (ReadPropertyU8(nullptr, answer, "result", &result) > 0) r->result = result;
  // Tests the record's field and not the local, so without a readable result the value already in
  // the record decides.
  if (r->result == kResultNone) return;
  read_text(answer, "name", r->name, sizeof r->name);
  if (r->result == kResultNameOnly) return;
  read_counters(answer, r);
  read_relations(answer, r);
  read_lists(answer, r);
  // Without a festival node, the festival id and energy stay as the reset left them.
  if (property_node festival = FindPropertyNode(answer, "festival")) read_festival(festival, r);
}

}  // namespace

bool CPlayerInfoGameData::ReadResponse(property_node answer) {
  read_profile(answer, &current_);
  // Also runs when the result ended the read early, so both records agree after every answer.
  loaded_ = current_;
  return true;
}
