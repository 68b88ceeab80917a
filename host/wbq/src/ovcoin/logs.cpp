#include "ovcoin/logs.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace wbq {

namespace {

constexpr uint32_t kLogDaySeconds = 86400;
constexpr int kLogTextSize = 23;
constexpr int kRowImageSize = 136;
constexpr int kTableLines = 20;

// Income log offsets.
enum : size_t {
  kSevenDays = 0,
  kSevenDayValues = 72,
  kWeekly = 112,
  kWeeklyValues = 184,
  kWeekdays = 392,
  kWeekdayValues = 464,
  kHourly = 492,
  kHourlyValues = 564,
  kDetail = 660,
  kDetailLines = 688,
  kDetailFilled = 692,
  kDetailRows = 696,
  kMonthly = 3416,
  kMonthCount = 3492,
  kMonthBlocks = 3496,
  kMonthBlockSize = 136
};
// Player log offsets.
enum : size_t { kPlayerBalance = 24, kPlayerLines = 28, kPlayerFilled = 32, kPlayerRows = 36 };

void log_put32(uint8_t *out, int32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void log_add32(uint8_t *at, int32_t value) {
  int32_t sum = static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
  log_put32(at, sum + value);
}

std::tm log_local_time(uint32_t t) {
  std::time_t seconds = t;
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

// "YYYY/MM/DD hh:mm" into a text field of the records.
void log_date_text(uint32_t t, char *out) {
  std::tm local = log_local_time(t);
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
  size_t length = strnlen(text, kLogTextSize - 1);
  std::memcpy(out, text, length);
  std::memset(out + length, 0, kLogTextSize - length);
}

int64_t log_day_number(uint32_t t) {
  std::tm local = log_local_time(t);
  return (static_cast<int64_t>(t) + local.tm_gmtoff) / kLogDaySeconds;
}

// A section's flag (clear) and its three texts.
void put_section(uint8_t *section, uint32_t now, uint32_t from) {
  section[0] = 0;
  log_date_text(now, reinterpret_cast<char *>(section + 1));
  log_date_text(from, reinterpret_cast<char *>(section + 1 + kLogTextSize));
  log_date_text(now, reinterpret_cast<char *>(section + 1 + 2 * kLogTextSize));
}

void put_row(const LogRow &row, uint8_t *out) {
  log_date_text(row.time, reinterpret_cast<char *>(out));
  log_put32(out + 24, row.consumed);
  log_put32(out + 28, row.supplied);
  std::memcpy(out + 36, row.card, kCardIdLength);
}

// The rows newest first, at most the table's lines, of card (null: all).
int32_t put_rows(const State &state, const char *card, uint8_t *out) {
  int32_t filled = 0;
  for (auto row = state.rows.rbegin(); row != state.rows.rend() && filled < kTableLines; ++row) {
    if (card && std::strcmp(row->card, card) != 0) continue;
    put_row(*row, out + filled++ * kRowImageSize);
  }
  return filled;
}

int days_in_month(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// This month and the one before: year, month, days and the day sums.
void put_months(const State &state, uint32_t now, uint8_t *out) {
  std::tm today = log_local_time(now);
  log_put32(out + kMonthCount, 2);
  for (int m = 0; m < 2; ++m) {
    int month = today.tm_mon + 1 - m, year = today.tm_year + 1900;
    if (month < 1) {
      month += 12;
      --year;
    }
    uint8_t *block = out + kMonthBlocks + m * kMonthBlockSize;
    log_put32(block, year);
    log_put32(block + 4, month);
    log_put32(block + 8, days_in_month(year, month));
    for (const LogRow &row : state.rows) {
      std::tm local = log_local_time(row.time);
      if (row.consumed > 0 && local.tm_year + 1900 == year && local.tm_mon + 1 == month)
        log_add32(block + 12 + 4 * (local.tm_mday - 1), row.consumed);
    }
  }
}

void put_sums(const State &state, uint32_t now, uint8_t *out) {
  int32_t days[8] = {};
  for (const LogRow &row : state.rows) {
    if (row.consumed <= 0) continue;
    int64_t ago = log_day_number(now) - log_day_number(row.time);
    if (ago < 0) continue;
    std::tm local = log_local_time(row.time);
    if (ago < 8) days[ago] += row.consumed;
    if (ago < 52 * 7) log_add32(out + kWeeklyValues + 4 * (ago / 7), row.consumed);
    log_add32(out + kWeekdayValues + 4 * ((local.tm_wday + 6) % 7), row.consumed);
    log_add32(out + kHourlyValues + 4 * local.tm_hour, row.consumed);
  }
  int32_t total = 0;
  for (int i = 0; i < 7; ++i) total += days[i];
  int32_t values[10] = {days[0], total / 7, total, days[1], days[2], days[3], days[4], days[5], days[6], days[7]};
  for (int i = 0; i < 10; ++i) log_put32(out + kSevenDayValues + 4 * i, values[i]);
}

}  // namespace

bool password_valid(const char *password) {
  if (!password || std::strlen(password) != 8) return false;
  for (int i = 0; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(password[i]))) return false;
  return true;
}

bool password_make(const char *password, OperatorPassword *out) {
  *out = OperatorPassword{};
  if (!password_valid(password) || RAND_bytes(out->salt, kPinSaltSize) != 1) return false;
  out->set = pin_digest(password, out->salt, out->digest);
  return out->set;
}

bool password_matches(const OperatorPassword &kept, const char *password) {
  uint8_t digest[kPinDigestSize];
  return kept.set && password_valid(password) && pin_digest(password, kept.salt, digest) &&
         CRYPTO_memcmp(digest, kept.digest, kPinDigestSize) == 0;
}

void incomelog_build(const State &state, uint32_t now, uint8_t *out) {
  std::memset(out, 0, WBQ_OVCOIN_INCOMELOG_SIZE);
  uint32_t from = state.rows.empty() ? now : state.rows.front().time;
  for (size_t section : {kSevenDays, kWeekly, kWeekdays, kHourly, kMonthly}) put_section(out + section, now, from);
  out[kDetail] = 0;
  log_date_text(now, reinterpret_cast<char *>(out + kDetail + 1));
  put_sums(state, now, out);
  log_put32(out + kDetailLines, kTableLines);
  log_put32(out + kDetailFilled, put_rows(state, nullptr, out + kDetailRows));
  put_months(state, now, out);
}

void playerlog_build(const State &state, const Card &card, uint32_t now, uint8_t *out) {
  std::memset(out, 0, WBQ_OVCOIN_PLAYERLOG_SIZE);
  log_date_text(now, reinterpret_cast<char *>(out + 1));
  log_put32(out + kPlayerBalance, card.balance);
  log_put32(out + kPlayerLines, kTableLines);
  log_put32(out + kPlayerFilled, put_rows(state, card.id, out + kPlayerRows));
}

void log_add_row(State *state, const LogRow &row) {
  state->rows.push_back(row);
  if (state->rows.size() > kMaxLogRows) state->rows.erase(state->rows.begin());
}

}  // namespace wbq
