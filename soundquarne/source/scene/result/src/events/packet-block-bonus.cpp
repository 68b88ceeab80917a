// The packet and block bonus window: the bonus's panel plays in with its
// sound cues, stands until the scene closes it, and plays out.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "result-packet-block-bonus.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "total/total-common.h"

namespace {

// Shows one of three bonus panels with a block bar and a packet bar attached inside it. ShowBonus
// takes a request only while idle, stores the kind, amounts and panel, and starts StateFuncShow,
// which waits for the panel's "loop" label and hands over to StateFuncShown. StateFuncClose plays
// the panel out and returns to idle, which makes the next request possible. Update steps that
// state before refreshing numbers, text and pictures. These indexes must follow the order of
// kBonusLayerDefs.
enum { kBlockBar = 0, kPacketBar = 1, kEventPanel = 2, kDailyPanel = 3, kSkillPanel = 4, kBonusLayers = 5 };
constexpr int32_t kBonusPackage = 43, kBonusOpenSound = 89, kBonusTickSound = 80, kBonusDoneSound = 124,
                  kBonusCloseSound = 93, kBonusNameBytes = 128;
const GraphicUtility::LayerDefinition kBonusLayerDefs[kBonusLayers] = {
    {kBonusPackage, "bar_sp_blc", 0, 1, true},   {kBonusPackage, "bar_sp_pac", 1, 1, true},
    {kBonusPackage, "sp_bonus", 2, 1, false},    {kBonusPackage, "dairy_bonus", 3, 1, false},
    {kBonusPackage, "skill_bonus", 4, 1, false}};
const char *const kBlockDigits[5] = {"bonus_p01_usr", "bonus_p02_usr", "bonus_p03_usr", "bonus_p04_usr",
                                     "bonus_p05_usr"};
// The sound cues by the frame of the show: the daily panel runs longer.
const int32_t kDailyTicks[] = {21, 31, 46, 54}, kOtherTicks[] = {21, 29, 31, 36};
constexpr int32_t kDailyDoneFrame = 62, kOtherDoneFrame = 41;

int32_t PanelIndexOf(int32_t kind) {
  // Any kind other than daily or event lands on the skill panel, so callers must check the range
  // first, as ShowBonus does.
  return kind == kBonusDaily ? kDailyPanel : kind == kBonusEvent ? kEventPanel : kSkillPanel;
}

}  // namespace

bool CTotalResultPacketBlockBonusComponent::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  if (!layers_.Create(kBonusLayerDefs, kBonusLayers, priority)) return false;
  // Set only once the layers exist, because Release does nothing while it is false.
  created_ = true;
  for (int32_t i = 0; i < kBonusLayers; ++i) GetLayer(i)->Stop(false);
  blockNumber_.SetupBasic(GetLayer(kBlockBar), 5, false, kBlockDigits, "pb_num%d", nullptr, nullptr);
  // The clip names are the same as for the blocks; the layer passed in is what makes them the
  // packet digits.
  packetNumber_.SetupBasic(GetLayer(kPacketBar), 5, false, kBlockDigits, "pb_num%d", nullptr, nullptr);
  SetupPlainKazariFont(&text_, priority);
  runner_.Init(this, &CTotalResultPacketBlockBonusComponent::StateFuncIdle);
  return true;
}

void CTotalResultPacketBlockBonusComponent::Release() {
  if (!created_) return;
  // Bars and numbers are tied to the layers, so they are released before layers_. panelLayer_ and
  // images_ are borrowed pointers and are only cleared.
  blockBar_.Release();
  packetBar_.Release();
  blockNumber_.Release();
  packetNumber_.Release();
  panelLayer_ = nullptr;
  images_ = nullptr;
  layers_.Release();
  created_ = false;
}

void CTotalResultPacketBlockBonusComponent::ShowBonus(int32_t kind, int32_t packets, int32_t blocks, const char *text,
                                                      const char *images) {
  // A request during a running show is dropped, not queued.
  if (!IsIdle() || kind < kBonusDaily || kind > kBonusSkill) return;
  panelLayer_ = GetLayer(PanelIndexOf(kind));
  bonusKind_ = kind;
  // Rewinds all five layers, so nothing from an earlier show carries over when the kind changes.
  for (int32_t i = 0; i < kBonusLayers; ++i)
    if (TL2D::CLayer *layer = GetLayer(i)) {
      layer->SetFrame(0, false, false);
      layer->Stop(false);
    }
  for (int32_t bar : {kBlockBar, kPacketBar})
    if (TL2D::CLayer *layer = GetLayer(bar)) layer->Play(true);
  // The bars are attached again for each show because the panel that holds them depends on the
  // kind.
  blockBar_.Attach(panelLayer_, "bonus_bar01_usr", GetLayer(kBlockBar), 0);
  packetBar_.Attach(panelLayer_, "bonus_bar02_usr", GetLayer(kPacketBar), 0);
  text_.SetLayer(panelLayer_);
  text_.SetPlaceholderPath("font_usr");
  // A null text becomes an empty one, and the text goes in as an argument so that a percent sign
  // in it isn't read as a format.
  text_.SetText("[sz:24][c:4b4b4b]%s", text ? text : "");
  // Only the pointer is kept, and ApplyImages reads it on every Update, so the caller's string
  // must outlive the show.
  images_ = images;
  upShown_ = false;
  // Negative amounts become 0 and large ones stop at kBonusAmountMax. The clamped values also
  // decide in Draw whether an up mark may appear.
  packets_ = std::clamp(packets, 0, kBonusAmountMax);
  blocks_ = std::clamp(blocks, 0, kBonusAmountMax);
  packetNumber_.SetValue(packets_, 0);
  blockNumber_.SetValue(blocks_, 0);
  runner_.SetNextState(&CTotalResultPacketBlockBonusComponent::StateFuncShow);
}

void CTotalResultPacketBlockBonusComponent::SetPanelPosition(int32_t x, int32_t y) {
  // Has no effect until ShowBonus has chosen a panel.
  if (panelLayer_) panelLayer_->SetPosition(x, y);
}

void CTotalResultPacketBlockBonusComponent::PlayShowSounds(int32_t frame) const {
  bool daily = bonusKind_ == kBonusDaily;
  if (bonusKind_ == kBonusNone) return;
  if (frame == 0) total::Sound().PlayVoice(total::kSystemBank, kBonusOpenSound, false);
  // Cues match on equality, so each needs a call with exactly its frame. A daily bonus ticks at
  // 21, 31, 46 and 54 and finishes at 62; the other kinds tick at 21, 29, 31 and 36 and finish at
  // 41.
  for (int32_t tick : daily ? kDailyTicks : kOtherTicks)
    if (frame == tick) total::Sound().PlayVoice(total::kSystemBank, kBonusTickSound, false);
  if (frame == (daily ? kDailyDoneFrame : kOtherDoneFrame))
    total::Sound().PlayVoice(total::kSystemBank, kBonusDoneSound, false);
}

void CTotalResultPacketBlockBonusComponent::StateFuncShow() {
  int32_t frame = runner_.GetFramesInState();
  // Sounds run before the label test, so the frame that ends this state still plays its cue. Cues
  // later than that are not played, as this is the only caller.
  PlayShowSounds(frame);
  if (frame == 0) {
    if (panelLayer_) {
      panelLayer_->SetFrame(0, false, true);
      panelLayer_->Play(true);
    }
    return;
  }
  // A missing panel counts as finished, so the state moves on instead of waiting forever.
  if (!panelLayer_ || GraphicUtility::IsLayerPastLabel(panelLayer_, "loop", 0))
    runner_.SetNextState(&CTotalResultPacketBlockBonusComponent::StateFuncShown);
}

void CTotalResultPacketBlockBonusComponent::StateFuncClose() {
  // The first frame only starts the "out" part; the last-frame test begins on the next one.
  // Without a panel this block is skipped and the window goes idle at once.
  if (runner_.IsFirstFrame() && panelLayer_) {
    total::Sound().PlayVoice(total::kSystemBank, kBonusCloseSound, false);
    panelLayer_->SetFrameLabel("out", false, true);
    panelLayer_->Play(true);
    return;
  }
  if (!panelLayer_ || panelLayer_->IsAtLastFrame())
    runner_.SetNextState(&CTotalResultPacketBlockBonusComponent::StateFuncIdle);
}

// Each "t:clip/texture" token whose texture is loaded dresses that clip.
void CTotalResultPacketBlockBonusComponent::ApplyImages() {
  // The pictures are applied again on every Update, so a texture that finishes loading during the
  // show is still picked up. The count covers this call alone.
  imagesApplied_ = 0;
  if (!panelLayer_ || panelLayer_->IsAtLastFrame() || !images_ || !*images_) return;
  for (const char *token = std::strstr(images_, "t:"); token; token = std::strstr(token + 2, "t:")) {
    char clip[kBonusNameBytes] = {}, texture[kBonusNameBytes] = {};
    // Splits "t:a_usr/b" into clip "a_usr" and texture "b"; the texture name ends at white space.
    // The width 127 leaves room for the terminator and must change together with kBonusNameBytes.
    // A malformed token is skipped and the search goes on.
    if (std::sscanf(token, "t:%127[^/]/%127s", clip, texture) != 2) continue;
    if (!GraphicUtility::IsBitmapLoaded(texture)) continue;
    if (GraphicUtility::SetMovieClipTexture(panelLayer_, clip, texture)) ++imagesApplied_;
  }
}

bool CTotalResultPacketBlockBonusComponent::Update() {
  runner_.Step();
  blockNumber_.Update();
  packetNumber_.Update();
  text_.Refresh();
  ApplyImages();
  return IsActive();
}

void CTotalResultPacketBlockBonusComponent::Draw() {
  // An amount of 0 gets no up mark. Both flags are worked out before the panel check, so they stay
  // current without a panel.
  blockUpDrawn_ = upShown_ && blocks_ != 0;
  packetUpDrawn_ = upShown_ && packets_ != 0;
  if (!panelLayer_) return;
  GraphicUtility::SetMovieClipVisible(panelLayer_, "bonus_blo_up_usr", blockUpDrawn_);
  GraphicUtility::SetMovieClipVisible(panelLayer_, "bonus_pac_up_usr", packetUpDrawn_);
  packetBar_.Draw();
  packetNumber_.Draw();
  blockBar_.Draw();
  blockNumber_.Draw();
  text_.Draw();
}
