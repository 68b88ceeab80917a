// One token of a mission reward definition: the step, the letter and its
// number or delimited text, applied to a cleared working record.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "gamehelper-charts.h"
#include "gamehelper-mission-reward.h"
#include "gamehelper-story.h"

namespace {

constexpr int32_t kMaxNumberChars = 255;
constexpr int32_t kMaxTextChars = 254;

// A number like atoi (clamped to the int range) at text[*pos]: blanks, an optional sign, digits. False
// without a digit.
bool read_number(const char *text, int32_t *pos, int32_t *value) {
  int32_t p = *pos;
  while (text[p] == ' ' || text[p] == '\t') ++p;
  char digits[kMaxNumberChars + 1];
  int32_t n = 0;
  if (text[p] == '-') digits[n++] = text[p++];
  bool any = false;
  while (std::isdigit((unsigned char)text[p])) {
    if (n < kMaxNumberChars) digits[n++] = text[p];
    ++p;
    any = true;
  }
  if (!any) return false;
  digits[n] = '\0';
  long parsed = std::strtol(digits, nullptr, 10);
  *value = (int32_t)std::clamp<long>(parsed, INT32_MIN, INT32_MAX);
  *pos = p;
  return true;
}

// The text between the delimiter at text[*pos] and its next occurrence.
bool read_text(const char *text, int32_t *pos, char out[256]) {
  char delimiter = text[*pos];
  if (delimiter == '\0') return false;
  const char *start = text + *pos + 1;
  const char *end = std::strchr(start, delimiter);
  if (!end || end - start > kMaxTextChars) return false;
  std::memcpy(out, start, (size_t)(end - start));
  out[end - start] = '\0';
  *pos = (int32_t)(end - text) + 1;
  return true;
}

bool takes_number(char letter) { return std::strchr("ABCEIKLPT", std::toupper((unsigned char)letter)); }

bool is_special_music(int32_t music_id) { return music_id == 610 || (music_id >= 692 && music_id <= 695); }

// Every set difficulty the music has is at record value 2; a music the
// database does not know has none to check.
bool is_music_owned(int32_t music) {
  const MusicInfoData *info = FindMusicInfo(music / 100);
  for (int32_t i = 0; i < 5; ++i) {
    if (!((music % 100) & (1 << i))) continue;
    if (info && info->HasDifficulty(i) && GetMusicRecordValue(music / 100, i) != 2) return false;
  }
  return true;
}

void apply_music(char letter, int32_t number, StoryMissionReward *r, bool e_only, bool force) {
  r->music = number;
  if (!force && is_music_owned(number)) {
    r->blocks = (letter == 'e' || is_special_music(number / 100)) ? 1000 : 100;
    r->music = 0;
  } else if (force || letter == 'e' || !e_only) {
    r->kind = kMissionRewardMusic;
  } else {
    r->music = 0;
  }
}

void apply_number(char letter, int32_t number, StoryMissionReward *r, bool e_only, bool force) {
  switch (std::toupper((unsigned char)letter)) {
    case 'A': r->appeal_card1 = number, r->kind = kMissionRewardAppealCard; break;
    case 'B': r->blocks = number; break;
    case 'P': r->packets = number; break;
    case 'K': r->k_amount = number, r->kind = kMissionRewardKL; break;
    case 'L': r->l_amount = number, r->kind = kMissionRewardKL; break;
    case 'C': r->crew = number, r->kind = kMissionRewardCrew; break;
    case 'T': r->kind = kMissionRewardSkillTicket; break;
    case 'I':
      if (GetStoryValue(GetCurrentStoryId()) <= 0)
        r->first_clear_crew = number, r->kind = kMissionRewardFirstClearCrew;
      break;
    case 'E': apply_music(letter, number, r, e_only, force); break;
    default: break;
  }
}

}  // namespace

void ClearStoryMissionReward(StoryMissionReward *reward) { std::memset(reward, 0, sizeof *reward); }

int32_t ParseStoryMissionToken(const char *text, StoryMissionReward *out, bool e_only, bool force) {
  StoryMissionReward r;
  ClearStoryMissionReward(&r);
  int32_t pos = 0;
  if (!read_number(text, &pos, &r.step) || text[pos] != ':') return 0;
  char letter = text[pos + 1];
  // The separator after the letter is not checked, but never read past the end.
  if (letter == '\0' || text[pos + 2] == '\0') return 0;
  pos += 3;
  char upper = (char)std::toupper((unsigned char)letter);
  if (takes_number(letter)) {
    int32_t number = 0;
    if (!read_number(text, &pos, &number)) return 0;
    apply_number(letter, number, &r, e_only, force);
  } else if (upper == 'S' || upper == 'X') {
    if (!read_text(text, &pos, upper == 'S' ? r.explanation : r.reward_text)) return 0;
    if (upper == 'X') r.kind = kMissionRewardText;
  }
  *out = r;
  return pos;
}
