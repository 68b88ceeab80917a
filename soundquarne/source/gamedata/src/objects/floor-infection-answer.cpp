// The floor-infection events of the player-load answer.
#include "gamedata-lists.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;

uint32_t read_date_seconds(property_node info, const char *name) {
  uint64_t milliseconds = 0;
  ReadPropertyU64(nullptr, info, name, &milliseconds);
  return (uint32_t)(milliseconds / kMillisecondsPerSecond);
}

FloorInfectionMusic read_music(property_node node) {
  FloorInfectionMusic music;
  ReadPropertyS32(nullptr, node, "no", &music.no);
  ReadPropertyS32(nullptr, node, "point", &music.point);
  ReadPropertyS32(nullptr, node, "music_id", &music.music_id);
  return music;
}

}  // namespace

void CFloorInfectionGameData::ReadFloorInfection(property_node answer) {
  property_node list = FindPropertyNode(answer, "floorinfection");
  for (property_node info = FindPropertyNode(list, "info"); info; info = NextSameNameNode(info)) {
    FloorInfectionEvent event;
    ReadPropertyS32(nullptr, info, "id", &event.id);
    ReadPropertyS32(nullptr, info, "target_id", &event.target_id);
    ReadPropertyS32(nullptr, info, "exp", &event.exp);
    event.start_date = read_date_seconds(info, "start_date");
    event.end_date = read_date_seconds(info, "end_date");
    for (property_node music = FindPropertyNode(info, "music"); music; music = NextSameNameNode(music))
      event.musics.push_back(read_music(music));
    events.push_back(std::move(event));
  }
}

FloorInfectionEvent *CFloorInfectionGameData::GetFloorInfection(int32_t index) {
  return index >= 0 && (size_t)index < events.size() ? &events[index] : nullptr;
}

FloorInfectionEvent *CFloorInfectionGameData::FindFloorInfection(int32_t id) {
  for (FloorInfectionEvent &event : events)
    if (event.id == id) return &event;
  return nullptr;
}
