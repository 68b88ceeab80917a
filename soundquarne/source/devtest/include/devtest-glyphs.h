// The external glyph test and the result-card picture test of the
// developer table. The first registers two custom character images in a
// bitmap font slot and draws text that uses them; the second shows the
// newest picture the card printer's folder holds.
#ifndef DEVTEST_GLYPHS_H
#define DEVTEST_GLYPHS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "devtest-registry.h"
#include "tl2d-ixa-texture.h"
#include "ui-fontset.h"

namespace TeldaneTest {

constexpr int32_t kExternalGlyphWidth = 96, kExternalGlyphHeight = 97;
constexpr size_t kExternalGlyphBytes = 65536;

// Run-length glyph data: a byte 1..254 is one pixel of that value; 0 or
// 255 is followed by a count byte and stands for that many pixels of it
// (a count of 0 is nothing). At most capacity pixels; the pixels written.
size_t DecodeGlyphRuns(const uint8_t *runs, size_t size, uint8_t *out, size_t capacity);

class Test1 : public ITest {
 public:
  ~Test1() override { Term(); }
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;

 private:
  FontSetHandle fontSet_;
  bool fontMade_ = false;
};

// The newest ".png" of a folder: an entry counts only when its time stamp
// is above largest, which it then becomes. True when one did this time.
bool FindNewerPicture(const char *folder, int64_t *largest, std::string *name);

class ResultPrintSerifTest : public ITest {
 public:
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override { picture_.reset(); }

 private:
  TL2D::IxaTextureExPtr picture_;
  int64_t largest_ = 0;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateTest1();
TeldaneTest::ITest *CreateResultPrintSerifTest();

#endif
