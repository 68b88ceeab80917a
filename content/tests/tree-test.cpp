// The written sound and music as a whole: their size at the full track
// length, and the same bytes from a second run.
#include <algorithm>

#include "content-fixture.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSoundAndMusicLimit = 20u << 20;
constexpr uint64_t kTreeLimit = 50u << 20;
constexpr double kFullSeconds = 60.0;

// Files under dir, relative, sorted; under the given subfolders only. The
// charts beside the music and the phrase waves, and the wave information,
// are kzm-chartgen's, the jackets beside the music kzm-gamedata's, not
// the synthesiser's.
std::vector<std::string> files(const std::string &dir, const std::vector<std::string> &subfolders) {
  std::vector<std::string> out;
  for (const std::string &sub : subfolders) {
    if (!fs::exists(dir + "/" + sub)) continue;
    for (const auto &entry : fs::recursive_directory_iterator(dir + "/" + sub))
      if (entry.is_regular_file() && entry.path().extension() != ".qel" && entry.path().extension() != ".png" &&
          entry.path().filename().string().rfind("wave_info_", 0) != 0)
        out.push_back(fs::relative(entry.path(), dir).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

uint64_t bytes_of(const std::string &dir, const std::vector<std::string> &names) {
  uint64_t total = 0;
  for (const std::string &name : names) total += fs::file_size(dir + "/" + name);
  return total;
}

std::string synth_build(const std::string &data, double seconds) {
  std::string out;
  int rc = RunCommand(std::string(KZM_SYNTH_PROGRAM) + " build " KZM_CONTENT_SOUND " " + data + " " +
                   std::to_string((int)seconds),
               &out);
  return rc == 0 ? "" : out.empty() ? "failed" : out;
}

TEST_F(ContentTest, SoundAndMusicFitAtFullLength) {
  std::string data = scratch_ + "/full";
  ASSERT_EQ(synth_build(data, kFullSeconds), "");
  uint64_t sound = bytes_of(data, files(data, {"sound", "music"}));
  EXPECT_LT(sound, kSoundAndMusicLimit);
  // The rest of the built tree (graphics and the like), fonts aside.
  std::vector<std::string> rest;
  for (const auto &entry : fs::directory_iterator(KZM_CONTENT_DATA)) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "sound" && name != "music" && name != "font" && name != "fonts")
      rest.push_back(name);
  }
  EXPECT_LT(sound + bytes_of(KZM_CONTENT_DATA, files(KZM_CONTENT_DATA, rest)), kTreeLimit);
}

TEST_F(ContentTest, SecondRunWritesTheSameBytes) {
  std::string data = scratch_ + "/again";
  ASSERT_EQ(synth_build(data, kTrackSeconds), "");
  std::vector<std::string> built = files(KZM_CONTENT_DATA, {"sound", "music"});
  std::vector<std::string> again = files(data, {"sound", "music"});
  EXPECT_EQ(built, again);
  EXPECT_EQ(TreeDigest(KZM_CONTENT_DATA, built), TreeDigest(data, again));
}

}  // namespace
}  // namespace content_test
