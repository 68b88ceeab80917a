// What the movie scene's tests share: a caller process that calls the
// scene with a mode and keeps its return, the table of the two, a movie
// clock the test moves, and the data the scene reads (the shutter's and the
// frame's packages from the content manifests, story movies written here).
#ifndef SCENE_TESTS_MOVIE_SCENE_WORLD_H
#define SCENE_TESTS_MOVIE_SCENE_WORLD_H

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "component/component-fixture.h"
#include "layoutgen.h"
#include "movie-writer.h"
#include "scene-movie.h"
#include "tl2d-package-table.h"

namespace scene_test {

constexpr int32_t kCallerId = 1;
constexpr intptr_t kNoReturn = -12345;

// The movie's decode thread reads it too.
inline std::atomic<double> g_movieMs = 0;
inline double MovieClock(void *) { return g_movieMs; }

inline intptr_t g_mode = 0;
inline intptr_t g_returned = kNoReturn;

// Calls the movie scene with the mode on its first move; keeps the return.
class Caller : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) {
      g_returned = data;
      return;
    }
    if (!called_) called_ = CallProcess(kMovieSceneProcessId, g_mode, false, false);
  }

 private:
  bool called_ = false;
};

inline CProcess *MakeCaller() { return new Caller; }

inline const int32_t kNoIds[] = {kProcessTableEnd};
inline const CProcessTable kTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kMovieSceneProcessId, 4, CreateMovieScene, "MOVIE_SCENE", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

// The shutter's package and package 138 at the path the content's table
// gives it (the table installed), into root.
inline void WriteScenePackages(const std::string &root) {
  app_component_test::WriteCachedPackages(root, "shutter.xml", [](std::vector<layoutgen::Package> *out) {
    std::string error;
    ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/shutter.xml", out, &error)) << error;
  });
  // The appeal-card get window's package, at its table path.
  app_component_test::WriteCachedPackages(root, "story-rewards.xml", [](std::vector<layoutgen::Package> *out) {
    layoutgen::Table rows;
    std::string why;
    ASSERT_TRUE(layoutgen::ReadTable(std::string(APP_CONTENT_GRAPHICS) + "/packages.xml", &rows, &why)) << why;
    layoutgen::CompleteTable(&rows);
    ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/story-rewards.xml", out, &why)) << why;
    for (layoutgen::Package &package : *out) package.path = layoutgen::ResolvePath(rows, rows.rows.at(package.id), "J");
  });
  layoutgen::Table table;
  std::string error;
  ASSERT_TRUE(layoutgen::ReadTable(std::string(APP_CONTENT_GRAPHICS) + "/packages.xml", &table, &error)) << error;
  layoutgen::CompleteTable(&table);
  const std::string xml = layoutgen::TableXml(table);
  ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
  const std::string path = layoutgen::ResolvePath(table, table.rows[kMovieFramePackage], "J");
  app_component_test::WriteCachedPackages(root, "movie.xml", [&path](std::vector<layoutgen::Package> *out) {
    std::string why;
    ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/movie.xml", out, &why)) << why;
    for (layoutgen::Package &package : *out) package.path = path;
  });
}

// The three story movies, 4 s each, into root/movie.
inline void WriteStoryMovies(const std::string &root, int32_t width, int32_t height) {
  ASSERT_EQ(system(("mkdir -p '" + root + "/movie'").c_str()), 0);
  moviegen::MovieSpec spec;
  spec.width = width;
  spec.height = height;
  spec.frames = 120;
  std::string error;
  for (const char *name : {"prologue_852_8k-10k_30.wmv", "last.wmv", "2nd_open.wmv"})
    ASSERT_TRUE(moviegen::WriteMovie(root + "/movie/" + name, spec, &error)) << error;
}

}  // namespace scene_test

#endif
