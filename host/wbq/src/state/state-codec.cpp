#include <zlib.h>

#include <cstring>

#include "state/state.h"

namespace wbq {

namespace {

const uint8_t kMagic[4] = {'W', 'B', 'Q', 'S'};
const uint32_t kVersion = 4;
const uint32_t kCardsVersion = 3;
const size_t kCounterOffset = 72;
const size_t kOvcoinOffset = 88;
const size_t kCardCountOffset = kStateFileSizeV2 - 4;
const size_t kCardsOffset = kCardCountOffset + 4;

void put32(uint8_t *out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get32(const uint8_t *in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

uint32_t checksum(const uint8_t *bytes, size_t size) {
  return static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(size)));
}

// The four counters in file order.
int32_t *counter(wbq_credit_status *credit, int i) {
  int32_t *fields[4] = {&credit->credits, &credit->coins, &credit->services, &credit->coin_total};
  return fields[i];
}

// Card record fields: id, reference id, balance, salt, digest.
void encode_card(const Card &card, uint8_t *out) {
  std::memcpy(out, card.id, kCardIdLength);
  std::memcpy(out + 16, card.refid, kRefIdLength);
  put32(out + 48, static_cast<uint32_t>(card.balance));
  std::memcpy(out + 52, card.salt, kPinSaltSize);
  std::memcpy(out + 68, card.digest, kPinDigestSize);
}

bool decode_card(const uint8_t *in, Card *card) {
  *card = Card{};
  std::memcpy(card->id, in, kCardIdLength);
  std::memcpy(card->refid, in + 16, kRefIdLength);
  card->balance = static_cast<int32_t>(get32(in + 48));
  std::memcpy(card->salt, in + 52, kPinSaltSize);
  std::memcpy(card->digest, in + 68, kPinDigestSize);
  return card_id_valid(card->id) && refid_valid(card->refid) && card->balance >= 0;
}

void encode_row(const LogRow &row, uint8_t *out) {
  put32(out, row.time);
  put32(out + 4, static_cast<uint32_t>(row.consumed));
  put32(out + 8, static_cast<uint32_t>(row.supplied));
  std::memcpy(out + 12, row.card, kCardIdLength);
}

bool decode_row(const uint8_t *in, LogRow *row) {
  *row = LogRow{};
  row->time = get32(in);
  row->consumed = static_cast<int32_t>(get32(in + 4));
  row->supplied = static_cast<int32_t>(get32(in + 8));
  std::memcpy(row->card, in + 12, kCardIdLength);
  return row->card[0] == 0 || card_id_valid(row->card);
}

size_t tail_offset(const uint8_t *bytes) {
  return kCardsOffset + get32(bytes + kCardCountOffset) * kCardRecordSize;
}

// The size a file of this version and card count has; 0 when none fits.
size_t expected_size(uint32_t version, const uint8_t *bytes, size_t size) {
  if (version == 1) return kStateFileSizeV1;
  if (version == 2) return kStateFileSizeV2;
  if ((version != kCardsVersion && version != kVersion) || size < kCardsOffset) return 0;
  uint32_t count = get32(bytes + kCardCountOffset);
  if (count > kMaxCards) return 0;
  size_t tail = tail_offset(bytes);
  if (version == kCardsVersion) return tail + 4;
  if (size < tail + kTailFixedSize) return 0;
  uint32_t rows = get32(bytes + tail + kTailFixedSize - 4);
  return rows <= kMaxLogRows ? tail + kTailFixedSize + rows * kLogRowSize + 4 : 0;
}

bool decode_tail(const uint8_t *tail, State *state) {
  state->extra = static_cast<int32_t>(get32(tail));
  uint32_t set = get32(tail + 4);
  state->password.set = set == 1;
  std::memcpy(state->password.salt, tail + 8, kPinSaltSize);
  std::memcpy(state->password.digest, tail + 8 + kPinSaltSize, kPinDigestSize);
  uint32_t count = get32(tail + kTailFixedSize - 4);
  for (uint32_t i = 0; i < count; ++i) {
    LogRow row;
    if (!decode_row(tail + kTailFixedSize + i * kLogRowSize, &row)) return false;
    state->rows.push_back(row);
  }
  return state->extra >= 0 && set <= 1;
}

bool decode_cards(const uint8_t *bytes, State *state) {
  uint32_t count = get32(bytes + kCardCountOffset);
  for (uint32_t i = 0; i < count; ++i) {
    Card card;
    if (!decode_card(bytes + kCardsOffset + i * kCardRecordSize, &card) ||
        card_find(state->cards, card.id)) {
      return false;
    }
    state->cards.push_back(card);
  }
  return true;
}

}  // namespace

void state_default(State *state) {
  state->options = wbq_credit_options{};
  state->credit = wbq_credit_status{};
  state->ovcoin = wbq_ovcoin_options{};
  state->cards.clear();
  state->extra = 0;
  state->password = OperatorPassword{};
  state->rows.clear();
  // The game's default image: free play and kind 4 at 0, every other
  // field 1; the unused last byte 0.
  std::memset(state->options.bytes, 1, WBQ_KIND_COUNT);
  state->options.bytes[0] = 0;
  state->options.bytes[4] = 0;
}

std::vector<uint8_t> state_encode(const State &state) {
  size_t tail = kCardsOffset + state.cards.size() * kCardRecordSize;
  std::vector<uint8_t> out(tail + kTailFixedSize + state.rows.size() * kLogRowSize + 4);
  std::memcpy(out.data(), kMagic, 4);
  put32(&out[4], kVersion);
  std::memcpy(&out[8], state.options.bytes, WBQ_CREDIT_OPTIONS_SIZE);
  wbq_credit_status credit = state.credit;
  for (int i = 0; i < 4; ++i) put32(&out[kCounterOffset + 4 * i], static_cast<uint32_t>(*counter(&credit, i)));
  std::memcpy(&out[kOvcoinOffset], state.ovcoin.bytes, WBQ_OVCOIN_OPTIONS_SIZE);
  put32(&out[kCardCountOffset], static_cast<uint32_t>(state.cards.size()));
  for (size_t i = 0; i < state.cards.size(); ++i) encode_card(state.cards[i], &out[kCardsOffset + i * kCardRecordSize]);
  put32(&out[tail], static_cast<uint32_t>(state.extra));
  put32(&out[tail + 4], state.password.set ? 1 : 0);
  std::memcpy(&out[tail + 8], state.password.salt, kPinSaltSize);
  std::memcpy(&out[tail + 8 + kPinSaltSize], state.password.digest, kPinDigestSize);
  put32(&out[tail + kTailFixedSize - 4], static_cast<uint32_t>(state.rows.size()));
  for (size_t i = 0; i < state.rows.size(); ++i)
    encode_row(state.rows[i], &out[tail + kTailFixedSize + i * kLogRowSize]);
  put32(&out[out.size() - 4], checksum(out.data(), out.size() - 4));
  return out;
}

bool state_decode(const uint8_t *bytes, size_t size, State *state) {
  uint32_t version = size >= 8 ? get32(bytes + 4) : 0;
  if (size < 8 || size != expected_size(version, bytes, size) || std::memcmp(bytes, kMagic, 4) != 0 ||
      get32(bytes + size - 4) != checksum(bytes, size - 4)) {
    return false;
  }
  State decoded;
  state_default(&decoded);
  if (version >= 2) std::memcpy(decoded.ovcoin.bytes, bytes + kOvcoinOffset, WBQ_OVCOIN_OPTIONS_SIZE);
  std::memcpy(decoded.options.bytes, bytes + 8, WBQ_CREDIT_OPTIONS_SIZE);
  for (int i = 0; i < 4; ++i) {
    int32_t value = static_cast<int32_t>(get32(bytes + kCounterOffset + 4 * i));
    if (value < 0) return false;
    *counter(&decoded.credit, i) = value;
  }
  if (version >= kCardsVersion && !decode_cards(bytes, &decoded)) return false;
  if (version == kVersion && !decode_tail(bytes + tail_offset(bytes), &decoded)) return false;
  *state = decoded;
  return true;
}

}  // namespace wbq
