// The printed-card side of the demo. Titles and textures are plain ASCII
// names of this demo.
#include "cards-demo.h"

#include <cstdio>
#include <sstream>

namespace {

// Writes a printed-card catalogue as XML, and a fixed purchase answer beside it. Each card starts
// from a regular pattern in demo_card, which then overrides chosen ids to create the special
// cases, and card_element turns the result into nodes. Card 0 is written by hand ahead of the
// loop.
constexpr int kLargestCardId = 40;
constexpr int kCardWithoutInfo = 38;

struct DemoGenesisCard {
  int id, version, volume_type, volume, volume_id, rarity, valid, bright, appeal_card_id;
};

// An ordinary card is alone in a volume numbered after its id. Rarity cycles through 1..6, so card
// 10 gets 1 + 9 % 6 = 4 and becomes invalid, as do 4, 16 and so on up to 40.
DemoGenesisCard demo_card(int id) {
  DemoGenesisCard c{id, 3, 0, id, 1, 1 + (id - 1) % 6, 1, 0, 0};
  if (c.rarity == 4) c.valid = 0;
  // These two leave the one-card-per-volume pattern and share a volume, with a gap at volume id 2.
  if (id == 11 || id == 12) {
    c.version = 4;
    c.volume_type = 1;
    c.volume = 2;
    c.volume_id = id == 11 ? 1 : 3;
  }
  if (id == 39) c.version = 9;
  if (id == 5) c.bright = 150;
  if (id == 6) c.bright = -120;
  if (id == 7) c.bright = -5;
  if (id == 1) c.appeal_card_id = 4010;
  if (id == 2) c.appeal_card_id = 4011;
  if (id == 3) c.appeal_card_id = 1001;
  return c;
}

// Values are streamed unescaped. Numbers should come in as int even for "u8" nodes, since a
// uint8_t would print as a character.
template <typename T>
void field(std::ostringstream &x, const char *name, const char *type, const T &value) {
  x << "<" << name << " __type=\"" << type << "\">" << value << "</" << name << ">";
}

void card_element(std::ostringstream &x, const DemoGenesisCard &c) {
  x << "<card id=\"" << c.id << "\">";
  // The element is closed before any info is opened, so this card is well-formed XML with nothing
  // but its id.
  if (c.id == kCardWithoutInfo) {
    x << "</card>";
    return;
  }
  char texture[16];
  // Three digits with leading zeros, so card 7 names gc_007; 16 bytes hold the prefix, any int and
  // the terminator.
  std::snprintf(texture, sizeof texture, "gc_%03d", c.id);
  x << "<info>";
  field(x, "version", "u8", c.version);
  field(x, "volume_type", "u8", c.volume_type);
  field(x, "volume", "u8", c.volume);
  field(x, "volume_id", "u8", c.volume_id);
  field(x, "rarity", "u8", c.rarity);
  field(x, "type", "u8", c.id % 3);
  field(x, "type_id", "u8", 1);
  field(x, "title", "str", "Demo Card " + std::to_string(c.id));
  field(x, "illustrator", "str", "Demo Studio");
  field(x, "texture", "str", texture);
  field(x, "copyright", "u8", 1);
  field(x, "year", "u16", 2018);
  field(x, "frame", "u8", c.id % 3);
  field(x, "valid", "u8", c.valid);
  field(x, "appeal_card_id", "s32", c.appeal_card_id);
  field(x, "character_id", "s32", c.id % 5);
  field(x, "bright", "s16", c.bright);
  field(x, "hp", "s32", 1000 + c.id * 10);
  field(x, "atk", "s32", 200 + c.id);
  field(x, "spd", "s32", 100 + c.id % 7);
  // The remainder is taken first: card 7 gives 3 * 1000 = 3000, and the range is 0..3000.
  field(x, "crt", "s32", c.id % 4 * 1000);
  x << "</info></card>";
}

}  // namespace

std::string genesis_card_file_demo() {
  std::ostringstream x;
  x << "<genesis_card_data>";
  // The file's own card 0, which the test card replaces.
  x << "<card id=\"0\"><info><title __type=\"str\">File Zero</title><valid __type=\"u8\">0</valid></info></card>";
  // Ids run downwards from 40, so the order in the document differs from the order of ids.
  for (int id = kLargestCardId; id >= 1; --id) card_element(x, demo_card(id));
  x << "</genesis_card_data>\n";
  return x.str();
}

std::string buy_answer_demo() {
  return "<qn5_buy><result __type=\"s8\">0</result><gamecoin_packet __type=\"u32\">900</gamecoin_packet>"
         "<gamecoin_block __type=\"u32\">50</gamecoin_block></qn5_buy>\n";
}
