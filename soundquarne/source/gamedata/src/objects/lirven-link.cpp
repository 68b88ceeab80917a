// The sister game's link table and the answer that fills it.
#include "gamedata-lirven-link.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

// Collects linked charts from an answer into links_ and tells whether a given chart is among them.
// Entries of both node names land in the same list, the "quarne" ones with their own music type
// and the "lirven" ones with kLirvenAnyMusicType in its place.
int32_t read_link_value(property_node entry, const char *name) {
  int32_t value = 0;
  ReadPropertyS32(nullptr, entry, name, &value);
  return value;
}

}  // namespace

bool CLirvenLinkGameData::ReadLinkAnswer(property_node answer) {
  property_node table = FindPropertyNode(answer, "lirven_link");
  // An answer without the table is a success and adds no links.
  if (!table) return true;
  for (property_node own = FindPropertyNode(table, "quarne"); own; own = NextSameNameNode(own))
    links_.push_back({read_link_value(own, "music_id"), read_link_value(own, "music_type")});
  for (property_node sister = FindPropertyNode(table, "lirven"); sister;
       sister = NextSameNameNode(sister))
    links_.push_back({read_link_value(sister, "music_id"), kLirvenAnyMusicType});
  return true;
}

// Passing kLirvenAnyMusicType as music_type asks about the id alone.
bool CLirvenLinkGameData::IsLirvenLinked(int32_t music_id, int32_t music_type) const {
  for (const LirvenLinkEntry &link : links_)
    if (link.musicId == music_id)
      return link.musicType == music_type || music_type == kLirvenAnyMusicType;
  return false;
}
