// Typed views of the server's keyed extend entries: the card entry's news,
// the game-over notices, the scrolling ticker and the key-5 entries, and
// the news the player has seen. The texts point into the entry and stay
// valid until the next common answer.
// Indexes count the entries of one key in their sorted order; a null out
// record asks only whether the entry is there.
#ifndef GAMEHELPER_NOTICES_H
#define GAMEHELPER_NOTICES_H

#include <cstdint>

struct NewsEntry {
  uint32_t extend_id;
  int32_t param_num_2;
  int32_t param_num_3;
  const char *param_str_1;
  const char *param_str_2;
  int32_t param_num_5;  // the news kind
};

struct GameOverNoticeEntry {
  int32_t param_num_4;
  const char *param_str_5;
  const char *param_str_2;
  const char *param_str_3;
  const char *param_str_4;
};

struct TickerEntry {
  int32_t param_num_2;
  int32_t param_num_3;
  float param_num_4;  // the server's number / 100
  const char *param_str_1;  // the scrolling text
  const char *param_str_3;
  const char *param_str_4;
  const char *param_str_2;
};

struct Key5ExtendEntry {
  int32_t param_num_3;
  int32_t param_num_4;
  int32_t param_num_2;
  const char *param_str_1;
  const char *param_str_2;
  const char *param_str_5;
};

// Never in the tournament operation mode.
bool GetNewsEntry(int32_t index, NewsEntry *out);

// The news the player has seen, by the entry's id: today, or for good.
bool IsInformationSeenToday(uint32_t id);
void MarkInformationSeenToday(uint32_t id);
bool IsInformationSeenEver(uint32_t id);
void MarkInformationSeenEver(uint32_t id);
// An entry whose param_num_5 is 1 belongs to the jackpot campaign and is
// hidden while its stock is empty or the player's jackpot is not open.
bool GetGameOverNoticeEntry(int32_t index, GameOverNoticeEntry *out);
bool GetTickerEntry(TickerEntry *out);
bool GetKey5ExtendEntry(int32_t index, Key5ExtendEntry *out);

#endif
