// The matching panel. A plate's age counts its draws since it was filled:
// letter k appears at age 4k + 1, shows a pool glyph at half alpha for its
// first 15 frames and grows to full size over its first 16; the badge
// fades in from age 10 to 27.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "entry-component.h"
#include "entry-matching.h"
#include "gamehelper-skill-badges.h"
#include "gamehelper-skill.h"
#include "kzm-log.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"

namespace {

// Fills the matching plates with a name, a skill badge and an optional skill frame, and reveals
// them letter by letter. The methods that ask for a state check the current one first, so a
// request out of turn is ignored. SetSlot starts a slot's counter at 0 and DrawPlate advances it,
// so the reveal is timed by calls to Draw and not to Update; a counter of -1 marks an empty slot.
// fade_ is set to 100 on reset and falls with the closing movie, dimming letters and badges
// together.
const GraphicUtility::LayerDefinition kMatchingLayers[] = {
    {-1, nullptr, 0, 0, false},         {-1, nullptr, 0, 0, false},          {-1, nullptr, 0, 0, false},
    {-1, nullptr, 0, 0, false},         {52, "mode_fre_mach", 5, 1, false}, {48, "text_local_mat", 4, 1, false},
};
const char kGlyphPool[] = "AQWPBUZENALIDF9V2SZGLPQJXRXSAGNINWQERMXW";
// Has to equal the number of characters in kGlyphPool, since the scramble index is taken modulo
// this.
constexpr int32_t kPoolSize = 40;
constexpr int32_t kScrambleFrames = 15, kGrowFrames = 16, kLetterStep = 4;
constexpr int32_t kSkillFramePackage = 72;
const char *const kSkillFrames[] = {"skill_frame_nomal", "skill_frame", "skill_frame_sp"};
const char kNoGlyph[] = "moji_sp";

// Slots count from 0 and the movie's clips from 1, so slot 0 gives a path under "fre_mach01_usr".
std::string PlatePath(int32_t slot, const char *child) {
  char path[64];
  std::snprintf(path, sizeof path, "fre_mach%02d_usr/%s", slot + 1, child);
  return path;
}

void PlayLabel(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetVisible(true);
  layer->SetPlaySpeed(1.0f);
  CardEntryComponent::PlayRootFrom(layer, label);
}

// A peer's name is the peer's bytes: what is not printable is logged as
// "?", so that no name can break or forge a log line.
void LogPlate(int32_t slot, const char *name) {
  std::string shown(name);
  for (char &c : shown)
    if (c < 0x20 || c > 0x7e) c = '?';
  log_info("CMatchingComponent", "plate %d shows %s", slot, shown.c_str());
}

bool IsPast(const TL2D::CLayer *layer, const char *label) { return CardEntryComponent::IsRootPastLabel(layer, label); }

}  // namespace

// Each name is written on first use into a static table, so the returned pointer stays valid. "A"
// is code 41 in hex and gives "moji2_41". Codes outside 32 to 95, such as lower-case letters, give
// the blank sprite; the unsigned cast keeps high bytes from turning negative.
const char *GetMatchingGlyphSprite(char character) {
  static char names[96 - 32][16];
  const int32_t code = static_cast<unsigned char>(character);
  if (code < 32 || code > 95) return kNoGlyph;
  char *name = names[code - 32];
  if (name[0] == '\0') std::snprintf(name, sizeof names[0], "moji2_%02x", code);
  return name;
}

MatchingLetter GetMatchingLetter(const char *name, int32_t letter, int32_t age, int32_t slot) {
  MatchingLetter shown = {false, 0, 1.0f, false, 0};
  const size_t length = std::strlen(name);
  if (static_cast<size_t>(letter) >= length || kLetterStep * letter >= age) return shown;
  // m is the letter's own age, starting at 1: at age 9, letter 2 has m = 1 and letter 3 is still
  // hidden.
  const int32_t m = age - kLetterStep * letter;
  shown.shown = true;
  shown.alpha = 100;
  shown.glyph = name[letter];
  // The modulo brings the scramble back: it covers m from 1 to 15, then 300 to 315, and so on
  // every 300 draws. The growth below does not repeat.
  if ((m + 300) % 300 <= kScrambleFrames) {
    shown.scrambled = true;
    shown.alpha = 50;
    // Halving the age holds a glyph for two draws, while letter and slot shift the index so that
    // neighbours differ. Age 9, letter 2 and slot 1 give 4 + 10 + 1 = 15, the pool's "V".
    shown.glyph = kGlyphPool[(age / 2 + 5 * letter + slot) % kPoolSize];
  }
  // m = 8 gives half size and m = 16 full size; after that the default of 1 stands.
  if (m - 1 >= 0 && m - 1 < kGrowFrames) shown.scale = static_cast<float>(m) / kGrowFrames;
  return shown;
}

int32_t GetMatchingBadgeAlpha(int32_t age, int32_t fade) {
  // Age 18 gives 48, and with a fade of 50 that becomes 24. Age 27 gives 102, held to 100.
  return std::clamp(age * 6 - 60, 0, 100) * fade / 100;
}

bool CMatchingComponent::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  const bool created = layers_.Create(kMatchingLayers, kLayers, priority);
  for (int32_t index : {kFrameLayer, kTextLayer})
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) {
      // The movies wait stopped on frame 0 until a state plays them. StateClosing takes frame 0 to
      // mean that there is nothing to play out.
      layer->SetFrame(0, true, false);
      layer->SetPlaySpeed(0.0f);
    }
  state_.Init(this, &CMatchingComponent::StateIdle);
  return created;
}

void CMatchingComponent::Open() {
  if (IsClosed() || IsResetting()) state_.SetNextState(&CMatchingComponent::StateOpening);
}
void CMatchingComponent::ShowComplete() {
  if (IsOpening()) state_.SetNextState(&CMatchingComponent::StateComplete);
}
// Acts from StateComplete alone; a panel still in its reset state is closed through
// CloseFromReset.
void CMatchingComponent::Close() {
  if (state_.IsState(&CMatchingComponent::StateComplete)) state_.SetNextState(&CMatchingComponent::StateClosing);
}
void CMatchingComponent::StartReset() {
  if (IsClosed()) state_.SetNextState(&CMatchingComponent::StateReset);
}
void CMatchingComponent::CloseFromReset() {
  if (IsResetting()) state_.SetNextState(&CMatchingComponent::StateClosing);
}

bool CMatchingComponent::Update() {
  state_.Step();
  return IsActive();
}

void CMatchingComponent::StateReset() {
  if (!state_.IsFirstFrame()) return;
  for (int32_t slot = 0; slot < kMatchingSlots; ++slot) {
    counters_[slot] = -1;
    names_[slot][0] = '\0';
  }
  // A finished close can leave the fade at 0, which would keep the next plates invisible.
  fade_ = 100;
  PlayLabel(layers_.GetLayer(kTextLayer), "in");
}

void CMatchingComponent::StateOpening() {
  if (!state_.IsFirstFrame()) return;
  PlayLabel(layers_.GetLayer(kTextLayer), "out");
  PlayLabel(layers_.GetLayer(kFrameLayer), "fri_mach_in");
}

void CMatchingComponent::StateComplete() {
  TL2D::CLayer *frame = layers_.GetLayer(kFrameLayer);
  if (state_.IsFirstFrame()) PlayLabel(frame, "friend_comp");
  if (frame != nullptr && IsPast(frame, "friend_comp_end")) frame->SetPlaySpeed(0.0f);
}

void CMatchingComponent::StateClosing() {
  TL2D::CLayer *frame = layers_.GetLayer(kFrameLayer);
  TL2D::CLayer *text = layers_.GetLayer(kTextLayer);
  if (state_.IsFirstFrame()) {
    if (frame != nullptr && frame->GetCurrentFrame() != 0) PlayLabel(frame, "friend_out");
    if (text != nullptr && text->GetCurrentFrame() != 0 && !IsPast(text, "out")) PlayLabel(text, "out");
  }
  if (frame != nullptr) {
    const int32_t from = frame->GetLabelFrame("friend_out"), to = frame->GetLabelFrame("friend_out_end");
    // With the labels at frames 200 and 220, frame 210 gives -10 * 100 / 20 + 100 = 50. The check
    // on to and from rules out a division by zero.
    if (from >= 0 && to > from && frame->GetCurrentFrame() >= from)
      fade_ = std::clamp((from - frame->GetCurrentFrame()) * 100 / (to - from) + 100, 0, 100);
  }
  const bool frameDone = frame == nullptr || (frame->IsVisible() && IsPast(frame, "friend_out_end"));
  // The frame stays hidden from one close until the next opening, so a panel closed from reset
  // ends when its text has played out.
  const bool textDone = frame != nullptr && !frame->IsVisible() && IsPast(text, "out_end");
  if (!frameDone && !textDone) return;
  for (TL2D::CLayer *layer : {frame, text})
    if (layer != nullptr) {
      layer->SetPlaySpeed(0.0f);
      layer->SetVisible(false);
    }
  state_.SetNextState(&CMatchingComponent::StateIdle);
}

bool CMatchingComponent::SetSlot(int32_t slot, const char *name, int32_t skillLevel, int32_t skillNameId,
                                 int32_t analyzerValue) {
  if (slot < 0 || slot >= kMatchingSlots) return false;
  // An empty name clears the slot and still counts as success; false is returned for a slot out of
  // range alone.
  if (name == nullptr || name[0] == '\0') {
    counters_[slot] = -1;
    names_[slot][0] = '\0';
    if (TL2D::CLayer *plate = layers_.GetLayer(slot)) plate->SetVisible(false);
    return true;
  }
  std::snprintf(names_[slot], sizeof names_[slot], "%s", name);
  LogPlate(slot, names_[slot]);
  // The previous skill frame goes first, so a new name without one does not keep the old frame.
  // The slot number is also the index of its layer.
  layers_.ReleaseLayer(slot);
  if (skillLevel >= 0 && skillLevel < GetSkillLevelCount()) {
    // An unknown name id falls back to 0, while a level out of range skips the badge and skill
    // frame altogether.
    const int32_t nameId = skillNameId >= 0 && skillNameId < GetSkillNameCount() ? skillNameId : 0;
    SetSkillBadgeText(slot, skillLevel, nameId, 1);
    GraphicUtility::SetMovieClipTexture(GetFrameLayer(), PlatePath(slot, "rank_usr").c_str(), GetSkillBadgeName(slot));
    // Values 1 to 3 pick entries 0 to 2 of kSkillFrames; other values get no skill frame.
    if (analyzerValue >= 1 && analyzerValue <= 3)
      layers_.CreateLayerAt(slot, kSkillFramePackage, kSkillFrames[analyzerValue - 1], GetPriority(), 1, true);
  }
  counters_[slot] = 0;
  return true;
}

void CMatchingComponent::Draw() {
  for (int32_t slot = 0; slot < kMatchingSlots; ++slot) DrawPlate(slot);
}

void CMatchingComponent::DrawPlate(int32_t slot) {
  // Each call ages the plate by one, so drawing twice in a frame would run the reveal at double
  // speed.
  if (counters_[slot] >= 0) ++counters_[slot];
  // A newly filled slot is drawn first at age 3. An empty slot counts as age 2, where the badge's
  // alpha is still 0.
  const int32_t age = std::max(counters_[slot], 0) + 2;
  TL2D::CLayer *frame = GetFrameLayer();
  if (frame == nullptr) return;
  char label[24];
  std::snprintf(label, sizeof label, "fre_mach_%02d", slot + 1);
  GraphicUtility::SetMovieClipFrameLabel(frame, PlatePath(slot, "player_no_usr").c_str(), label, false);
  for (int32_t letter = 0; letter < kMatchingLetters; ++letter) {
    char child[24];
    std::snprintf(child, sizeof child, "name_%02d_usr", letter + 1);
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(frame, PlatePath(slot, child).c_str());
    if (clip == nullptr) continue;
    // Age 0 hides every letter, which blanks the plate of an empty slot.
    const MatchingLetter shown = GetMatchingLetter(names_[slot], letter, counters_[slot] < 0 ? 0 : age, slot);
    clip->SetVisible(shown.shown);
    if (!shown.shown) continue;
    GraphicUtility::SetMovieClipTexture(frame, PlatePath(slot, child).c_str(), GetMatchingGlyphSprite(shown.glyph));
    // Both factors run from 0 to 100, hence the 10000: a scrambled letter at half fade gets 50 *
    // 50 / 10000 = 0.25.
    const float alpha = static_cast<float>(shown.alpha * fade_) / 10000.0f;
    clip->SetColor(alpha, 1, 1, 1);
    clip->SetScale(shown.scale, shown.scale);
  }
  TL2D::CMovieClip *badge = TL2D::CreateMovieClip(frame, PlatePath(slot, "rank_usr").c_str());
  const int32_t badgeAlpha = GetMatchingBadgeAlpha(age, fade_);
  if (badge != nullptr) badge->SetColor(static_cast<float>(badgeAlpha) / 100.0f, 1, 1, 1);
  if (TL2D::CLayer *plate = layers_.GetLayer(slot)) {
    if (badge == nullptr) {
      // With no badge clip to follow, the skill frame is made fully transparent instead of being
      // left at its last place.
      plate->SetMultiplyColor(0, 1, 1, 1);
      return;
    }
    GraphicUtility::CopyClipTransform(plate, badge, false, 0, 0);
    plate->SetMultiplyColor(static_cast<float>(badgeAlpha) / 100.0f, 1, 1, 1);
  }
}
