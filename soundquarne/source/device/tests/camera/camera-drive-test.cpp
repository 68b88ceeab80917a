// The RGB camera's entry without a camera, and the drive identity from a
// stand-in file and from paths that refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "device-drive-identity.h"
#include "device-fixture.h"
#include "device-rgb-camera.h"

namespace {

TEST(RgbCamera, WithoutACameraNothingIsReady) {
  CRgbCameraDevice camera;
  EXPECT_TRUE(camera.Init());
  EXPECT_FALSE(camera.IsInitialized());
  EXPECT_FALSE(camera.IsAvailable());
  EXPECT_FALSE(camera.IsCameraReady());
  EXPECT_EQ(camera.GetCamera(), nullptr);
  camera.SetCameraOption(1);
  camera.Term();
  EXPECT_EQ(camera.GetCamera(), nullptr);
}

class DriveIdentity : public ::testing::Test {
 protected:
  void TearDown() override { SetSystemDrivePath(nullptr); }
};

TEST_F(DriveIdentity, StandInFileGivesItsBytes) {
  std::string path = device_test::TempPath("identify.bin");
  std::vector<uint8_t> words(kDriveIdentitySize);
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint8_t>(i * 7);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(words.data()), kDriveIdentitySize);
  SetSystemDrivePath(path.c_str());
  uint8_t identify[kDriveIdentitySize] = {};
  ASSERT_TRUE(QuerySystemDriveIdentity(identify));
  EXPECT_EQ(std::vector<uint8_t>(identify, identify + kDriveIdentitySize), words);
}

TEST_F(DriveIdentity, RefusingPathsGiveFalse) {
  std::string short_file = device_test::TempPath("short.bin");
  std::ofstream(short_file) << "too short";
  for (const std::string &path : {device_test::TempPath("missing"), short_file, std::string("/dev/null")}) {
    SetSystemDrivePath(path.c_str());
    uint8_t identify[kDriveIdentitySize] = {0x5A};
    EXPECT_FALSE(QuerySystemDriveIdentity(identify)) << path;
    EXPECT_EQ(identify[0], 0x5A) << path;
  }
}

}  // namespace
