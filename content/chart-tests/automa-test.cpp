// The generated music's source set: the same bytes from every run, the
// built sources planned and charted, and a source whose path leaves the
// wave folder refused while the others still plan.
#include <algorithm>

#include "chart-generator.h"
#include "chartgen.h"
#include "content-fixture.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;

// The tests check the chart tool's output as files and then as input to the track generator. One
// runs the tool twice and compares both trees with the built data; one loads the built wave
// information, plans tracks for several seeds and writes each plan out as a chart that must parse;
// the last mounts altered wave information in place of the built data. They share the sound
// content that the fixture loads before each test.
constexpr const char *kWaves = "sound/automa/waves";

class chart_genSourceSet : public ContentTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first; if the content then fails to load, the fatal assertion
    // keeps the test body from running.
    ContentTest::SetUp();
    std::string error;
    ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content_, &error)) << error;
  }

  // The source musics' definitions, the common parts aside.
  static std::vector<MusicDefinition> Sources(const WaveInfoTable &table) {
    std::vector<MusicDefinition> musics;
    for (const auto &entry : table)
      if (entry.first < 99000) musics.push_back(entry.second.definition);
    return musics;
  }

  synth::Content content_;
};

// The charts' tool's files of the source set under dir: the phrase charts
// and the wave information, relative, sorted.
std::vector<std::string> source_set_files(const std::string &dir) {
  std::vector<std::string> out;
  for (const auto &entry : fs::recursive_directory_iterator(dir + "/" + kWaves)) {
    const fs::path &p = entry.path();
    if (entry.is_regular_file() && (p.extension() == ".qel" || p.extension() == ".xml"))
      out.push_back(fs::relative(p, dir).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string chartgen_automa(const std::string &data) {
  std::string out;
  int rc = RunCommand(std::string(KZM_CHARTGEN_PROGRAM) + " automa " KZM_CONTENT_SOUND " " + data, &out);
  // An empty string means success. A failing run that printed nothing still returns "failed", so
  // it cannot pass for a success.
  return rc == 0 ? "" : out.empty() ? "failed" : out;
}

TEST_F(chart_genSourceSet, TwoRunsWriteTheSameTree) {
  ASSERT_EQ(chartgen_automa(scratch_ + "/one"), "");
  ASSERT_EQ(chartgen_automa(scratch_ + "/two"), "");
  std::vector<std::string> one = source_set_files(scratch_ + "/one");
  EXPECT_EQ(one.size(), content_.automa.size() * chartgen::kDifficulties + 8);
  EXPECT_EQ(one, source_set_files(scratch_ + "/two"));
  // Both digests use the list from the first run; the file names were compared just before, so a
  // difference here lies in the contents.
  EXPECT_EQ(TreeDigest(scratch_ + "/one", one), TreeDigest(scratch_ + "/two", one));
  EXPECT_EQ(one, source_set_files(KZM_CONTENT_DATA));
  EXPECT_EQ(TreeDigest(scratch_ + "/one", one), TreeDigest(KZM_CONTENT_DATA, one));
}

TEST_F(chart_genSourceSet, BuiltSourcesPlanAndChart) {
  WaveInfoTable table;
  ASSERT_TRUE(LoadWaveInfo(&table, 8));
  ASSERT_EQ(table.size(), content_.automa.size());
  EXPECT_EQ(GetWaveInfo(table, 99001).definition.phrases.size(), 3u);
  const std::vector<MusicDefinition> musics = Sources(table);
  ASSERT_EQ(musics.size(), 6u);
  std::map<std::string, std::string> paths;
  // Plan entries refer to a music by name while its files are stored by path, so this map links
  // the two.
  for (const auto &entry : table) paths[entry.second.name] = entry.second.path;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    auto plan = AutoDj::CreateTrackGenerator(1, "{\"seed\": " + std::to_string(seed) + "}");
    ASSERT_TRUE(plan->Generate(musics));
    EXPECT_GT(plan->GetEndBeat(), 4.0f);
    std::map<std::string, std::vector<std::string>> texts;
    for (const PhraseEntry &e : plan->GetPhraseList()) {
      // Entries without a music name have no source files to look up.
      if (e.musicName.empty()) continue;
      const std::string &path = paths[e.musicName];
      // The path serves as both folder and file prefix: wave 2 of path p gives p/p_2, to which
      // .t8v and _1n.qel are added.
      const std::string base = std::string(KZM_CONTENT_DATA) + "/" + kWaves + "/" + path + "/" + path +
                               "_" + std::to_string(e.wave);
      EXPECT_TRUE(fs::exists(base + ".t8v")) << base;
      std::vector<std::string> &charts = texts[e.musicName];
      // Charts are indexed by wave number, so wave 2 arriving first grows the list to three, with
      // empty texts at 0 and 1 until those waves turn up.
      if (charts.size() <= (size_t)e.wave) charts.resize((size_t)e.wave + 1);
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(sndpack::ReadHostFile(base + "_1n.qel", &bytes)) << base;
      charts[(size_t)e.wave].assign(bytes.begin(), bytes.end());
    }
    auto writer = QelDj::CreateQelDj(1);
    writer->SetSource(plan->GetMusicId(), {});
    writer->WriteChartText(texts, plan->GetSectionList(), plan->GetTrackList(), 180.0f, 1);
    const std::string chart = writer->GetChartText();
    ChartData read;
    // Reading the text back with the chart parser shows that the writer's output is a valid chart,
    // and the count below that it is not an empty one.
    ASSERT_TRUE(ParseQelData(&read, chart.data(), chart.size(), 0));
    EXPECT_EQ(read.formatVersion, 11);
    size_t notes = 0;
    for (const TrackSlot &slot : read.slots) notes += slot.notes.size() + slot.lasers.size();
    EXPECT_GT(notes, 0u);
  }
}

TEST_F(chart_genSourceSet, PathOutsideTheWaveFolderIsRefused) {
  // Works on a copy, so the bad path does not touch the fixture's content.
  synth::Content unsafe = content_;
  unsafe.automa[0].path = "../x";
  const std::string xml = chartgen::AutomaWaveInfoText(unsafe);
  const std::string file = scratch_ + "/" + kWaves + "/wave_info_20190806.xml";
  fs::create_directories(fs::path(file).parent_path());
  ASSERT_TRUE(sndpack::WriteHostFile(file, std::vector<uint8_t>(xml.begin(), xml.end())));
  // The mount is swapped so that LoadWaveInfo reads the altered file in scratch_ instead of the
  // built data.
  kzm_fs_umount("/data");
  ASSERT_GT(kzm_fs_mount("/data", scratch_.c_str(), "fs", nullptr), 0);
  WaveInfoTable table;
  // Loading as a whole still succeeds: only the entry with the bad path is dropped, and looking up
  // its id gives a musicId of -1.
  ASSERT_TRUE(LoadWaveInfo(&table, 8));
  EXPECT_EQ(table.size(), content_.automa.size() - 1);
  EXPECT_EQ(GetWaveInfo(table, unsafe.automa[0].id).musicId, -1);
  auto plan = AutoDj::CreateTrackGenerator(1, "{\"seed\": 7}");
  EXPECT_TRUE(plan->Generate(Sources(table)));
}

}  // namespace
}  // namespace content_test
