// Coin and credit options: the record's setters and menu steps, and its two
// homes, the credit service's option bytes and "/dev/nvram/qn_coin.xml".
// Invariant kept by the setters: standard, blaster and paradise start are
// never below the start credits, the card print never below the slot's
// minimum.
#include <algorithm>
#include <cstring>

#include "gamedata-cabinet-setting.h"
#include "gamedata-readers.h"
#include "gamedata-setting-rules.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "store/store-file.h"
#include "wbq.h"

namespace {

struct CoinSlotRow {
  const char *text;
  uint8_t code;
  int32_t numerator, denominator;  // price factor
};

// The row number is the coinSlot value, 0..12. The codes have gaps, so loading searches for them.
// Moving a row also affects GetCardPrintMinimum(), which names rows by number, and the limit 12 in
// Step().
const CoinSlotRow kCoinSlots[kCoinSlotCount] = {
    {"1 COIN 1 CREDIT", 0x01, 1, 1},   {"1 COIN 2 CREDITS", 0x02, 1, 2},
    {"1 COIN 3 CREDITS", 0x03, 1, 3},  {"2 COINS 1 CREDIT", 0x08, 2, 1},
    {"2 COINS 3 CREDITS", 0x09, 2, 3}, {"3 COINS 1 CREDIT", 0x0B, 3, 1},
    {"4 COINS 1 CREDIT", 0x0E, 4, 1},  {"5 COINS 1 CREDIT", 0x11, 5, 1},
    {"6 COINS 1 CREDIT", 0x13, 6, 1},  {"7 COINS 1 CREDIT", 0x15, 7, 1},
    {"8 COINS 1 CREDIT", 0x17, 8, 1},  {"9 COINS 1 CREDIT", 0x19, 9, 1},
    {"10 COINS 1 CREDIT", 0x1A, 10, 1}};

// Credit settings are indexes, one less than the count they stand for: 0 is 1 credit and 9 is 10
// credits.
const char *const kCreditTexts[kCreditIndexCount] = {
    "1 CREDIT",  "2 CREDITS", "3 CREDITS", "4 CREDITS", "5 CREDITS",
    "6 CREDITS", "7 CREDITS", "8 CREDITS", "9 CREDITS", "10 CREDITS"};

constexpr char kCoinFile[] = "/dev/nvram/qn_coin.xml";
constexpr uint32_t kCoinDocumentBytes = 1472;
constexpr uint32_t kCoinDocumentFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                        PROP_FLAG_BINARY;

// Option bytes the game reads or writes.
enum {
  kByteFreePlay = 0,
  kByteStart = 1,
  kByteStandardStart = 5,
  kByteBlasterStart = 6,
  kByteParadiseStart = 7,
  // First of five bytes, 8..12, one for each multiple written by WriteCreditOptions(); the next
  // five, 13..17, hold the same multiples with the premium added.
  kByteCardPrint = 8,
  kByteCardPrintPremium = 13,
  kBytePremium = 18,
  kByteCoinSlot = 59
};

// Starting point for reading and writing alike. A write does not fetch the service's bytes first,
// so every byte the game does not set goes out with the value given here.
wbq_credit_options default_options() {
  wbq_credit_options options;
  std::memset(options.bytes, 1, sizeof options.bytes);
  options.bytes[0] = 0;
  options.bytes[4] = 0;
  return options;
}

// The credit index of a credit code, or -1.
int32_t credit_index_of(uint8_t code) {
  // Codes 1..10 become indexes 0..9; code 0 or 11 gives -1, which callers take as "leave the
  // setting alone".
  return code >= 1 && code <= kCreditIndexCount ? code - 1 : -1;
}

// Inverse of credit_index_of(). No valid index gives 0, so callers can test the result for
// failure.
uint8_t credit_code_of(int32_t index) {
  return index >= 0 && index < kCreditIndexCount ? (uint8_t)(index + 1) : 0;
}

// Any value but 1 turns into 1, so an odd stored value is back in 0..1 after one step.
int32_t toggle(int32_t value) { return value == 1 ? 0 : 1; }

// Down/up within 0..9 with wrap-around.
int32_t step_wrapping(int32_t value, int32_t direction) {
  if (direction == kStepNext) return value >= 9 ? 0 : value + 1;
  return value <= 0 ? 9 : value - 1;
}

// Down/up within low..9: down below low wraps to 9, up past 9 to low.
int32_t step_from(int32_t value, int32_t low, int32_t direction) {
  // With low 3, up from 9 gives 3 and down from 3 gives 9.
  if (direction == kStepNext) return value + 1 < 10 ? value + 1 : low;
  return value > low ? value - 1 : 9;
}

void save_coin_file(const CabinetCoinSettings &coin);

}  // namespace

// If the document cannot be created, opened or read, the two defaults below are used. Both results
// go through setters, and the card print's lower limit depends on coinSlot, so the slot must be
// set before this call.
void LoadCoinFile(CabinetCoinSettings *coin, int32_t soft_region) {
  alignas(8) uint8_t buffer[kCoinDocumentBytes];
  property prop = property_create(kCoinDocumentFlags, buffer, sizeof buffer);
  int32_t free_first = 0;
  int32_t card_print = soft_region == kSoftRegionJ ? 0 : 1;
  if (prop) {
    int32_t fd = kzm_fs_open(kCoinFile, 1, 0644);
    if (fd >= 0) {
      int32_t rc = property_read(prop, nullptr, read_descriptor, (uint32_t)fd);
      // Closed before the result is looked at, so a failed read does not leak the descriptor.
      kzm_fs_close(fd);
      if (rc >= 0) {
        ReadPropertyS32(prop, nullptr, "coin/free_first_play", &free_first);
        ReadPropertyS32(prop, nullptr, "coin/genesis_card", &card_print);
      }
    }
    property_destroy(prop);
  }
  coin->SetFreeFirstPlay(free_first);
  coin->SetCardPrintCredits(card_print, soft_region);
}

namespace {

// The file is opened after both nodes exist, so a document missing one of them does not reach
// storage.
void save_coin_file(const CabinetCoinSettings &coin) {
  alignas(8) uint8_t buffer[kCoinDocumentBytes];
  property prop = property_create(kCoinDocumentFlags, buffer, sizeof buffer);
  if (!prop) return;
  if (property_node_create(prop, nullptr, PROP_TYPE_S32, "coin/free_first_play",
                           (int)coin.freeFirstPlay) &&
      property_node_create(prop, nullptr, PROP_TYPE_S32, "coin/genesis_card",
                           (int)coin.cardPrintCredits)) {
    int32_t fd = kzm_fs_open(kCoinFile, 50, 0644);
    if (fd >= 0) {
      property_part_write(prop, nullptr, write_descriptor, (uint32_t)fd);
      kzm_fs_close(fd);
    }
  }
  property_destroy(prop);
}

}  // namespace

// Column i of kMinimum belongs to slot kSlots[i]; other slots and unknown regions have no minimum
// and give 0. The result is a credit index. For region 1 it comes to two coins' worth in all four
// columns: slot 1 gives 2 credits a coin, and minimum 3 means 4 credits.
int32_t GetCardPrintMinimum(int32_t soft_region, int32_t coin_slot) {
  static const int32_t kSlots[] = {0, 1, 2, 4};
  static const int32_t kMinimum[2][4] = {{0, 1, 2, 1}, {1, 3, 5, 2}};
  if (soft_region != 0 && soft_region != 1) return 0;
  for (int i = 0; i < 4; ++i)
    if (kSlots[i] == coin_slot) return kMinimum[soft_region][i];
  return 0;
}

// An index out of range shows the nearest text: -1 reads "1 CREDIT" and 12 reads "10 CREDITS".
const char *CreditCountText(int32_t index) {
  return kCreditTexts[std::clamp(index, 0, kCreditIndexCount - 1)];
}

const char *CoinSlotText(int32_t slot) {
  return slot >= 0 && slot < kCoinSlotCount ? kCoinSlots[slot].text : "";
}

// An unknown slot gives 0/1, so a price scaled by it is 0 and the denominator is still fit to
// divide by.
void CoinSlotFactor(int32_t slot, int32_t *numerator, int32_t *denominator) {
  bool known = slot >= 0 && slot < kCoinSlotCount;
  *numerator = known ? kCoinSlots[slot].numerator : 0;
  *denominator = known ? kCoinSlots[slot].denominator : 1;
}

// An unknown slot falls back to 1, the code of slot 0.
uint8_t CoinSlotCode(int32_t slot) {
  return slot >= 0 && slot < kCoinSlotCount ? kCoinSlots[slot].code : 1;
}

// Slot and start credits come first, because the limits of the later values are derived from them.
// The three mode starts are assigned directly; 3 is above the start value of 1, so the floor
// holds.
void CabinetCoinSettings::SetDefaults(int32_t soft_region) {
  freePlay = 0;
  freeFirstPlay = 0;
  coinSlot = 0;
  SetStartCredits(1);
  standardStartCredits = blasterStartCredits = paradiseStartCredits = 3;
  SetCardPrintCredits(soft_region == kSoftRegionJ ? 0 : 1, soft_region);
  premiumOptionCredits = 0;
}

void CabinetCoinSettings::SetFreePlay(int32_t value) {
  freePlay = value == 1 ? 1 : 0;
}

void CabinetCoinSettings::SetFreeFirstPlay(int32_t value) {
  freeFirstPlay = value == 1 ? 1 : 0;
}

// The three setters run again so that their values rise with the new floor: going from 1 to 5
// lifts a standard start of 3 to 5 and leaves a 7 alone. Lowering the start credits does not bring
// the others down again.
void CabinetCoinSettings::SetStartCredits(int32_t value) {
  startCredits = std::clamp(value, 0, 9);
  SetStandardStartCredits(std::min(standardStartCredits, 10));
  SetBlasterStartCredits(std::min(blasterStartCredits, 10));
  SetParadiseStartCredits(std::min(paradiseStartCredits, 10));
}

// std::clamp needs its lower bound not above the upper one, so startCredits must already be within
// 0..9. The two setters below rely on the same.
void CabinetCoinSettings::SetStandardStartCredits(int32_t value) {
  standardStartCredits = std::clamp(value, startCredits, 9);
}

void CabinetCoinSettings::SetBlasterStartCredits(int32_t value) {
  blasterStartCredits = std::clamp(value, startCredits, 9);
}

void CabinetCoinSettings::SetParadiseStartCredits(int32_t value) {
  paradiseStartCredits = std::clamp(value, startCredits, 9);
}

// The limit is that of the current coinSlot, so change the slot before the card print.
void CabinetCoinSettings::SetCardPrintCredits(int32_t value, int32_t soft_region) {
  cardPrintCredits = std::clamp(value, GetCardPrintMinimum(soft_region, coinSlot), 9);
}

// The slot is stored as given, so pass 0..12. Setting the card print again lifts it to the new
// slot's minimum: in region 1, going from slot 0 to slot 2 turns a card print of 1 into 5.
void CabinetCoinSettings::SetCoinSlot(int32_t value, int32_t soft_region) {
  coinSlot = value;
  SetCardPrintCredits(std::min(cardPrintCredits, 10), soft_region);
}

// Any direction other than kStepNext counts as down, and an unknown row changes nothing. Rows on
// which other values depend go through their setters, so one step may change several members.
void CabinetCoinSettings::Step(int32_t row, int32_t direction, int32_t soft_region) {
  bool up = direction == kStepNext;
  switch (row) {
    case kCoinRowFreePlay: freePlay = toggle(freePlay); break;
    case kCoinRowFreeFirstPlay: freeFirstPlay = toggle(freeFirstPlay); break;
    case kCoinRowCoinSlot:
      // 12 is the last row of kCoinSlots; the wrap keeps the slot a valid index.
      SetCoinSlot(up ? (coinSlot >= 12 ? 0 : coinSlot + 1) : (coinSlot <= 0 ? 12 : coinSlot - 1),
                  soft_region);
      break;
    // Stepping down from 0 wraps to 9, which lifts all three mode starts to 9; stepping back up to
    // 0 leaves them there.
    case kCoinRowStart: SetStartCredits(step_wrapping(startCredits, direction)); break;
    case kCoinRowStandardStart:
      SetStandardStartCredits(step_from(standardStartCredits, startCredits, direction));
      break;
    case kCoinRowBlasterStart:
      SetBlasterStartCredits(step_from(blasterStartCredits, startCredits, direction));
      break;
    case kCoinRowParadiseStart:
      SetParadiseStartCredits(step_from(paradiseStartCredits, startCredits, direction));
      break;
    case kCoinRowCardPrint: {
      // The wrap is between this minimum and 9: in region 1 with slot 2 the choices are 5..9, so
      // up from 9 gives 5 and down from 5 gives 9.
      int32_t minimum = GetCardPrintMinimum(soft_region, coinSlot);
      int32_t next = up ? (cardPrintCredits >= 9 ? minimum : cardPrintCredits + 1)
                        : (cardPrintCredits > minimum ? cardPrintCredits - 1 : 9);
      SetCardPrintCredits(next, soft_region);
      break;
    }
    case kCoinRowPremiumOption:
      premiumOptionCredits = step_wrapping(premiumOptionCredits, direction);
      break;
    default: break;
  }
}

// Compares member by member, so a new member needs a term here or a change to it goes unnoticed.
bool CabinetCoinSettings::Equals(const CabinetCoinSettings &other) const {
  return freePlay == other.freePlay && freeFirstPlay == other.freeFirstPlay &&
         coinSlot == other.coinSlot && startCredits == other.startCredits &&
         standardStartCredits == other.standardStartCredits &&
         blasterStartCredits == other.blasterStartCredits &&
         cardPrintCredits == other.cardPrintCredits &&
         paradiseStartCredits == other.paradiseStartCredits &&
         premiumOptionCredits == other.premiumOptionCredits;
}

// False means the service did not answer, and no member has been changed; Initialize() then sets
// the defaults. After an answer, a byte holding no known code leaves its member as it was, so the
// record should hold usable values before the call.
bool CabinetCoinSettings::LoadFromCreditService(int32_t soft_region) {
  wbq_credit_options options = default_options();
  if (wbq_credit_get_option_blocking(&options) != 0) return false;
  const uint8_t *bytes = options.bytes;
  // Any other byte would be turned into 0 by the setter, so it is kept out here.
  if (bytes[kByteFreePlay] <= 1) SetFreePlay(bytes[kByteFreePlay]);
  for (int32_t slot = 0; slot < kCoinSlotCount; ++slot)
    if (kCoinSlots[slot].code == bytes[kByteCoinSlot]) {
      SetCoinSlot(slot, soft_region);
      break;
    }
  // Start first, so the setters' floors hold whatever the others say.
  int32_t index;
  if ((index = credit_index_of(bytes[kByteStart])) >= 0) SetStartCredits(index);
  if ((index = credit_index_of(bytes[kByteStandardStart])) >= 0) SetStandardStartCredits(index);
  if ((index = credit_index_of(bytes[kByteBlasterStart])) >= 0) SetBlasterStartCredits(index);
  if ((index = credit_index_of(bytes[kByteParadiseStart])) >= 0) SetParadiseStartCredits(index);
  if ((index = credit_index_of(bytes[kBytePremium])) >= 0) SetPremiumOptionCredits(index);
  // The card print comes from the file and not from the service's multiples. This runs last
  // because its lower limit needs the slot set above.
  LoadCoinFile(this, soft_region);
  return true;
}

// Translates indexes back to service codes. A value with no valid code is skipped, which leaves
// the byte from default_options() in place.
bool WriteCreditOptions(const CabinetCoinSettings &coin) {
  wbq_credit_options options = default_options();
  uint8_t *bytes = options.bytes;
  if (coin.freePlay == 0 || coin.freePlay == 1) bytes[kByteFreePlay] = (uint8_t)coin.freePlay;
  bytes[kByteCoinSlot] = CoinSlotCode(coin.coinSlot);
  if (uint8_t code = credit_code_of(coin.startCredits)) bytes[kByteStart] = code;
  if (uint8_t code = credit_code_of(coin.standardStartCredits)) bytes[kByteStandardStart] = code;
  if (uint8_t code = credit_code_of(coin.blasterStartCredits)) bytes[kByteBlasterStart] = code;
  if (uint8_t code = credit_code_of(coin.paradiseStartCredits)) bytes[kByteParadiseStart] = code;
  uint8_t premium = credit_code_of(coin.premiumOptionCredits);
  if (premium) bytes[kBytePremium] = premium;
  uint8_t card = credit_code_of(coin.cardPrintCredits);
  // Writes the price of 1 to 5 prints, without and with the premium option. Card index 1 and
  // premium index 0 are codes 2 and 1, so bytes 8..12 become 2, 4, 6, 8, 10 and bytes 13..17
  // become 3, 5, 7, 9, 11. The largest value, 10 * 5 + 10 = 60, fits a byte.
  for (int times = 1; times <= 5; ++times) {
    bytes[kByteCardPrint + times - 1] = (uint8_t)(card * times);
    bytes[kByteCardPrintPremium + times - 1] = (uint8_t)(card * times + premium);
  }
  return wbq_credit_update_option_blocking(&options) == 0;
}

// Both homes are written because the free first play is kept in the file alone and the card print
// is read back from there. The result tells whether the service took the options and says nothing
// about the file.
bool SaveCoinSettings(const CabinetCoinSettings &coin) {
  save_coin_file(coin);
  return WriteCreditOptions(coin);
}
