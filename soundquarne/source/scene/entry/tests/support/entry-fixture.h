// What the entry's tests share: the 2D engine on the recording device with
// the content's package table, the entry's, the menu frame's and the
// yes/no packages and the play data from the content manifests and the
// generator's stubs for the rest of the entry's load list, the board's
// input script, and the sounds recorded.
#ifndef ENTRY_TESTS_ENTRY_FIXTURE_H
#define ENTRY_TESTS_ENTRY_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "component/component-fixture.h"
#include "entry-work.h"
#include "gamehelper-music-font.h"
#include "layoutgen.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "volume/recording-sound.h"

namespace entry_test {

constexpr int32_t kMenuFramePackage = 8;
constexpr const char *kEntryManifests[] = {"card-entry.xml", "menu-frame.xml", "windows.xml", "shutter.xml",
                                           "mode-select.xml", "total-result.xml", "result.xml",
                                           "live-station.xml", "skill-select.xml", "generator-select.xml"};

inline layoutgen::Table ContentTable() {
  layoutgen::Table table;
  std::string error;
  EXPECT_TRUE(layoutgen::ReadTable(std::string(APP_CONTENT_GRAPHICS) + "/packages.xml", &table, &error)) << error;
  layoutgen::CompleteTable(&table);
  return table;
}

// The packages of these content manifests, each at its table path (one
// named by its path alone keeps it); a package already in out (the entry's
// own manifests dress some) stays once.
inline void ManifestPackages(std::initializer_list<const char *> manifests, std::vector<layoutgen::Package> *out) {
  const layoutgen::Table table = ContentTable();
  std::set<int> present;
  for (const layoutgen::Package &package : *out) present.insert(package.id);
  for (const char *manifest : manifests) {
    std::string error;
    std::vector<layoutgen::Package> packages;
    ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &packages, &error))
        << error;
    for (layoutgen::Package &package : packages) {
      if (package.id >= 0) {
        if (!present.insert(package.id).second) continue;
        package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
      }
      out->push_back(package);
    }
  }
}

// The manifests' packages at their table paths, and a stub for every other
// package of the entry's load list.
inline void EntryPackages(std::vector<layoutgen::Package> *out) {
  const layoutgen::Table table = ContentTable();
  std::set<int> dressed;
  for (const char *manifest : kEntryManifests) {
    std::vector<layoutgen::Package> packages;
    std::string error;
    ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &packages, &error))
        << error;
    for (layoutgen::Package &package : packages) {
      if (package.id >= 0) {
        package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
        dressed.insert(package.id);
      }
      out->push_back(package);
    }
  }
  for (int32_t id : kCardEntryPackages)
    if (!dressed.count(id)) {
      const std::string path = layoutgen::ResolvePath(table, table.rows.at(id), "J");
      out->push_back(layoutgen::StubPackage(path, "pkg_" + std::to_string(id)));
    }
}

class EntryTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    app_component_test::WriteCachedPackages(root, "entry", EntryPackages);
    const std::string xml = layoutgen::TableXml(ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
  }
  void TearDown() override {
    // The player data's unlock window loads the shared music font set,
    // which the cabinet keeps until it ends.
    ReleaseMusicFontSet();
    ClearGraphicPackageTable();
    ComponentTest::TearDown();
  }

  // The entry's packages and the shared frame's, which the boot loads.
  static bool LoadEntryPackages() {
    const int32_t frame[] = {kMenuFramePackage};
    return GraphicUtility::LoadPackages(frame, 1) &&
           GraphicUtility::LoadPackages(kCardEntryPackages, kCardEntryPackageCount);
  }

  // Frames of the engine and the board, each after one update of the
  // component (and its draw).
  void Run(CMenuComponentBase *component, int frames) {
    for (int i = 0; i < frames; ++i) {
      component->Update();
      component->Draw();
      Frame();
    }
  }
  template <class Done>
  int RunUntil(CMenuComponentBase *component, Done done, int limit = 400) {
    for (int frame = 1; frame <= limit; ++frame) {
      Run(component, 1);
      if (done()) return frame;
    }
    return -1;
  }
  static std::vector<int32_t> Voices() {
    std::vector<int32_t> voices;
    for (const ui_test::PlayedVoice &voice : ui_test::PlayedVoices()) voices.push_back(voice.voice);
    return voices;
  }

  ui_test::RecordingSound sound_;
};

}  // namespace entry_test

#endif
