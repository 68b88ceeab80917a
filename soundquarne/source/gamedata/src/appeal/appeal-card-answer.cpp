// The service's card list from the common answer. The service corrects
// cards the cabinet already knows: a record for an unknown id is dropped,
// and each correction starts from the record it replaces.
#include "gamedata-appeal-card.h"
#include "gamedata-property-file.h"
#include "music/music-fields.h"

using namespace music_fields;

namespace {

// Lays the service's corrections over the cards of the local file. ReadAppealCardAnswer empties
// the service list first, so an answer without an "appealcard" node succeeds and leaves the local
// cards as they are. Each record is read into a copy of what Find returns, and the copy goes into
// service_ with its index in serviceIndex_, where Find looks before the local list. The local file
// must be read beforehand, or no id is known.
void read_service_fields(property_node info, AppealCardInfo *card) {
  ReadOverrideText(info, "texture", card->texture, sizeof card->texture);
  ReadOverrideText(info, "title", card->title, sizeof card->title);
  ReadOverrideText(info, "illustrator", card->illustrator, sizeof card->illustrator);
  char name[] = "message_a";
  for (int32_t m = 0; m < kAppealCardMessageCount; ++m) {
    name[sizeof name - 2] = (char)('a' + m);
    ReadOverrideText(info, name, card->messages[m], sizeof card->messages[m]);
  }
  ReadU32(info, "date", &card->loaded_date);
  ReadU8(info, "rarity", &card->rarity);
  ReadU8(info, "generator_no", &card->loaded_generator_bits);
  uint8_t is_default = 0;
  if (ReadU8(info, "is_default", &is_default)) card->is_default = is_default != 0;
  ReadU8(info, "genre", &card->genre);
  ReadU16(info, "sort_no", &card->sort_no);
}

}  // namespace

bool CAppealCardInfoGameData::ReadAppealCardAnswer(property_node answer) {
  service_.clear();
  serviceIndex_.clear();
  property_node list = FindPropertyNode(answer, "appealcard");
  if (!list) return true;
  for (property_node info = FindPropertyNode(list, "info"); info; info = NextSameNameNode(info)) {
    uint16_t id = 0;
    if (!ReadU16(info, "appeal_id", &id) || id == 0) continue;
    // Find also sees corrections stored earlier in this loop, so a second record for an id builds
    // on the first and then replaces it in place.
    const AppealCardInfo *known = Find(id);
    if (!known) continue;
    AppealCardInfo card = *known;
    read_service_fields(info, &card);
    card.date = card.loaded_date;
    card.generator_bits = card.loaded_generator_bits;
    auto held = serviceIndex_.find(id);
    if (held != serviceIndex_.end()) {
      service_[held->second] = card;
    } else {
      serviceIndex_[id] = service_.size();
      service_.push_back(card);
    }
  }
  return true;
}
