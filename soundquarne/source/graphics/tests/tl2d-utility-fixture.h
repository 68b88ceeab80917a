// Graphics packages known to the package table and loaded into slots:
// id 20 "main.ifs" (the content fixture's "test" movie), id 21
// "labels.ifs" with movies whose root timelines carry labels and a
// placeholder clip, id 22 a row whose file was never loaded.
//   "end_last":  60 frames, "start" at 0, "end_decide" at 40
//   "end_more":  the same and "after" at 50
//   "holder":    60 frames, "slot_usr" at (10.4, 20.6), scale 2 x 0.5
#ifndef TL2D_TESTS_UTILITY_FIXTURE_H
#define TL2D_TESTS_UTILITY_FIXTURE_H

#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "tl2d-content-fixture.h"
#include "tl2d-package-table.h"

namespace tl2d_test {

inline ngppack::Animation LabelledMovie(const std::string &name, const std::vector<ixaw::Label> &labels) {
  ngppack::Animation animation;
  animation.name = name;
  animation.movie.name = name;
  animation.movie.xmax = 200;
  animation.movie.ymax = 100;
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  ixaw::Place holder = ixaw::place_new(1, 21);
  holder.flags |= 0x4 | 0x400 | 0x20;
  holder.name = "slot_usr";
  holder.translate[0] = 208;  // 10.4 px
  holder.translate[1] = 412;  // 20.6 px
  holder.scale[0] = 2048;
  holder.scale[1] = 512;
  holder.flags |= 0x100;
  ixaw::add_frame(animation.movie.root,
                  {ixaw::sprite_tag(21, empty, animation.strings, false), ixaw::place_tag(holder, animation.strings)});
  for (int f = 1; f < 60; f++) ixaw::add_frame(animation.movie.root, {});
  animation.movie.root.labels = labels;
  return animation;
}

constexpr char kUtilityTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"20\" path=\"main.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"21\" path=\"labels.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"22\" path=\"absent.ifs\" stage=\"5\" mode=\"1\"/></packages>";

class UtilityTest : public PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    ClearDebugTraces();
    ngppack::Package labels = MakeGraphicsPackage("labels", "label-bitmap");
    labels.animations = {LabelledMovie("end_last", {{0, "start"}, {40, "end_decide"}}),
                         LabelledMovie("end_more", {{0, "start"}, {40, "end_decide"}, {50, "after"}}),
                         LabelledMovie("holder", {})};
    Write({MakeMainPackage(), labels});
    ASSERT_EQ(ParseGraphicPackageTable(kUtilityTable, sizeof kUtilityTable - 1), 0);
    main = Load("main.ifs", 5);
    labelled = Load("labels.ifs", 5);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(labelled, nullptr);
  }
  void TearDown() override {
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }

  static bool CrashLogHas(const std::string &text) {
    for (const std::string &line : ReadCrashTrace())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TL2D::PackageSlot *main = nullptr;
  TL2D::PackageSlot *labelled = nullptr;
};

}  // namespace tl2d_test

#endif
