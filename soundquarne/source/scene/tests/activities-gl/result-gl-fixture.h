// The result screens' picture checks: the booted store and the packages of
// a screen's manifests in a picture data folder on the headless GL
// executor at the portrait screen's size, the manifests' layouts for the
// regions' checks, and a music record with levels to show.
#ifndef SCENE_TESTS_RESULT_GL_FIXTURE_H
#define SCENE_TESTS_RESULT_GL_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "app-shutter.h"
#include "gamedata-manager.h"
#include "gamedata-music-info.h"
#include "gamehelper-jacket.h"
#include "gamehelper-music-font.h"
#include "gl/tl2d-gl-fixture.h"
#include "picture-check.h"
#include "support/entry-fixture.h"
#include "support/picture-data-folder.h"
#include "support/screen-picture.h"
#include "tl2d-package-loader.h"
#include "tl2d-texture-loader.h"
#include "tl2d-texture-managers.h"
#include "ui-default-font-set.h"
#include "ui-holder-stars.h"

namespace result_gl_test {

class ResultGlTest : public tl2d_test::GlEngineTest {
 protected:
  using Packages = void (*)(std::vector<layoutgen::Package> *);
  ResultGlTest(const char *cacheName, Packages packages, std::initializer_list<const char *> manifests)
      : GlEngineTest(1080, 1920), cacheName_(cacheName), packages_(packages), manifests_(manifests) {}
  void SetUp() override {
    GlEngineTest::SetUp();
    folder_.Open(cacheName_, packages_);
    ASSERT_TRUE(folder_.IsLoaderRunning());
    CreateAllGameData();
    std::string error;
    for (const char *manifest : manifests_) {
      picture_check::Layout one;
      ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &one, &error)) << error;
      layout_.packages.insert(layout_.packages.end(), one.packages.begin(), one.packages.end());
    }
  }
  void TearDown() override {
    folder_.Close(
        [] {
          GetIndividualJacketLoader().ReleaseAll();
          CShutter::Destroy();
          DestroyAllGameData();
        },
        [] {
          ThreadedTextureLoader::ReleaseTextureLoaderPool();
          // The appeal cards drawn are cached against this test's device.
          ThreadedTextureLoader::ReleaseTextureManagers();
          ReleaseMusicFontSet();
          ReleaseHudFontSet();
          ReleaseDefaultFontSet();
        });
    GlEngineTest::TearDown();
  }
  void Expect(const picture_check::Picture &picture, const std::vector<picture_check::Check> &checks, int x = 0,
              int y = 0) {
    entry_test::ExpectRegions(picture, layout_, checks, x, y);
  }
  uint32_t ImageMean(const std::string &name) {
    uint32_t colour = 0;
    std::string error;
    EXPECT_TRUE(picture_check::NamedImageMean(layout_, name, picture_check::Options().font, &colour, &error)) << error;
    return colour;
  }
  picture_check::Check Shows(const std::string &region, const std::string &image) {
    return {region, picture_check::Measure::Mean, ImageMean(image), 24};
  }
  // The image of the package that holds the region's movie (other
  // packages may have one of the same name); null when there is none.
  const layoutgen::Image *RegionImage(const std::string &region, const std::string &name) const {
    const std::string movie = region.substr(0, region.find('/'));
    for (const layoutgen::Package &package : layout_.packages)
      for (const layoutgen::Movie &m : package.movies)
        if (m.name == movie)
          for (const layoutgen::Image &image : package.images)
            if (image.name == name) return &image;
    return nullptr;
  }
  // The word the region shows among the captions of the rival images (the
  // shown one among them), read at the size the generator fitted the
  // shown image's caption to; "" for none.
  std::string CaptionShown(const picture_check::Picture &picture, const std::string &region, const std::string &shown,
                           const std::vector<std::string> &rivals) {
    const layoutgen::Image *image = RegionImage(region, shown);
    picture_check::Rect box;
    layoutgen::Rgba baked;
    std::string error, word;
    int em = 0;
    const std::string font = picture_check::Options().font;
    if (image == nullptr || !picture_check::FindRegion(layout_, region, &box, &error) ||
        !layoutgen::FitCaption(*image, font, &baked, &em, &error)) {
      ADD_FAILURE() << region << ": " << shown << ": " << error;
      return "";
    }
    std::vector<std::string> words;
    for (const std::string &rival : rivals)
      if (const layoutgen::Image *other = RegionImage(region, rival)) words.push_back(other->caption);
    // A few pixels round the box, for the filtering at its edges.
    const picture_check::Rect band = {box.x - 4, box.y - 4, box.width + 8, box.height + 8};
    EXPECT_TRUE(picture_check::ReadPrintedText(picture, band, font, em, words, &word, &error)) << error;
    return word;
  }
  // Music 1 with levels 12 and 7 on its second and third charts.
  static const MusicInfoData *AddLevelledMusic() {
    MusicInfoData record;
    InitMusicInfoData(&record);
    record.music_id = 1;
    record.level[1] = 12;
    record.level[2] = 7;
    GetMusicInfo()->AddMusic(record);
    return GetMusicInfo()->FindMusic(1);
  }
  // Packages a scene finds loaded already, as the boot leaves them.
  static void LoadPackages(const int32_t *ids, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
      ASSERT_NE(GraphicUtility::LoadPackage(ids[i], GraphicUtility::kStageFromTable, false,
                                            GraphicUtility::kCurrentSceneKey),
                nullptr)
          << ids[i];
  }

  entry_test::PictureDataFolder folder_;
  picture_check::Layout layout_;

 private:
  const char *cacheName_;
  Packages packages_;
  std::vector<const char *> manifests_;
};

}  // namespace result_gl_test

#endif
