// Parsing a generator definition. The prize text adds cards by catalogue
// rarity (cards the catalogue does not hold as usable are skipped), the
// options may drop prizes again, and the rates become probabilities in
// unsigned 32-bit arithmetic that end summing to exactly 10000. Any
// malformed prize or rate text rejects the whole definition.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-generator.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"

namespace {

constexpr int32_t kDefaultPrizeWeight = 100;
constexpr int32_t kMaskedPrizes = 30;
constexpr uint32_t kProbabilityTotal = 10000;
constexpr int32_t kRateTotal = 100;
constexpr char kLirvenWord[] = "lirven";

// Control characters count as blanks too; the cast keeps bytes from 0x80 up from comparing as
// negative.
bool is_blank(char c) { return (unsigned char)c <= ' '; }

// Digits at *p into value; false without a digit or beyond int32.
bool read_decimal(const char **p, int32_t *value) {
  // Works on a copy, so a failed read moves neither the caller's position nor its value. Signs are
  // not accepted.
  const char *s = *p;
  if (!std::isdigit((unsigned char)*s)) return false;
  int64_t v = 0;
  while (std::isdigit((unsigned char)*s)) {
    v = v * 10 + (*s++ - '0');
    // Checked after each digit, so v cannot overflow however long the number is.
    if (v > INT32_MAX) return false;
  }
  *value = (int32_t)v;
  *p = s;
  return true;
}

// A card listed again keeps its place and takes the new weight. Going from 100 to 300 adds 200 to
// its rarity's weight and leaves the count alone.
void add_prize(GeneratorTypeRecord *type, int32_t card, int32_t weight) {
  if (!IsGeneratorCardUsable(card)) return;
  int32_t rarity = GetGeneratorCardInfo(card)->rarity;
  // Guards the per-rarity arrays; a card with a rarity outside them still enters the list, but
  // without being counted.
  bool counted = rarity >= 0 && rarity < kGeneratorRarityCount;
  for (GeneratorPrize &prize : type->prizes) {
    if (prize.cardId != card) continue;
    if (counted) type->weightByRarity[rarity] += weight - prize.weight;
    prize.weight = weight;
    return;
  }
  type->prizes.push_back({card, rarity, weight});
  if (counted) {
    type->countByRarity[rarity] += 1;
    type->weightByRarity[rarity] += weight;
  }
}

// Cards beyond the catalogue are skipped one by one, so a range never
// walks further than the catalogue reaches.
void add_range(GeneratorTypeRecord *type, int32_t first, int32_t last, int32_t weight) {
  int32_t end = GetGeneratorCardCount() - 1;
  if (last > end) last = end;
  for (int32_t card = first; card <= last; ++card) add_prize(type, card, weight);
}

// One group "[weight:]ids" ending at the token's end.
bool parse_group(GeneratorTypeRecord *type, const char *p, const char *end) {
  int32_t weight = kDefaultPrizeWeight;
  // The search ends with the token, so a ":" in a later group is not mistaken for this one's.
  // "300:5-7,9" gives cards 5, 6, 7 and 9 the weight 300.
  if (std::memchr(p, ':', (size_t)(end - p))) {
    if (!read_decimal(&p, &weight) || *p != ':') return false;
    ++p;
  }
  while (p < end) {
    int32_t a = 0;
    if (!read_decimal(&p, &a)) return false;
    if (p < end && *p == '-') {
      ++p;
      int32_t b = 0;
      if (p >= end || !read_decimal(&p, &b)) return false;
      // A reversed range such as 7-5 adds nothing and is not an error.
      add_range(type, a, b, weight);
      if (p < end && *p == ',') ++p;
      else if (p < end) return false;
    } else if (p == end) {
      add_prize(type, a, weight);
    } else if (*p == ',') {
      add_prize(type, a, weight);
      ++p;
    } else {
      return false;
    }
  }
  return true;
}

bool parse_prizes(GeneratorTypeRecord *type, const char *text) {
  const char *p = text ? text : "";
  for (;;) {
    while (*p && is_blank(*p)) ++p;
    // A text without groups succeeds here; ParseGeneratorType refuses the empty list later.
    if (!*p) return true;
    const char *end = p;
    while (*end && !is_blank(*end)) ++end;
    if (!parse_group(type, p, end)) return false;
    p = end;
  }
}

// Keeps the per-rarity counts and weights in step with the list, since compute_probabilities works
// from them and not from the prizes.
void remove_prize_at(GeneratorTypeRecord *type, size_t position) {
  const GeneratorPrize prize = type->prizes[position];
  if (prize.rarity >= 0 && prize.rarity < kGeneratorRarityCount) {
    if (type->countByRarity[prize.rarity] > 0) type->countByRarity[prize.rarity] -= 1;
    if (type->weightByRarity[prize.rarity] - prize.weight >= 0)
      type->weightByRarity[prize.rarity] -= prize.weight;
  }
  type->prizes.erase(type->prizes.begin() + (std::ptrdiff_t)position);
}

// Positions are those of the list before any removal, so it is walked
// from the back.
void apply_prize_mask(GeneratorTypeRecord *type, int32_t mask) {
  // Only the first 30 positions are subject to the mask; later prizes always stay. With 4 prizes
  // and mask 5 (binary 101), positions 3 and 1 are removed and 0 and 2 remain.
  size_t n = type->prizes.size() < (size_t)kMaskedPrizes ? type->prizes.size() : kMaskedPrizes;
  for (size_t j = n; j-- > 0;)
    if (!(mask & (1 << j))) remove_prize_at(type, j);
}

void keep_linked_prizes(GeneratorTypeRecord *type) {
  const CPlayerParamGameData *params = GetPlayerParamGameData();
  if (!params) return;
  for (size_t j = type->prizes.size(); j-- > 0;) {
    // Each list covers 256 positions, so position 300 looks at value 44 of list 2. A prize whose
    // list is missing is kept. Walking from the back keeps the positions still to be checked
    // unchanged.
    const PlayerParamData *list = params->FindList(3, (int32_t)(j / 256 + 1));
    if (list && list->GetValue((int32_t)(j % 256)) < 1) remove_prize_at(type, j);
  }
}

// A word of at most 126 characters into out (128 bytes).
bool read_word(const char **p, char *out) {
  int n = 0;
  // "%n" does not count towards sscanf's result, so one converted word gives 1.
  if (std::sscanf(*p, "%126s%n", out, &n) != 1) return false;
  *p += n;
  return true;
}

bool read_option(GeneratorTypeRecord *type, const char **cursor) {
  const char *p = *cursor;
  char letter = *p;
  // The comparison takes in the whole remaining text, so this word is recognised only as the very
  // last option.
  if (letter == 'l' && !std::strcmp(p, kLirvenWord)) {
    keep_linked_prizes(type);
    *cursor = p + sizeof kLirvenWord - 1;
    return true;
  }
  // An option is a letter, one separator character and a value. This test keeps p + 2 within the
  // string; only "m" insists that the separator is ":".
  if (!p[1]) return false;
  const char *value = p + 2;
  switch (letter) {
    case 'b': if (!read_word(&value, type->banner)) return false; break;
    case 'i': if (!read_word(&value, type->illustration)) return false; break;
    case 'p': if (!read_decimal(&value, &type->priority)) return false; break;
    case 'g':
      // "g:3,10" sets kind 3 and period 10.
      if (!read_decimal(&value, &type->guaranteeKind) || *value++ != ',' ||
          !read_decimal(&value, &type->guaranteePeriod))
        return false;
      break;
    case 'm': {
      int32_t item = 0;
      if (p[1] != ':' || !read_decimal(&value, &item)) return false;
      // The player's count of the item serves as the bit mask. Positions refer to the list as it
      // stands now, so a second "m" option works on what the first one left.
      apply_prize_mask(type, GetPlayerItemType6Count(item));
      break;
    }
    default: return false;
  }
  *cursor = value;
  return true;
}

void parse_options(GeneratorTypeRecord *type, const char *text) {
  const char *p = text ? text : "";
  while (std::isprint((unsigned char)*p)) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    // The cursor moves only on success. An unreadable option ends the parsing, but those before it
    // stay in force and the definition is not rejected.
    if (!read_option(type, &p)) return;
  }
}

bool read_rates(GeneratorTypeRecord *type, const char *text) {
  int32_t *r = type->rateByRarity;
  // All six rates must be present; they fill rarities 1 to 6 and leave index 0 alone.
  return text && std::sscanf(text, "%d,%d,%d,%d,%d,%d", &r[1], &r[2], &r[3], &r[4], &r[5], &r[6]) == 6;
}

// Rates 70, 20 and 10, with two cards of rarity 1, one of rarity 2, none of rarity 3 and all
// weights 100, give whole values 7000 and 2000. The rates sum to 100, so the missing 1000 goes to
// the first rarity present, and the result is 8000 and 2000.
bool compute_probabilities(GeneratorTypeRecord *type) {
  uint32_t v = 0, rate_sum = 0;
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) {
    rate_sum += (uint32_t)type->rateByRarity[k];
    if (type->countByRarity[k] > 0) v += (uint32_t)type->rateByRarity[k];
  }
  // Also protects the division by v below.
  if (v == 0) return false;
  uint32_t whole[kGeneratorRarityCount] = {};
  uint32_t *probability = (uint32_t *)type->probabilityByRarity;
  type->totalCount = 0;
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) {
    uint32_t n = (uint32_t)type->countByRarity[k];
    probability[k] = 0;
    // A rarity without prizes keeps probability 0, and n is safe to divide by afterwards.
    if (n == 0) continue;
    // This is the average weight of the rarity's cards times its rate, scaled by 100, so adding
    // more cards of equal weight does not raise the rarity's share.
    uint32_t t = (uint32_t)type->weightByRarity[k] * (uint32_t)type->rateByRarity[k] * 100u / n;
    whole[k] = t / 100;
    probability[k] = t / v;
    type->totalCount += (int32_t)n;
  }
  uint32_t whole_sum = 0;
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) whole_sum += whole[k];
  int32_t c = (int32_t)(kProbabilityTotal - whole_sum);
  if (rate_sum == (uint32_t)kRateTotal && c != 0) {
    for (int32_t k = 1; k < kGeneratorRarityCount; ++k) {
      if (whole[k] == 0) continue;
      // A negative correction larger than the value stops at 0 instead of wrapping around.
      whole[k] = c < 0 && (uint32_t)-c > whole[k] ? 0 : whole[k] + (uint32_t)c;
      break;
    }
    for (int32_t k = 1; k < kGeneratorRarityCount; ++k) probability[k] = whole[k];
  }
  uint32_t s = 0;
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) s += probability[k];
  // Avoids dividing by zero in the scaling that follows.
  if (s == 0) return true;
  uint32_t scaled = 0;
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) scaled += probability[k] = probability[k] * kProbabilityTotal / s;
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) {
    if (probability[k] == 0) continue;
    // Rounding losses go to the first rarity with a probability: three shares of 3333 become 3334,
    // 3333 and 3333.
    probability[k] += kProbabilityTotal - scaled;
    break;
  }
  return true;
}

void copy_text(char *out, size_t size, const char *text) {
  std::snprintf(out, size, "%s", text ? text : "");
}

bool reject(GeneratorTypeRecord *type) {
  *type = GeneratorTypeRecord{};
  return false;
}

}  // namespace

// "A[img:x]B" becomes "AB". A tag that is never closed ends the copy, and text beyond size - 1
// characters is cut.
void StripImageTags(const char *name, char *out, uint32_t size) {
  static const char kTag[] = "[img:";
  uint32_t n = 0;
  for (const char *p = name ? name : ""; *p && n + 1 < size;) {
    if (!std::strncmp(p, kTag, sizeof kTag - 1)) {
      const char *close = std::strchr(p, ']');
      if (!close) break;
      p = close + 1;
      continue;
    }
    out[n++] = *p++;
  }
  if (size) out[n] = '\0';
}

bool ParseGeneratorType(GeneratorTypeRecord *type, const GeneratorDefinition &d) {
  *type = GeneratorTypeRecord{};
  // The record was cleared just before, so a refused id leaves no data of an earlier definition.
  if (d.id >= kGeneratorIdLimit) return false;
  type->id = d.id;
  type->drawMode = d.drawMode;
  type->ticketItemId = d.ticketItemId;
  copy_text(type->name, sizeof type->name - 1, d.name);
  copy_text(type->frameTexture, sizeof type->frameTexture - 1, d.frameTexture);
  StripImageTags(type->name, type->plainName, sizeof type->plainName - 1);
  type->startTime = d.startTime;
  if (!parse_prizes(type, d.prizeText)) return reject(type);
  // Options need the finished prize list, because they remove prizes by position; the
  // probabilities come last, because they depend on the counts left after that.
  parse_options(type, d.optionText);
  if (type->prizes.empty() || !read_rates(type, d.rateText) || !compute_probabilities(type))
    return reject(type);
  // The guarantee and draw count apply only while an entered player still has a prize to gain;
  // otherwise all three fields are reset.
  if (IsPlayerEntered() && !AreAllPrizesOwned(*type)) {
    type->drawCount = GetDrawCount(*type);
  } else {
    type->guaranteeKind = type->guaranteePeriod = type->drawCount = 0;
  }
  type->soldOutMode = d.soldOutMode;
  return IsGeneratorTypeValid(*type);
}
