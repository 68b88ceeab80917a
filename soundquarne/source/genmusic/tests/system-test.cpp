// The generated-music system over the demo source set: planning, building,
// mounting, clearing, and its queries.
#include <cstdio>
#include <functional>
#include <random>

#include "chart-qel.h"
#include "genmusic-fixture.h"
#include "genmusic-system.h"
#include "genmusic-wave.h"
#include "kzmx-worker-pool.h"
#include "plan-fixture.h"
#include "system/system-impl.h"
#include "tlsound-voice.h"

namespace genmusic_test {
namespace {

using Env = GenMusicEnvironment;
using VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem;

// Drives the one shared system through its cycle: set the parameters, plan, build now or on a
// worker pool, read the mounted files, clear. Parameters carry the fixed seed 7 and the fixture
// installs a fixed chart clock, so repeated builds can be compared byte for byte. Since the system
// outlives each test, the fixture clears it afterwards. The last test calls the fill placement
// directly, without the system.
AutomationParams Seeded(std::vector<SourcePart> musics, int32_t dbVer = 8) {
  AutomationParams p;
  p.musics = std::move(musics);
  p.gene.params = "{\"seed\":7}";
  p.dbVer = dbVer;
  return p;
}

const std::vector<SourcePart> kAllSources = {{1501, 2}, {1502, 2}, {1503, 1},
                                             {1504, 2}, {1505, 0}, {1506, 2}};

// A failed read gives a marker text instead of an empty string, so an unmounted file can't pass
// for an empty one.
std::string ReadAll(const char *path) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, &bytes) < 0) return "<missing>";
  return std::string(bytes.begin(), bytes.end());
}

// The chart's time-stamp line reads this clock, so equal plans give equal
// bytes.
void FixedClock(std_tm *now) {
  *now = std_tm{};
  now->year = 126;
  now->mon = 11;
  now->mday = 29;
}

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override { QelDj::SetChartClock(FixedClock); }
  // The plan and its mounted files go first, then the clock, so no later test inherits either.
  void TearDown() override {
    GetVavodovevoZizeruzuSystem()->Clear();
    QelDj::SetChartClock(nullptr);
  }
  static VavodovevoZizeruzu::CVavodovevoZizeruzuSystem *System() { return GetVavodovevoZizeruzuSystem(); }
};

TEST_F(SystemTest, NothingPlannedFindsNoRoute) {
  EXPECT_EQ(System()->GetGeneratedMusic(), nullptr);
  // Two ways to have no route: no musics at all, and version 0 with two musics. Version 0 gets as
  // far as the route search, unlike versions 9 and -1 in the next test.
  for (const AutomationParams &p : {Seeded({}), Seeded({{1501, 0}, {1502, 0}}, 0)}) {
    Env::ResetLogged();
    System()->SetParams(p);
    EXPECT_FALSE(System()->Plan(165));
    // The log is reset in each round, so the twelve lines belong to this one Plan call.
    EXPECT_EQ(Env::Count("Sorry, Route not found..."), 12);
    EXPECT_EQ(System()->GetGeneratedMusic(), nullptr);
    EXPECT_FALSE(System()->Build(false));  // nothing to build, nothing said
  }
}

TEST_F(SystemTest, VersionsWithoutTablesOrObjectsAreRefusedByName) {
  // Each row departs from the accepted 8, 1, 1 in one value, so the logged field can only come
  // from that value. The refusal comes before the line that announces generating.
  struct Case {
    int32_t dbVer, gene, qel;
    const char *field;
  } cases[] = {{9, 1, 1, "no dbVer 9"}, {-1, 1, 1, "no dbVer -1"}, {8, 0, 1, "no gene.ver 0"},
               {8, 1, 2, "no qeldj.ver 2"}};
  for (const Case &c : cases) {
    AutomationParams p = Seeded(kAllSources, c.dbVer);
    p.gene.ver = c.gene;
    p.qeldj.ver = c.qel;
    System()->SetParams(p);
    Env::ResetLogged();
    EXPECT_FALSE(System()->Plan(165)) << c.field;
    EXPECT_EQ(Env::Count(c.field), 1);
    EXPECT_EQ(Env::Count("Generating Music..."), 0);
  }
}

TEST_F(SystemTest, PlanBuildMountAndClear) {
  System()->SetParams(Seeded(kAllSources));
  ASSERT_TRUE(System()->Plan(165));
  const auto *music = System()->GetGeneratedMusic();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->GetMusicId(), 1259);
  // The generated id is the seed, while the music id is a fixed number of its own.
  EXPECT_EQ(music->GetGeneratedId(), 7u);
  EXPECT_EQ(music->GetWavePath(), nullptr);
  EXPECT_EQ(music->GetChartPath(), nullptr);
  EXPECT_EQ(music->CreateSound(), nullptr);  // no track yet
  EXPECT_EQ(music->GetFoundParts().size(), 6u);
  EXPECT_GE(music->GetLevel(), 1);
  // The seed was given without spaces and comes back with them: the view holds parameter text that
  // was written out anew, not the input string.
  EXPECT_NE(music->GetParams().gene.params.find("\"seed\" : 7"), std::string::npos);

  Env::ResetLogged();
  ASSERT_TRUE(System()->Build(false));
  // The second call finds the track already built and succeeds without rendering, so the log line
  // below is counted once.
  ASSERT_TRUE(System()->Build(false));
  EXPECT_EQ(Env::Count("Generating WAVE..."), 1);
  ASSERT_STREQ(music->GetWavePath(), "/mnt/vavodovevo_zizeruzu.wav");
  ASSERT_STREQ(music->GetChartPath(), "/mnt/vavodovevo_zizeruzu.qel");
  // Both files are kept as the reference for the forced rebuild and for the build from saved text.
  std::string wave = ReadAll(kGeneratedWavePath), chart = ReadAll(kGeneratedChartPath);
  ASSERT_NE(wave, "<missing>") << Env::Logged();
  ASSERT_NE(chart, "<missing>") << Env::Logged();
  // The voice plays the mounted wave's image.
  std::shared_ptr<TLSoundLib2017::CVoice> voice = music->CreateSound();
  ASSERT_TRUE(voice);
  EXPECT_EQ(std::string((const char *)voice->GetSource()->image, voice->GetSource()->imageSize), wave);
  ChartData parsed;
  ASSERT_TRUE(ParseQelData(&parsed, chart.data(), chart.size(), 0));
  EXPECT_EQ(parsed.formatVersion, 11);

  // The headless play on auto-play reaches the top score on the track.
  Env::WriteDataFile("music/generated/track.wav", wave);
  // The play test is a separate program and reads the files from the host directory given with
  // --data, so the mounted bytes are copied there.
  Env::WriteDataFile("music/generated/track.qel", chart);
  std::string command = std::string(KZM_PLAYTEST_PROGRAM) + " --autoplay --data " + Env::HostRoot() +
                        " --chart /data/music/generated/track.qel --sound /data/music/generated/track.wav 2>&1";
  // The command joins error output to standard output, so a failing run shows its messages in the
  // report. The pipe is read to its end before pclose collects the exit status.
  std::FILE *play = popen(command.c_str(), "r");
  ASSERT_NE(play, nullptr);
  std::string report;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, play)) report += buffer;
  EXPECT_EQ(pclose(play), 0) << report;
  // The newline is part of the search, so a longer number beginning with the same digits doesn't
  // match.
  EXPECT_NE(report.find("score 10000000\n"), std::string::npos) << report;

  // True forces a new render although a track exists. The log wasn't reset since the first build,
  // hence a count of 2.
  ASSERT_TRUE(System()->Build(true));
  EXPECT_EQ(Env::Count("Generating WAVE..."), 2);
  EXPECT_STREQ(music->GetWavePath(), "/mnt/vavodovevo_zizeruzu.wav");
  EXPECT_EQ(ReadAll(kGeneratedWavePath), wave);  // the same parameters, the same bytes
  EXPECT_EQ(ReadAll(kGeneratedChartPath), chart);

  // A second plan and build from the saved text give the same files.
  AutomationParams saved = AutomationParamsFromText(AutomationParamsToText(music->GetParams()));
  System()->SetParams(saved);
  ASSERT_TRUE(System()->Plan(165));
  // The view was fetched before this second Plan and is still read here, so the test depends on
  // the system keeping it at the same address. Planning again drops the old paths and unmounts the
  // old files until the next build.
  EXPECT_EQ(music->GetWavePath(), nullptr);
  EXPECT_EQ(ReadAll(kGeneratedWavePath), "<missing>");
  ASSERT_TRUE(System()->Build(false));
  EXPECT_EQ(ReadAll(kGeneratedWavePath), wave);
  EXPECT_EQ(ReadAll(kGeneratedChartPath), chart);

  System()->Clear();
  EXPECT_EQ(System()->GetGeneratedMusic(), nullptr);
  EXPECT_EQ(ReadAll(kGeneratedChartPath), "<missing>");
}

TEST_F(SystemTest, OneFoundPartPerDefinitionNameTheLaterWins) {
  // Version 1 holds music 1601 under Auto Drive's definition name.
  System()->SetParams(Seeded({{1501, 0}, {1502, 1}, {1601, 2}, {9999, 0}}, 1));
  ASSERT_TRUE(System()->Plan(165));
  const auto &found = System()->GetGeneratedMusic()->GetFoundParts();
  // Of four requested parts, 9999 is in no table, and 1501 and 1601 share a definition name, so
  // 1601 replaces 1501. Two remain, ordered by definition name, not by request; the source parts
  // still list all four.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].musicId, 1502);  // "auto_break" before "auto_drive"
  EXPECT_EQ(found[1].musicId, 1601);
  EXPECT_EQ(found[1].grade, 2);
  EXPECT_EQ(System()->GetGeneratedMusic()->GetSourceParts().size(), 4u);
}

TEST_F(SystemTest, PartValuesAndLevelOfUnknownMusics) {
  EXPECT_EQ(System()->GetPartValue(1501), 1);  // "limited" 0
  EXPECT_EQ(System()->GetPartValue(1505), 3);  // "limited" 3
  EXPECT_EQ(System()->GetPartValue(1601), 0);  // only in version 1
  EXPECT_EQ(System()->GetPartValue(4242), 0);
  // Grade 6 lies outside 0..4, yet the plan succeeds and the level comes out as 1.
  System()->SetParams(Seeded({{1501, 6}, {1502, 6}, {1503, 6}}));
  ASSERT_TRUE(System()->Plan(165));
  EXPECT_EQ(System()->GetGeneratedMusic()->GetLevel(), 1);
}

TEST_F(SystemTest, ClearPlanAndSetParamsWaitForARunningBuild) {
  struct Case {
    const char *name;
    std::function<void()> call;
    bool planned;  // a view afterwards
  } cases[] = {
      {"Clear", [] { System()->Clear(); }, false},
      {"Plan", [] { System()->Plan(165); }, true},
      {"SetParams", [] { System()->SetParams(Seeded(kAllSources)); }, true},
  };
  // One worker, shared by all three cases, runs the builds one after another.
  KzmX::KzmBackgroundWorkerThreadPool pool(1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    System()->SetParams(Seeded(kAllSources));
    ASSERT_TRUE(System()->Plan(165));
    // The job may still be queued when the call below starts, so the call has to wait for a build
    // that hasn't begun as well as for a running one.
    std::shared_ptr<KzmX::KzmBackgroundJob> job = System()->PostBuild(pool);
    c.call();
    // The build's work is over when the call returns; the pool marks the
    // job done a moment after its work, so the job only has to have run.
    EXPECT_NE(job->GetState(), KzmX::KzmBackgroundJob::kQueued);
    EXPECT_FALSE(job->IsDropped());
    // Only Clear takes the view away; SetParams alone leaves the earlier plan standing.
    EXPECT_EQ(System()->GetGeneratedMusic() != nullptr, c.planned);
  }
  // The build that SetParams waited for left its track mounted.
  EXPECT_NE(ReadAll(kGeneratedWavePath), "<missing>");
}

TEST(CommonFills, NoCandidateDrawsNothing) {
  LoadedSourcePart common;
  common.definition.phrases["a"] = PhraseDefinition{};
  std::vector<SectionEntry> sections = {{0, 0, "m", 0, 0}, {8, 1, "m", 3, 4}, {16, 1, "m", 3, 4}};
  // Two engines with the same seed: comparing their whole state shows whether even one number was
  // drawn.
  std::mt19937 random(5), untouched(5);
  VavodovevoZizeruzu::PlaceCommonFills(common, &random, &sections);
  EXPECT_EQ(sections[1].musicName, "m");
  EXPECT_TRUE(random == untouched);
  PhraseDefinition fill;
  fill.attributes = AutoDj::kPhraseFillCandidate;
  fill.wave = 2;
  fill.start = 12;
  common.definition.phrases["f"] = fill;
  // The third section takes the candidate's wave 2 and start 12, while the first keeps its own
  // music.
  VavodovevoZizeruzu::PlaceCommonFills(common, &random, &sections);
  EXPECT_TRUE(random == untouched);  // one candidate: no draw
  EXPECT_EQ(sections[0].musicName, "m");
  EXPECT_EQ(sections[2].musicName, "~~~common_nachords");
  EXPECT_EQ(sections[2].wave, 2);
  EXPECT_EQ(sections[2].sourceStart, 12);
  // The second candidate equals the first in wave and start, so the sections can't show which was
  // picked; only the engine's state shows that a draw took place.
  common.definition.phrases["g"] = fill;
  VavodovevoZizeruzu::PlaceCommonFills(common, &random, &sections);
  EXPECT_FALSE(random == untouched);
}

}  // namespace
}  // namespace genmusic_test
