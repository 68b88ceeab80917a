// A step's reward record: every token of the step merged in token order,
// then the default explanation and the halvings of the currencies.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app-property-strings.h"
#include "gamehelper-mission-reward.h"

namespace {

constexpr const char *kDefaultExplanation = "ミッションを達成し、新たなターゲット探索しよう";
constexpr int32_t kCurrencyFloor = 100;

// Amounts come from the story data, so a sum of huge tokens stops at the
// int range instead of wrapping into a negative reward.
int32_t add_clamped(int32_t a, int32_t b) {
  return (int32_t)std::clamp<int64_t>((int64_t)a + b, INT32_MIN, INT32_MAX);
}

// t takes r's sums, its texts, kind and music where t has none, and the
// cards in token order; the crews stay t's own.
void merge_into(StoryMissionReward *t, const StoryMissionReward &r) {
  t->blocks = add_clamped(t->blocks, r.blocks);
  t->packets = add_clamped(t->packets, r.packets);
  t->k_amount = add_clamped(t->k_amount, r.k_amount);
  t->l_amount = add_clamped(t->l_amount, r.l_amount);
  if (t->explanation[0] == '\0') std::memcpy(t->explanation, r.explanation, sizeof t->explanation);
  if (t->reward_text[0] == '\0') std::memcpy(t->reward_text, r.reward_text, sizeof t->reward_text);
  if (t->kind == 0) t->kind = r.kind;
  if (t->music == 0) t->music = r.music;
  if (t->appeal_card1 == 0) {
    t->appeal_card1 = r.appeal_card1;
    t->appeal_card2 = r.appeal_card2;
  } else if (r.appeal_card1 != 0) {
    t->appeal_card2 = t->appeal_card1;
    t->appeal_card1 = r.appeal_card1;
  }
}

int32_t halve(int32_t amount, int32_t divisor) {
  return amount > kCurrencyFloor ? std::max(kCurrencyFloor, amount / divisor) : amount;
}

}  // namespace

void MergeStoryMissionStep(int32_t step, const char *text, StoryMissionReward *out, int32_t halvings,
                           bool e_only, bool force) {
  ClearStoryMissionReward(out);
  out->step = step;
  StoryMissionReward token;
  for (int32_t length; (length = ParseStoryMissionToken(text, &token, e_only, force)) > 0; text += length) {
    if (token.step != step) continue;
    merge_into(&token, *out);
    *out = token;
  }
  // Mission texts are read in code page 932, the one the fonts draw.
  if (out->explanation[0] == '\0')
    ConvertTextEncoding("UTF-8", "CP932", kDefaultExplanation, out->explanation, sizeof out->explanation);
  int32_t divisor = 1 << std::clamp(halvings, 0, 30);
  out->blocks = halve(out->blocks, divisor);
  out->packets = halve(out->packets, divisor);
}

int32_t CountStoryMissionSteps(const char *text) {
  int32_t steps = 0;
  StoryMissionReward token;
  for (int32_t length; (length = ParseStoryMissionToken(text, &token, false, false)) > 0; text += length)
    steps = std::max(steps, token.step);
  return steps;
}

bool MergeMusicReward(int32_t *accumulated, int32_t reward) {
  if (reward / 100 == 0) return false;
  if (*accumulated / 100 != 0 && *accumulated / 100 != reward / 100) return false;
  *accumulated = (reward / 100) * 100 + ((*accumulated % 100) | (reward % 100));
  return true;
}
