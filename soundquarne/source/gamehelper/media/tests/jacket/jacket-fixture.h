// What the jacket tests share. The jacket caches live as long as the
// process, so the files are made once for the whole program: the platform
// core booted once, a host folder of jackets mounted at "/jackethost" and
// "/data" over it through the counting file system. Each test gets a
// recording device, the 2D engine on it and the game data with these
// musics:
//   5 "full": every jacket number 1..5 in every size kind
//   7 "empty": a zero-byte normal jacket number 1, nothing else
//   8 "masked": every jacket; difficulty 1 hidden in region J
//   9 "broken": a normal jacket number 1 that is no image
//   12 "onlybig": only the big jacket number 1
//   20 "../x": a folder label that would leave "/data/music"
// Dummy sides: big 40, small 12, normal 30; music jackets are 24 wide.
#ifndef GAMEHELPER_MEDIA_TESTS_JACKET_FIXTURE_H
#define GAMEHELPER_MEDIA_TESTS_JACKET_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "d3d9lite/host_device.h"
#include "gamehelper-jacket.h"
#include "jacket/counting-mount.h"
#include "kzm-test-core.h"

namespace media_test {

constexpr uint32_t kBigDummySide = 40, kSmallDummySide = 12, kNormalDummySide = 30;
constexpr uint32_t kJacketSide = 24;

// The core's log since the last Take, and whether text is in it.
std::string TakeLog();

class JacketTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The width of the handle's texture, 0 without one.
  static uint32_t Width(const JacketHandle &handle) { return handle->GetLevelDesc().Width; }
  static int Count(const std::string &log, const std::string &text);

  IDirect3DDevice9 *device = nullptr;
};

}  // namespace media_test

#endif
