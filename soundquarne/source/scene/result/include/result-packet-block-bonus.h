// The total result's bonus window of packets and blocks: one bonus at a
// time (the daily, an event or the skill bonus) on its panel with the two
// counter bars; once the scene has granted the amounts, an "up" mark
// flashes beside each bar whose amount is not zero. Main thread only.
#ifndef RESULT_PACKET_BLOCK_BONUS_H
#define RESULT_PACKET_BLOCK_BONUS_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-composition.h"
#include "ui-ul-number.h"

enum { kBonusDaily = 0, kBonusEvent = 1, kBonusSkill = 2, kBonusNone = 3 };
constexpr int32_t kBonusAmountMax = 99999;

class CTotalResultPacketBlockBonusComponent : public CMenuComponentBase {
 public:
  ~CTotalResultPacketBlockBonusComponent() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override {}

  // Only while idle; kinds other than 0..2 do nothing. The image list is
  // kept, not copied; its "t:clip/texture" tokens dress the panel.
  void ShowBonus(int32_t kind, int32_t packets, int32_t blocks, const char *text, const char *images);
  bool IsIdle() const { return runner_.IsState(&CTotalResultPacketBlockBonusComponent::StateFuncIdle); }
  bool IsShown() const { return runner_.IsState(&CTotalResultPacketBlockBonusComponent::StateFuncShown); }
  void SetUpShown(bool shown) { upShown_ = shown; }
  int32_t GetPackets() const { return packets_; }
  int32_t GetBlocks() const { return blocks_; }
  void Close() { runner_.SetNextState(&CTotalResultPacketBlockBonusComponent::StateFuncClose); }
  void SetPanelPosition(int32_t x, int32_t y);

  void StateFuncIdle() {}
  void StateFuncShow();
  void StateFuncShown() {}
  void StateFuncClose();

  int32_t GetBonusKind() const { return bonusKind_; }
  const char *GetBonusText() const { return text_.GetText(); }
  bool IsBlockUpDrawn() const { return blockUpDrawn_; }
  bool IsPacketUpDrawn() const { return packetUpDrawn_; }
  // Textures the image list gave the panel in the last update.
  int32_t GetImagesApplied() const { return imagesApplied_; }
  TL2D::CLayer *GetPanelLayer() const { return panelLayer_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void PlayShowSounds(int32_t frame) const;
  void ApplyImages();

  CStateFuncHolder<CTotalResultPacketBlockBonusComponent> runner_;
  GraphicUtility::CLayerSet layers_;
  CULComposition blockBar_, packetBar_;
  CULNumberTexture blockNumber_, packetNumber_;
  CULKazariFont text_;
  TL2D::CLayer *panelLayer_ = nullptr;
  const char *images_ = nullptr;
  int32_t bonusKind_ = kBonusNone;
  int32_t packets_ = 0, blocks_ = 0;
  int32_t imagesApplied_ = 0;
  bool upShown_ = false, blockUpDrawn_ = false, packetUpDrawn_ = false, created_ = false;
};

#endif
