// Single drawing experiments on a developer's bench: small screens that a
// harness drives through Preload, IsReady, Init, Update with Render, and
// Term; the host scene itself creates none. The map screen's carousel of
// stamps turns its rings point by point and eases from one ring to the
// next; its motion rules are kept apart from the drawing so that they can
// be tried without a device.
#ifndef DEVTEST_TEST3_H
#define DEVTEST_TEST3_H

#include <cstdint>
#include <memory>
#include <vector>

#include "tl2d-layer-set.h"
#include "tl2d-render-target.h"
#include "tl2d-sprite.h"
#include "tl2d-texture-prim.h"
#include "ui-font-texture.h"

namespace TeldaneTest {

class cHT3Base {
 public:
  virtual ~cHT3Base() = default;
  virtual const char *GetName() const { return "cHT3Base"; }
  virtual void Init() = 0;
  // True once the screen has finished.
  virtual bool Update() = 0;
  virtual void Render() {}
  virtual void Term() {}
  virtual void Preload() {}
  virtual bool IsReady() { return true; }
};

class Test_CreateTextTex : public cHT3Base {
 public:
  const char *GetName() const override { return "Test_CreateTextTex (ACM)"; }
  void Init() override {}
  bool Update() override { return true; }
};

class Test_MonitorTex : public cHT3Base {
 public:
  const char *GetName() const override { return "Test MonitorTex"; }
  void Init() override {}
  bool Update() override { return true; }
};

// The font texture's texts, plain and with their "@" commands, written
// once into a render target that a quad shows at the top left.
class Test_QNFontTex : public cHT3Base {
 public:
  ~Test_QNFontTex() override { Term(); }
  const char *GetName() const override { return "Test QNFontTex"; }
  void Init() override;
  bool Update() override { return notReady_; }
  // Clears the target being drawn into.
  void Render() override;
  void Term() override;

  bool HasTarget() const { return target_ != nullptr; }
  const TL2D::CTexturePrim *Quad() const { return quad_.get(); }

 private:
  void WriteTexts();

  bool notReady_ = false;
  std::unique_ptr<cQNFontTex> fontTexture_;
  std::unique_ptr<TL2D::RenderTarget> target_;
  std::unique_ptr<TL2D::CTexturePrim> quad_;
};

// One ring of the carousel: its points (kind 0 or 1 and their place around
// the centre), the position in points, the target point and the sign of
// the last turn.
struct MapPoint {
  int32_t kind, x, y;
  float angle, radius;
};
struct MapRing {
  std::vector<MapPoint> points;
  float position = 0;
  int32_t target = 0;
  int32_t direction = 0;

  // Kinds 0 and 1 only.
  bool AddPoint(int32_t kind, int32_t x, int32_t y);
  // A reversal re-bases the target on the point nearest the position.
  void Turn(int32_t delta);
  // A quarter of the remaining way to the target in the turn's direction,
  // snapping under 1/256 of a point, kept within 0..point count.
  void Step();
};

// The eased move between rings: a fifth of the remaining way, snapping
// under 1/620 and never faster than 0.08096775 ring a frame.
float EaseMapRing(float current, int32_t target);

// The carousel's thirty points in five rings.
std::vector<MapRing> MakeMapRings();

// The map's masked pass: the stamps and masks, all in draw group 1, drawn
// each frame into a 512 x 512 target that a quad shows mid-screen.
class MapStampTarget {
 public:
  ~MapStampTarget() { Release(); }
  // False, with nothing made, when the target cannot be made.
  bool Create();
  void Render();
  void Release();

  bool HasTarget() const { return target_ != nullptr; }
  const TL2D::CTexturePrim *Quad() const { return quad_.get(); }

 private:
  std::unique_ptr<TL2D::RenderTarget> target_;
  std::unique_ptr<TL2D::CTexturePrim> quad_;
};

class Test_Map : public cHT3Base {
 public:
  ~Test_Map() override { Release(); }
  const char *GetName() const override { return "Test Map"; }
  void Preload() override;
  bool IsReady() override;
  // Builds nothing (and Update ends at once) before the packages are there.
  void Init() override;
  bool Update() override;
  virtual void Release();

  bool IsNotReady() const { return notReady_; }

 private:
  void DrawRing(const MapRing &ring, int32_t offset);

  MapStampTarget target_;
  TL2D::CSprite *masks_[4] = {};
  GraphicUtility::CLayerSet layers_;
  bool notReady_ = false;
  int32_t mask_ = 0;
  float ringPosition_ = 0;
  int32_t targetRing_ = 0;
  std::vector<MapRing> rings_;
};

}  // namespace TeldaneTest

#endif
