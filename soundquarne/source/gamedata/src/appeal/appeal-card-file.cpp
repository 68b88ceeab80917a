// The local card file: "appeal_card_data" with one "card" per record. The
// file's titles and illustrators carry line-break tags that the card face
// lays out itself, so they are stored without them.
#include <cstring>

#include "gamedata-appeal-card.h"
#include "gamedata-property-file.h"
#include "music/music-fields.h"

using namespace music_fields;

namespace {

const char kLineBreakTag[] = "[br:0]";

// Removes the tag until none is left: removing one may join the halves of
// another.
void remove_line_breaks(char *text) {
  const size_t tag_length = sizeof kLineBreakTag - 1;
  while (char *tag = std::strstr(text, kLineBreakTag))
    std::memmove(tag, tag + tag_length, std::strlen(tag + tag_length) + 1);
}

void read_file_info(property_node info, AppealCardInfo *card) {
  ReadRawText(info, "texture", card->texture, sizeof card->texture);
  ReadRawText(info, "title", card->title, sizeof card->title);
  ReadRawText(info, "illustrator", card->illustrator, sizeof card->illustrator);
  char name[] = "message_a";
  for (int32_t m = 0; m < kAppealCardMessageCount; ++m) {
    name[sizeof name - 2] = (char)('a' + m);
    ReadRawText(info, name, card->messages[m], sizeof card->messages[m]);
  }
  ReadU32(info, "distribution_date", &card->loaded_date);
  ReadU8(info, "rarity", &card->rarity);
  ReadU8(info, "generator_no", &card->loaded_generator_bits);
  uint8_t is_default = 0;
  ReadU8(info, "is_default", &is_default);
  card->is_default = is_default != 0;
  ReadU8(info, "genre", &card->genre);
  ReadU16(info, "sort_no", &card->sort_no);
}

}  // namespace

bool CAppealCardInfoGameData::ReadAppealCardFile() {
  local_.clear();
  localIndex_.clear();
  CKzmProperty file(kAppealCardPath, kAppealCardReadFlags, 0);
  return file.GetTree() && ReadAppealCardDocument(file.GetTree());
}

bool CAppealCardInfoGameData::ReadAppealCardDocument(property doc) {
  local_.clear();
  localIndex_.clear();
  property_node root = property_search(doc, nullptr, "/appeal_card_data");
  if (!root) return false;
  for (property_node node = FindPropertyNode(root, "card"); node; node = NextSameNameNode(node)) {
    AppealCardInfo card{};
    uint32_t id = 0;
    if (property_get_attribute_u32(nullptr, node, "id@", &id) >= 0) card.card_id = (uint16_t)id;
    if (property_node info = FindPropertyNode(node, "info")) read_file_info(info, &card);
    remove_line_breaks(card.title);
    remove_line_breaks(card.illustrator);
    card.date = card.loaded_date;
    card.generator_bits = card.loaded_generator_bits;
    localIndex_[card.card_id] = local_.size();
    local_.push_back(card);
  }
  return true;
}
