// The model tests' world: the 2D engine on a recording device with a
// fresh host folder mounted at "/data", files written into it, PNG swatches, and the
// kit's log lines.
#ifndef MEDIA_TESTS_MODEL_FIXTURE_H
#define MEDIA_TESTS_MODEL_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include <png.h>

#include <cstring>
#include <vector>

#include "kzm-vfs.h"
#include "tl2d-fixture.h"
#include "tl2d-package-fixture.h"

namespace media_test {

class ModelFiles : public tl2d_test::PackageTest {
 protected:
  // Writes "/data/<name>", making its folders.
  void Write(const std::string &name, const std::string &bytes) {
    std::string path = root + "/" + name;
    for (size_t slash = path.find('/', root.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
      mkdir(path.substr(0, slash).c_str(), 0755);
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // A PNG of one colour.
  static std::string Swatch(uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgba(width * height * 4, 0x80);
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
  }

  // A model folder "/data/<name>/" with settings naming the motions given
  // as group -> durations, a model file, a swatch and a physics file.
  void WriteModel(const std::string &name, const std::string &motions_json, const std::string &texture = "tex.png") {
    Write(name + "/m.model3.json",
          "{\"Version\":3,\"FileReferences\":{\"Moc\":\"m.moc3\",\"Textures\":[\"" + texture +
              "\"],\"Physics\":\"m.physics3.json\",\"Motions\":" + motions_json +
              "},\"Groups\":[{\"Target\":\"Parameter\",\"Name\":\"EyeBlink\",\"Ids\":[\"ParamEyeLOpen\"]}]}");
    Write(name + "/m.moc3", "MOC3");
    Write(name + "/tex.png", Swatch(8, 8));
    Write(name + "/m.physics3.json", "{\"Meta\":{\"PhysicsSettingCount\":0,\"PhysicsDictionary\":[]},\"PhysicsSettings\":[]}");
  }
  void WriteMotion(const std::string &path, float seconds, bool loop = false) {
    Write(path, "{\"Version\":3,\"Meta\":{\"Duration\":" + std::to_string(seconds) + ",\"Loop\":" +
                    (loop ? "true" : "false") + "}}");
  }

};

}  // namespace media_test

#endif
