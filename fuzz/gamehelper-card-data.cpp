// The card data from outside: a first byte says what the rest is.
//   0: a genesis card catalogue document, then, each after a zero byte, a
//      prize text, a rate text, an option text, draw bytes, and a service
//      text.
// The catalogue is loaded, its random picks run for every rarity, the
// texts become a generator type, and each draw byte asks for a batch of
// its value (mod 8) of prizes. The service text arrives as the items of a
// draw setting override and as a ticket text list of the common answer. A parsed type keeps its counts within the
// prize list and its probabilities at exactly 10000 (or all 0), and every
// draw gives a prize of the type or the fallback card.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "app-numbers.h"
#include "gamehelper-appeal-draw.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamehelper-generator.h"
#include "gamehelper-genesis.h"
#include "ovm-serv.h"

namespace {

// The pieces between zero bytes (the last one up to the end).
std::vector<std::string> split(const uint8_t *data, size_t size, size_t count) {
  std::vector<std::string> pieces(count);
  size_t piece = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && piece + 1 < count) {
      ++piece;
      continue;
    }
    pieces[piece] += (char)data[i];
  }
  return pieces;
}

void load_catalogue(const std::string &bytes) {
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(bytes.data(), bytes.size(), &memory);
  bool loaded = LoadGenesisCardDocument(prop);
  if (prop) property_destroy(prop);
  check(loaded || GetGeneratorCardCount() == 0);
  if (GetGeneratorCardCount() > 0) check(GetGeneratorCardInfo(0)->id == 0);
  for (int32_t row = 0; row < GetGeneratorCardCount(); ++row) {
    int32_t bright = GetGeneratorCardInfo(row)->bright;
    check(bright >= kGenesisBrightMin && bright <= kGenesisBrightMax);
  }
  for (int32_t rarity = -1; rarity <= 7; ++rarity) {
    int32_t row = PickRandomGeneratorCard(rarity);
    check(row == -1 || IsGeneratorCardUsable(row));
  }
  int32_t rarity = PickGeneratorCardRarity();
  check(rarity >= 2 && rarity <= 6);
}

bool is_prize(const GeneratorTypeRecord &type, int32_t card) {
  if (card == kFallbackPrizeCard) return true;
  for (const GeneratorPrize &prize : type.prizes)
    if (prize.cardId == card) return true;
  return false;
}

void check_type(const GeneratorTypeRecord &type, bool valid) {
  if (!valid) return;
  int32_t total = 0, probability = 0;
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) {
    total += type.countByRarity[k];
    probability += type.probabilityByRarity[k];
  }
  check(total == type.totalCount && total == (int32_t)type.prizes.size());
  check(probability == 10000 || probability == 0);
}

void draw(const GeneratorTypeRecord &type, const std::string &draws) {
  int32_t results[8];
  for (unsigned char byte : draws) {
    int32_t count = byte % 8;
    DrawPrizes(type, results, count, (byte & 0x80) != 0);
    for (int32_t i = 0; i < count; ++i) check(is_prize(type, results[i]));
    check(is_prize(type, PickCardOfRarity(type, byte % 9 - 1)));
  }
}

std::string escape_xml(const std::string &text) {
  std::string out;
  for (char c : text) {
    if ((unsigned char)c < 0x20) continue;
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  }
  return out;
}

void ask_service_text(const std::string &text) {
  std::string value = escape_xml(text);
  std::string answer = "<qn5_common><extend><info><extend_type __type=\"s32\">2</extend_type>"
                       "<param_num_1 __type=\"s32\">1</param_num_1><param_str_1 __type=\"str\">t</param_str_1>"
                       "<param_str_2 __type=\"str\">" + value + "</param_str_2></info>"
                       "<info><extend_type __type=\"s32\">8</extend_type><param_str_1 __type=\"str\">" +
                       value + "</param_str_1></info></extend></qn5_common>";
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(answer.data(), answer.size(), &memory);
  if (!prop) return;
  property_node top = fuzz_top_node(prop);
  if (top) OvmServ::OnCommonAnswer(top);
  property_destroy(prop);
  for (int32_t id : {0, 1, 7, 4001, 65535}) {
    int32_t weight = -1, rarity = -1, bits = -1;
    if (FindAppealDrawItem(id, &weight, &rarity, &bits)) check(weight >= 0 && weight <= 1000);
    char buffer[kTicketTextSize];
    check(std::memchr(GetTicketBonusText(id, buffer), 0, sizeof buffer) != nullptr);
  }
  GetMarkedDrawTitle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  if (size < 1 || data[0] != 0) return 0;
  SeedRandom(size);
  std::vector<std::string> pieces = split(data + 1, size - 1, 6);
  load_catalogue(pieces[0]);
  GeneratorTypeRecord type;
  GeneratorDefinition definition = {1,
                                    (int32_t)(size % 3),
                                    0,
                                    0,
                                    "[img:x]fuzz",
                                    "flame_blue",
                                    pieces[1].c_str(),
                                    pieces[2].c_str(),
                                    pieces[3].c_str(),
                                    0};
  bool valid = ParseGeneratorType(&type, definition);
  check_type(type, valid);
  draw(type, pieces[4]);
  ask_service_text(pieces[5]);
  return 0;
}
