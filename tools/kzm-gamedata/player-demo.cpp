// The player-side demo writer. Texts are plain ASCII so that the files read
// the same as stored bytes and as converted service texts.
#include "player-demo.h"

#include <sstream>

namespace {

struct DemoCard {
  int id;
  const char *texture;
  const char *title;  // "[br:0]" marks the card face's line breaks
  const char *illustrator;
  unsigned date;
  int rarity, generators, is_default, genre, sort_no;
};

const DemoCard kCards[] = {
    {4001, "ap_4001", "Welcome[br:0]Card", "Studio", 20190101, 1, 0, 1, 1, 1},
    {4010, "ap_4010", "Spring", "Hana", 20190301, 2, 0b00001, 0, 1, 10},
    {4011, "ap_4011", "Summer[br:0]Night", "Hana", 20190601, 3, 0b00011, 0, 2, 11},
    {4012, "ap_4012", "Autumn", "Kaede", 20190901, 4, 0b00100, 0, 4, 12},
    {1001, "ap_1001", "First[br:0]Series[br:0]Card", "Ink[br:0]Well", 20180101, 1, 0b00101, 1, 3, 1},
    {2005, "ap_2005", "Second Series", "Ink Well", 20181001, 2, 0b01000, 0, 6, 5},
    {3007, "ap_3007", "Third Series", "Lumen", 20191201, 5, 0b10000, 0, 7, 7},
};

void card_element(std::ostringstream &x, const DemoCard &c) {
  x << "<card id=\"" << c.id << "\"><info><texture __type=\"str\">" << c.texture
    << "</texture><title __type=\"str\">" << c.title << "</title><illustrator __type=\"str\">"
    << c.illustrator << "</illustrator>";
  for (char m = 'a'; m <= 'h'; ++m)
    x << "<message_" << m << " __type=\"str\">" << c.texture << " " << m << "</message_" << m << ">";
  x << "<distribution_date __type=\"u32\">" << c.date << "</distribution_date><rarity __type=\"u8\">"
    << c.rarity << "</rarity><generator_no __type=\"u8\">" << c.generators
    << "</generator_no><is_default __type=\"u8\">" << c.is_default
    << "</is_default><genre __type=\"u8\">" << c.genre << "</genre><sort_no __type=\"u16\">"
    << c.sort_no << "</sort_no></info></card>";
}

struct DemoPart {
  int id;
  const char *word;
  int owned;  // -1: no "default" node
};

const DemoPart kParts[] = {
    {1, "Rising", 1}, {2, "Quiet", 1},  {3, "Star", 2},    {4, "Runner", 0},
    {5, "of", 1},     {6, "Dawn", -1},  {7, "Echo", 0},    {8, "Blaster", 0},
    {9, "Night", -1}, {10, "Beat", 1},  {12, "Echo", 0},   {20, "Master", 0},
};

}  // namespace

std::string appeal_card_file_demo() {
  std::ostringstream x;
  x << "<appeal_card_data>";
  for (const DemoCard &card : kCards) card_element(x, card);
  x << "</appeal_card_data>\n";
  return x.str();
}

std::string appeal_card_answer_demo() {
  return "<appealcard>"
         "<info><appeal_id __type=\"u16\">4011</appeal_id><title __type=\"str\">Summer Festival</title>"
         "<date __type=\"u32\">20190701</date><generator_no __type=\"u8\">7</generator_no></info>"
         "<info><appeal_id __type=\"u16\">3007</appeal_id><rarity __type=\"u8\">4</rarity></info>"
         "<info><appeal_id __type=\"u16\">9999</appeal_id><title __type=\"str\">Unknown</title></info>"
         "</appealcard>";
}

std::string akaname_parts_file_demo() {
  std::ostringstream x;
  x << "<akaname_parts>";
  for (const DemoPart &part : kParts) {
    x << "<part id=\"" << part.id << "\"><word __type=\"str\">" << part.word << "</word>";
    if (part.owned >= 0) x << "<default __type=\"u8\">" << part.owned << "</default>";
    x << "</part>";
  }
  x << "</akaname_parts>\n";
  return x.str();
}
