// The music linked with the sister game: music ids, each with the music
// type for which its link holds, in the order the answer listed them.
// Until an answer fills it the table is empty and nothing is linked.
#ifndef GAMEDATA_LIRVEN_LINK_H
#define GAMEDATA_LIRVEN_LINK_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

// The type the sister game's own entries carry, and the type that asks
// for any link.
constexpr int32_t kLirvenAnyMusicType = 6;

struct LirvenLinkEntry {
  int32_t musicId;
  int32_t musicType;
};

class CLirvenLinkGameData : public CBaseGameData {
 public:
  void Initialize() override {
    Reset();
    IsValid();
  }
  void Finalize() override {}
  // Empties the table; its storage stays for the next answer.
  void Reset() override { links_.clear(); }
  bool IsValid() override { return true; }

  // Appends, from the "lirven_link" node under the node, every "quarne"
  // entry ("music_id", "music_type") and then every "lirven" entry
  // ("music_id", type 6); an unreadable value is 0. Nothing without the
  // node. Always true.
  bool ReadLinkAnswer(property_node answer);

  // Only the first entry of the music decides: linked when its type is the
  // asked one or the asked type is 6.
  bool IsLirvenLinked(int32_t music_id, int32_t music_type) const;
  const std::vector<LirvenLinkEntry> &GetLinks() const { return links_; }

 private:
  std::vector<LirvenLinkEntry> links_;
};

#endif
