// The policy-break events as the player-load answer carries them. Dates
// come in milliseconds and are kept as 32-bit second counts.
#include "gamedata-policy-break.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

int32_t child_s32(property_node node, const char *name, int32_t fallback) {
  int32_t value = 0;
  return ReadPropertyS32(nullptr, node, name, &value) > 0 ? value : fallback;
}

uint32_t child_seconds(property_node node, const char *name) {
  uint64_t ms = 0;
  return ReadPropertyU64(nullptr, node, name, &ms) > 0 ? (uint32_t)(ms / 1000) : 0;
}

PolicyBreakEvent read_event(property_node info) {
  PolicyBreakEvent event;
  event.id = child_s32(info, "id", -1);
  event.target_id = child_s32(info, "target_id", -1);
  event.exp = child_s32(info, "exp", 0);
  event.start_time = child_seconds(info, "start_date");
  event.end_time = child_seconds(info, "end_date");
  for (property_node m = FindPropertyNode(info, "music"); m; m = NextSameNameNode(m)) {
    PolicyBreakMusic music;
    music.no = child_s32(m, "no", -1);
    music.point = child_s32(m, "point", 0);
    music.music_id = child_s32(m, "music_id", -1);
    event.musics.push_back(music);
  }
  return event;
}

}  // namespace

int32_t PolicyBreakEvent::GetMaxPoint() const {
  int32_t best = 0;
  for (const PolicyBreakMusic &m : musics)
    if (m.point > best) best = m.point;
  return best;
}

void CPolicyBreakGameData::Reset() {
  events_.clear();
  energies_.clear();
}

void *CPolicyBreakGameData::ReadResponse(property_node answer) {
  property_node pb = FindPropertyNode(answer, "pb");
  if (!pb) return nullptr;
  for (property_node info = FindPropertyNode(pb, "info"); info; info = NextSameNameNode(info))
    events_.push_back(read_event(info));
  for (property_node e = FindPropertyNode(pb, "energy"); e; e = NextSameNameNode(e)) {
    PolicyBreakEnergy energy;
    energy.target_id = child_s32(e, "target_id", -1);
    energy.energy = child_s32(e, "energy", 0);
    energies_.push_back(energy);
  }
  return nullptr;
}

PolicyBreakEvent *CPolicyBreakGameData::GetEvent(int32_t index) {
  return index >= 0 && index < GetEventCount() ? &events_[(size_t)index] : nullptr;
}

PolicyBreakEvent *CPolicyBreakGameData::FindEvent(int32_t id) {
  for (PolicyBreakEvent &event : events_)
    if (event.id == id) return &event;
  return nullptr;
}

const PolicyBreakEnergy *CPolicyBreakGameData::GetEnergy(int32_t index) const {
  return index >= 0 && index < (int32_t)energies_.size() ? &energies_[(size_t)index] : nullptr;
}

const PolicyBreakEnergy *CPolicyBreakGameData::FindEnergy(int32_t target_id) const {
  for (const PolicyBreakEnergy &energy : energies_)
    if (energy.target_id == target_id) return &energy;
  return nullptr;
}

PolicyBreakEnergy *CPolicyBreakGameData::FindEnergy(int32_t target_id) {
  return const_cast<PolicyBreakEnergy *>(static_cast<const CPolicyBreakGameData *>(this)->FindEnergy(target_id));
}
