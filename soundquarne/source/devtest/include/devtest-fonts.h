// The font and text tests of the developer table: the markup font sets
// with their chips, the system print, the 2D engine's bitmap font table,
// the decorated text turning, and the title names. None writes a file.
#ifndef DEVTEST_FONTS_H
#define DEVTEST_FONTS_H

#include <cstddef>
#include <cstdint>

#include "devtest-registry.h"
#include "entry-information.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-guide-text.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

namespace TeldaneTest {

constexpr size_t kKazariTextBufferBytes = 1024;

// A markup line: a font-tag prefix, then a wide text in a code page
// (unconvertible characters become "?"), never past the buffer.
class KazariTextBuffer {
 public:
  KazariTextBuffer(const char *prefix, int32_t language, const char16_t *text);
  const char *Text() const { return text_; }
  size_t Length() const { return length_; }

 private:
  char text_[kKazariTextBufferBytes];
  size_t length_ = 0;
};

// The tests that only draw end on the FX pair.
class DrawingTest : public ITest {
 public:
  bool Update(bool returned, intptr_t data) override;
};

// The horizontal scale of a message line: 1 up to the width limit,
// squeezed to exactly the limit beyond it.
float FontExLineScale(int32_t width, int32_t limit);

// The decorated text with its turn and alpha set from outside.
class TurningKazariFont : public CULKazariFont {
 public:
  void Turn(float rotation, int32_t alpha_percent) {
    scaleX_ = scaleY_ = 1.0f;
    rotation_ = rotation;
    alphaPercent_ = alpha_percent;
  }
};

class FontExTest : public ITest {
 public:
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override {
    chipView_.reset();
    chipTexture_ = nullptr;
  }
  int32_t GetCardCount() const { return cardCount_; }

 private:
  void DrawMessages();
  // The font set's chip texture as it stands, unscaled at the corner.
  void DrawChipTexture();
  int32_t cardCount_ = 0;
  int32_t rotation_ = 0;
  char prefix_[1024] = {};
  FontSetHandle *fontSet_ = nullptr;
  // Wraps the set's chip texture for the sprite, again whenever the set
  // was made anew.
  TL2D::IxaTextureExPtr chipView_;
  IDirect3DTexture9 *chipTexture_ = nullptr;
};

class FontRenderingPerformanceTest : public DrawingTest {
 public:
  void Init(bool, intptr_t) override { cardCount_ = 40; }
  void Draw() override;

 private:
  int32_t cardCount_ = 0;
};

class TL2DFontManagerTest : public DrawingTest {
 public:
  void Init(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;
};

class TL2DFontManagerTrial : public DrawingTest {
 public:
  void Init(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;
};

// The card entry's information frame over three sample entries, scrolled
// by the left knob.
class InformationSceneTest : public ITest {
 public:
  ~InformationSceneTest() override { Term(); }
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override { frame_.Draw(); }
  void Term() override;

 private:
  FontSetHandle fontSet_;
  CRecentInformationFrame frame_;
};

class KazariRotationTest : public ITest {
 public:
  ~KazariRotationTest() override;
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;

 private:
  FontSetHandle fontSet_;
  TurningKazariFont text_;
  int32_t frames_ = 0;
};

class AkaNameTest : public ITest {
 public:
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;

 private:
  CULKazariFont text_;
  int32_t frames_ = 0;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateFontExTest();
TeldaneTest::ITest *CreateFontRenderingPerformanceTest();
TeldaneTest::ITest *CreateTL2DFontManagerTest();
TeldaneTest::ITest *CreateTL2DFontManagerTrial();
TeldaneTest::ITest *CreateInformationSceneTest();
TeldaneTest::ITest *CreateKazariRotationTest();
TeldaneTest::ITest *CreateAkaNameTest();

#endif
