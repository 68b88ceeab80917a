// The bonus plates of the result's detail page: one plate layer per
// plate with its caption, unit mark and amount, sliding in one after the
// other into the bonus box (or the taller scroll box once they do not
// fit), cut to the box and scrolled there with the knobs. The scene shows
// it as the grade reveal starts. Main thread only.
#ifndef RESULT_BONUS_DISPLAY_H
#define RESULT_BONUS_DISPLAY_H

#include <cstdint>

#include "app-menu-component.h"
#include "result-bonus-plates.h"

class CULKazariFont;
namespace TL2D {
class CLayer;
class CLayerBase;
}  // namespace TL2D

class CResultBonusDisplay : public CMenuComponentBase {
 public:
  CResultBonusDisplay() = default;
  ~CResultBonusDisplay() override { Release(); }
  CResultBonusDisplay(const CResultBonusDisplay &) = delete;
  CResultBonusDisplay &operator=(const CResultBonusDisplay &) = delete;

  // A plate whose layer cannot be made is left out. Idle afterwards.
  void SetPlates(const BonusPlate *plates, int32_t count);
  // The boxes are placeholders of the host, read again every frame.
  void StartSlideIn(const TL2D::CLayerBase *host, const char *boxPath, const char *scrollPath);
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;
  void Release() override;

  bool IsIdle() const { return !sliding_; }
  bool IsScrollable() const { return count_ * kBonusPlateHeight - box_.height > 0; }
  int32_t GetCount() const { return count_; }
  const BonusBox &GetBox() const { return box_; }
  TL2D::CLayer *GetPlateLayer(int32_t index) const;

 private:
  struct Plate {
    TL2D::CLayer *layer = nullptr;
    CULKazariFont *text = nullptr;
  };
  bool BuildPlate(const BonusPlate &plate, Plate *out);
  void ReadBox();
  void Slide();

  Plate plates_[kBonusListEntries];
  int32_t count_ = 0;
  const TL2D::CLayerBase *host_ = nullptr;
  const char *boxPath_ = nullptr, *scrollPath_ = nullptr;
  BonusBox box_ = {};
  float target_ = 0, shown_ = 0;
  bool sliding_ = false;
  int32_t frames_ = 0;
};

#endif
