// The MIX information panel: for a generated track under the wheel's
// cursor its title, artist and MIX ID, the fixed tempo, the player's record
// of it, its composed jacket and each source chart's jacket, difficulty
// and level, sliding in from above and out again. It reads the generated
// tracks and their records and changes nothing in them.
#ifndef MUSICSELECT_MIX_INFO_H
#define MUSICSELECT_MIX_INFO_H

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "app-state-func.h"
#include "musicselect-selection.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

constexpr int32_t kMixInfoPictures = 23, kMixInfoNumbers = 8;

class CAutomationMusicInfo {
 public:
  // The layer comes from package 35 when it is loaded; without it the
  // elements keep their values unbound.
  CAutomationMusicInfo();
  ~CAutomationMusicInfo();
  CAutomationMusicInfo(const CAutomationMusicInfo &) = delete;
  CAutomationMusicInfo &operator=(const CAutomationMusicInfo &) = delete;

  // 0 slides out, 1 slides in; other values are only stored.
  void SetShown(int32_t state);
  bool IsShown() const { return shown_ != 0; }
  bool IsIdle() const { return state_.IsState(&CAutomationMusicInfo::StateFuncIdle); }
  // Hidden, only stored: the next slide in shows it.
  void SetMusic(const MusicSelection &music);
  void Move();
  void Render();

  const CULTexture &GetPicture(int32_t id) const { return *pictures_[id]; }
  const CULNumberTexture &GetNumber(int32_t id) const { return numbers_[id]; }
  const std::deque<CULKazariFont> &GetTexts() const { return texts_; }
  int32_t GetY() const { return y_; }
  const MusicSelection &GetMusic() const { return music_; }

 private:
  void StateFuncIdle() {}
  void StateFuncSlideIn();
  void StateFuncSlideOut();
  void BuildPictures();
  void BuildNumbers();
  void Refresh(const MusicSelection &music);
  void RefreshTexts(const struct MixInfoContent &content);
  void RefreshNumbers(const struct MixInfoContent &content);
  void RefreshPictures(const struct MixInfoContent &content);

  std::array<std::unique_ptr<CULTexture>, kMixInfoPictures> pictures_;
  std::array<CULNumberTexture, kMixInfoNumbers> numbers_;
  std::deque<CULKazariFont> texts_;
  TL2D::CLayer *layer_ = nullptr;
  CStateFuncHolder<CAutomationMusicInfo> state_;
  int32_t shown_ = 0;
  int32_t y_ = 0;
  MusicSelection music_;
};

#endif
