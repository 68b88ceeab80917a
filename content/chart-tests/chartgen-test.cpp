// The demo charts: the same bytes from every run, each built chart read
// back with the objects described, on the grid's sixteenths, and a kick
// heard under every chip on a beat; the tutorial chart's lessons and
// events.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "chartgen.h"
#include "content-fixture.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;

class ChartTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    std::string error;
    ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content_, &error)) << error;
    ASSERT_TRUE(chartgen::LoadChartBlock(KZM_CHART_BLOCK, content_, &block_, &error)) << error;
    charts_ = block_.charts;
  }
  void TearDown() override {
    kzm_fs_umount(kQelMountPoint);
    ContentTest::TearDown();
  }

  const synth::TrackDesc &Track(int id) const {
    return *std::find_if(content_.tracks.begin(), content_.tracks.end(),
                         [id](const synth::TrackDesc &t) { return t.id == id; });
  }

  // The chart the tool describes, and the written one read back.
  void Both(const synth::TrackDesc &track, int difficulty, chartgen::Chart *built, ChartData *read) {
    std::string error;
    auto desc = std::find_if(charts_.begin(), charts_.end(),
                             [&](const chartgen::ChartDesc &d) { return d.track == track.id; });
    bool ok = desc == charts_.end()
                  ? chartgen::BuildTutorialChart(content_, track, kTrackSeconds, built, &error)
                  : chartgen::BuildChart(content_, track, *desc, difficulty, kTrackSeconds, built, &error);
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(LoadQelFile(read, chartgen::ChartPath(track, difficulty).c_str()));
  }
  void Both(const chartgen::ChartDesc &desc, int difficulty, chartgen::Chart *built, ChartData *read) {
    Both(Track(desc.track), difficulty, built, read);
  }

  // Every written chart: each difficulty of the block's charts, then the
  // tutorial's one.
  std::vector<std::pair<const synth::TrackDesc *, int>> Written() const {
    std::vector<std::pair<const synth::TrackDesc *, int>> out;
    for (const chartgen::ChartDesc &desc : charts_)
      for (int d = 0; d < chartgen::kDifficulties; ++d) out.push_back({&Track(desc.track), d});
    out.push_back({&Track(block_.tutorialTrack), 0});
    return out;
  }

  synth::Content content_;
  chartgen::ChartBlock block_;
  std::vector<chartgen::ChartDesc> charts_;
};

// The charts and chart packages under dir, relative, sorted; the other
// generators' packages beside them, and the generated music's phrase
// charts under "sound/", are not the charts'.
std::vector<std::string> chart_files(const std::string &dir) {
  std::vector<std::string> out;
  for (const auto &entry : fs::recursive_directory_iterator(dir)) {
    std::string relative = fs::relative(entry.path(), dir).string();
    bool chart = (entry.path().extension() == ".qel" && relative.rfind("music/", 0) == 0) ||
                 relative.rfind("others/qel_ifs/", 0) == 0;
    if (entry.is_regular_file() && chart) out.push_back(relative);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string chartgen_build(const std::string &data, const std::string &block = KZM_CHART_BLOCK,
                           const std::string &sound = KZM_CONTENT_SOUND) {
  std::string out;
  int rc = RunCommand(std::string(KZM_CHARTGEN_PROGRAM) + " build " + sound + " " + block + " " + data + " " +
                          std::to_string((int)kTrackSeconds) + " --package",
                      &out);
  return rc == 0 ? "" : out.empty() ? "failed" : out;
}

TEST_F(ChartTest, TwoRunsWriteTheSameTree) {
  ASSERT_EQ(chartgen_build(scratch_ + "/one"), "");
  ASSERT_EQ(chartgen_build(scratch_ + "/two"), "");
  std::vector<std::string> one = chart_files(scratch_ + "/one");
  EXPECT_EQ(one.size(), Written().size() + 1);
  EXPECT_EQ(one.back(), "others/qel_ifs/qel_01.ifs");
  EXPECT_EQ(one.front(), "music/0101_demo_a/0101_demo_a_1n.qel");
  EXPECT_EQ(one, chart_files(scratch_ + "/two"));
  EXPECT_EQ(TreeDigest(scratch_ + "/one", one), TreeDigest(scratch_ + "/two", one));
  EXPECT_EQ(one, chart_files(KZM_CONTENT_DATA));
  EXPECT_EQ(TreeDigest(scratch_ + "/one", one), TreeDigest(KZM_CONTENT_DATA, one));
}

// With the plain files gone, the package alone serves every chart.
TEST_F(ChartTest, PackageHoldsEveryChart) {
  std::string data = scratch_ + "/packed";
  ASSERT_EQ(chartgen_build(data), "");
  fs::remove_all(data + "/music");
  kzm_fs_umount("/data");
  ASSERT_GT(kzm_fs_mount("/data", data.c_str(), "fs", nullptr), 0);
  for (const auto &[track, d] : Written()) {
    SCOPED_TRACE(chartgen::ChartPath(*track, d));
    chartgen::Chart built;
    ChartData read;
    ASSERT_NO_FATAL_FAILURE(Both(*track, d, &built, &read));
    std::string why;
    EXPECT_TRUE(chartgen::SameObjects(built, read, &why)) << why;
  }
}

TEST_F(ChartTest, ChartsReadBackWithTheDescribedObjects) {
  for (const auto &[track, d] : Written()) {
    SCOPED_TRACE(chartgen::ChartPath(*track, d));
    chartgen::Chart built;
    ChartData read;
    ASSERT_NO_FATAL_FAILURE(Both(*track, d, &built, &read));
    EXPECT_EQ(read.formatVersion, 11);
    size_t objects = 0;
    for (int slot = 0; slot < kQelTrackSlots; ++slot) {
      EXPECT_EQ(read.slots[slot].notes.size(), built.notes[slot].size()) << "slot " << slot;
      EXPECT_EQ(read.slots[slot].lasers.size(), built.lasers[slot].size()) << "slot " << slot;
      objects += read.slots[slot].notes.size() + read.slots[slot].lasers.size();
      // After the lead-in, on sixteenths only.
      uint32_t leadIn = (uint32_t)track->grid.leadInBeats * chartgen::kTicksPerBeat;
      for (const ButtonNote &n : read.slots[slot].notes) {
        EXPECT_EQ(n.pos.absoluteTick % chartgen::kTicksPerSixteenth, 0u);
        EXPECT_EQ(n.length % chartgen::kTicksPerSixteenth, 0);
        EXPECT_GE(n.pos.absoluteTick, leadIn);
      }
      for (const LaserPoint &p : read.slots[slot].lasers) {
        EXPECT_EQ(p.pos.absoluteTick % chartgen::kTicksPerSixteenth, 0u);
        EXPECT_GE(p.pos.absoluteTick, leadIn);
      }
    }
    EXPECT_GT(objects, 0u);
    std::string why;
    EXPECT_TRUE(chartgen::SameObjects(built, read, &why)) << why;
  }
}

// The lead-in as leading measures: two beats at 4/4 are a 2/4 measure
// before the music's first bar, four beats one whole bar.
TEST_F(ChartTest, LeadInIsTheLeadingMeasures) {
  struct Case {
    int track;
    size_t beats;
    int firstNumerator;
    uint32_t barOne;  // absolute tick of the music's bar 1, measure 2
  } cases[] = {{101, 2, 2, 96}, {103, 2, 2, 96}, {104, 1, 4, 192}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.track);
    ChartData read;
    ASSERT_TRUE(LoadQelFile(&read, chartgen::ChartPath(Track(c.track), 2).c_str()));
    ASSERT_EQ(read.beats.size(), c.beats);
    EXPECT_EQ(read.beats[0].numerator, c.firstNumerator);
    EXPECT_EQ(read.TickOfPosition(2, 1, 0), c.barOne);
    EXPECT_EQ(read.tempos.at(0).tempo, (float)Track(c.track).grid.tempo);
  }
}

// Every lane busy and slams on both sides: a chip on each button lane
// wherever the music strikes, a laser every bar on each side ending in a
// slam, an FX hold on each side under every held pad note.
TEST_F(ChartTest, DenseChartKeepsEveryLaneBusy) {
  const chartgen::ChartDesc &dense = charts_.back();
  ASSERT_EQ(dense.track, 104);
  const synth::TrackDesc &track = Track(104);
  synth::Piece piece = synth::TrackPiece(content_, track, kTrackSeconds);
  uint64_t ticks = (uint64_t)piece.grid.bars * piece.grid.beatsPerBar * 4;
  size_t strikes = 0, padNotes = 0;
  for (uint64_t t = 0; t < ticks; ++t) {
    bool any = false;
    for (const synth::Part &part : piece.style->parts) {
      if (part.kind == synth::kPad) padNotes += synth::PartNoteAt(part, t);
      else any = any || synth::PartNoteAt(part, t);
    }
    strikes += any;
  }
  chartgen::Chart built;
  ChartData read;
  ASSERT_NO_FATAL_FAILURE(Both(dense, 2, &built, &read));
  for (int slot = 2; slot <= 5; ++slot) EXPECT_EQ(read.slots[slot].notes.size(), strikes) << slot;
  for (int slot : {1, 6}) EXPECT_EQ(read.slots[slot].notes.size(), padNotes) << slot;
  for (int slot : {0, 7}) {
    const std::vector<LaserPoint> &points = read.slots[slot].lasers;
    ASSERT_EQ(points.size(), (size_t)piece.grid.bars * 4) << slot;
    for (size_t i = 0; i < points.size(); i += 4) {
      EXPECT_EQ(points[i + 2].pos.absoluteTick, points[i + 3].pos.absoluteTick);
      EXPECT_GT(std::abs(points[i + 3].value - points[i + 2].value), 10);
      EXPECT_EQ(points[i + 3].kind, 2);
    }
  }
}

// The music's kick part alone, from the synthesiser: the first sample
// above -30 dBFS from 5 ms before each chip on a beat lies within 1 ms of
// the chip.
TEST_F(ChartTest, KickUnderEveryChipOnABeat) {
  const float threshold = (float)std::pow(10.0, -30.0 / 20.0);
  const int64_t lookBack = synth::kRate / 200, oneMs = synth::kRate / 1000;
  std::vector<std::pair<const synth::TrackDesc *, int>> written = Written();
  for (size_t first = 0; first < written.size();) {
    const synth::TrackDesc &track = *written[first].first;
    SCOPED_TRACE(track.id);
    std::vector<float> kick = synth::RenderTrack(content_, track, kTrackSeconds, 1u << synth::kKick);
    int64_t frames = (int64_t)kick.size() / 2;
    size_t checked = 0;
    for (; first < written.size() && written[first].first == &track; ++first) {
      ChartData read;
      ASSERT_TRUE(LoadQelFile(&read, chartgen::ChartPath(track, written[first].second).c_str()));
      for (const TrackSlot &slot : read.slots)
        for (const ButtonNote &n : slot.notes) {
          if (n.length != 0 || n.pos.absoluteTick % chartgen::kTicksPerBeat) continue;
          int64_t chip = n.pos.sample, found = -1;
          for (int64_t i = std::max<int64_t>(chip - lookBack, 0); i < std::min(chip + lookBack, frames) && found < 0; ++i)
            if (std::fabs(kick[2 * i]) > threshold || std::fabs(kick[2 * i + 1]) > threshold) found = i;
          ASSERT_GE(found, 0) << "no kick at sample " << chip;
          ASSERT_LE(std::llabs(found - chip), oneMs) << "chip at sample " << chip;
          ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
  }
}

// The tutorial chart's events as written, read back from its section:
// (absolute tick, code) in the order given.
std::vector<std::pair<uint32_t, int>> tutorial_events(const std::string &hostPath, const ChartData &read) {
  std::ifstream in(hostPath);
  std::vector<std::pair<uint32_t, int>> out;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line == chartgen::kTutorialEventSection) inSection = true;
    else if (line.rfind("#END", 0) == 0) inSection = false;
    int measure, beat, tick, code;
    if (inSection && std::sscanf(line.c_str(), "%d,%d,%d\t%d", &measure, &beat, &tick, &code) == 4)
      out.push_back({read.TickOfPosition(measure, beat, tick), code});
  }
  return out;
}

// The tutorial teaches in turn: the machine plays the opening and the
// judgement lesson, the player the buttons, FX, the left knob turned right
// and the right knob turned left, each step's coaching switched with its
// movie; the machine plays the ending, where the guide says goodbye.
TEST_F(ChartTest, TutorialChartTeachesItsLessonsInTurn) {
  const synth::TrackDesc &track = Track(block_.tutorialTrack);
  chartgen::Chart built;
  ChartData read;
  ASSERT_NO_FATAL_FAILURE(Both(track, 0, &built, &read));
  EXPECT_EQ(read.tempos.at(0).tempo, 120.0f);
  auto events = tutorial_events(std::string(KZM_CONTENT_DATA) + "/music/9001_tutorial/9001_tutorial_1n.qel", read);
  ASSERT_EQ(events.size(), built.events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].first, built.events[i].tick) << i;
    EXPECT_EQ(events[i].second, built.events[i].code) << i;
  }
  auto at = [&](int code) {
    for (const auto &[tick, c] : events)
      if (c == code) return tick;
    ADD_FAILURE() << "no event " << code;
    return 0u;
  };
  // The movies 1..8 in turn, the last before the end.
  for (int movie = 2; movie <= 8; ++movie) EXPECT_LT(at(movie - 1), at(movie)) << movie;
  EXPECT_LT(at(8), read.endPosition.absoluteTick);
  // Who plays, and each coaching step with its movie.
  EXPECT_EQ(at(13), at(1));
  EXPECT_EQ(at(14), at(3));
  struct Step {
    int movie, step;
  } steps[] = {{3, 23}, {4, 22}, {5, 24}, {6, 25}};
  for (const Step &s : steps) EXPECT_EQ(at(s.step), at(s.movie)) << s.step;
  EXPECT_EQ(events.back().second, 18);
  // The machine plays again from the ending on.
  uint32_t ending = at(8);
  EXPECT_EQ(events[events.size() - 4], std::make_pair(ending, 13));
  // What each lesson of the player holds: chips, FX holds, both knobs.
  auto inLesson = [&](uint32_t tick, int movie) { return tick >= at(movie) && tick < at(movie + 1); };
  for (int slot = 2; slot <= 5; ++slot)
    for (const ButtonNote &n : read.slots[slot].notes)
      EXPECT_TRUE(inLesson(n.pos.absoluteTick, 2) || inLesson(n.pos.absoluteTick, 3) ||
                  inLesson(n.pos.absoluteTick, 7))
          << n.pos.absoluteTick;
  for (int slot : {1, 6}) {
    ASSERT_FALSE(read.slots[slot].notes.empty()) << slot;
    for (const ButtonNote &n : read.slots[slot].notes) EXPECT_TRUE(inLesson(n.pos.absoluteTick, 4));
  }
  struct Knob {
    int slot, movie, turn;  // turn: the sign of the laser's move
  } knobs[] = {{0, 5, 1}, {7, 6, -1}};
  for (const Knob &k : knobs) {
    const std::vector<LaserPoint> &points = read.slots[k.slot].lasers;
    ASSERT_FALSE(points.empty()) << k.slot;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
      EXPECT_TRUE(inLesson(points[i].pos.absoluteTick, k.movie));
      EXPECT_EQ((points[i + 1].value - points[i].value) * k.turn, 127);
    }
  }
  // The ending holds nothing to play.
  for (int slot = 0; slot < kQelTrackSlots; ++slot)
    for (const ButtonNote &n : read.slots[slot].notes) EXPECT_LT(n.pos.absoluteTick, ending) << slot;
}

TEST_F(ChartTest, RefusesBadChartBlocks) {
  struct Case {
    std::string block, error;
  } cases[] = {
      {"<charts><chart track=\"7\" seed=\"1\" density=\"0 0 0\" laser=\"0 0 0\" slam=\"0 0 0\" fx=\"0 0 0\"/></charts>",
       "charts.xml: chart 7: no such track in tracks.xml"},
      {"<charts><chart track=\"101\" seed=\"1\" density=\"0.1 2 0.3\" laser=\"0 0 0\" slam=\"0 0 0\" fx=\"0 0 0\"/>"
       "</charts>",
       "charts.xml: chart 101: density is three fractions from 0 to 1, one per difficulty"},
      {"<charts><chart track=\"101\" seed=\"1\" density=\"0.1 0.2\" laser=\"0 0 0\" slam=\"0 0 0\" fx=\"0 0 0\"/>"
       "</charts>",
       "charts.xml: chart 101: density is three fractions"},
      {"<charts><chart track=\"101\" density=\"0 0 0\" laser=\"0 0 0\" slam=\"0 0 0\" fx=\"0 0 0\"/></charts>",
       "charts.xml: chart 101: seed is a whole number from 1"},
      {"<charts><tutorial track=\"9001\"/><tutorial track=\"9001\"/></charts>", "charts.xml: tutorial given twice"},
      {"<charts><tutorial track=\"7\"/></charts>", "charts.xml: tutorial 7: no such track in tracks.xml"},
      {"<charts><chart track=\"101\" seed=\"1\" density=\"0 0 0\" laser=\"0 0 0\" slam=\"0 0 0\" fx=\"0 0 0\"/>"
       "<tutorial track=\"101\"/></charts>",
       "charts.xml: track 101 is the tutorial's"},
      {"<charts><chart track=\"101\" seed=\"1\" density=\"0 0 0\" laser=\"0 0 0\" slam=\"0 0 0\" fx=\"0 0 0\"/>"
       "<chart track=\"101\" seed=\"2\" density=\"0 0 0\" laser=\"0 0 0\" slam=\"0 0 0\" fx=\"0 0 0\"/></charts>",
       "charts.xml: chart 101 given twice"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.error);
    std::ofstream(scratch_ + "/charts.xml") << c.block;
    chartgen::ChartBlock block;
    std::string error;
    EXPECT_FALSE(chartgen::LoadChartBlock(scratch_ + "/charts.xml", content_, &block, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // The tool says why and writes nothing.
  std::string out = chartgen_build(scratch_ + "/none", scratch_ + "/charts.xml");
  EXPECT_NE(out.find("kzm-chartgen: charts.xml: chart 101 given twice"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(scratch_ + "/none/music"));
}

// A lead-in in seconds would fall between the chart's beats at most tempos.
TEST_F(ChartTest, RefusesALeadInOfNoWholeBeats) {
  std::string sound = scratch_ + "/sound";
  fs::create_directories(sound);
  for (const char *name : {"styles.xml", "banks.xml"})
    fs::copy_file(std::string(KZM_CONTENT_SOUND) + "/" + name, sound + "/" + name);
  for (const char *lead : {"lead_in=\"1\"", "lead_in_beats=\"2.5\""}) {
    SCOPED_TRACE(lead);
    std::ofstream(sound + "/tracks.xml")
        << "<tracks><track id=\"101\" ascii=\"demo_a\" style=\"drive\" tempo=\"150\" " << lead << "/></tracks>";
    std::string out = chartgen_build(scratch_ + "/none", KZM_CHART_BLOCK, sound);
    EXPECT_NE(out.find("kzm-chartgen: tracks.xml: track 101: "), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(scratch_ + "/none/music"));
  }
}

}  // namespace
}  // namespace content_test
