// The track liberation's choice: the day's record, the filter grammar, the
// candidates of the catalog and the window's layout by the daily limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata-catalog.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-player-params.h"
#include "gamehelper-player.h"
#include "result-track-liberation.h"
#include "stamps/stamps-fixture.h"

namespace result_stamps_test {
namespace {

using TrackLiberationComponent::CTrackLiberationComponent;

class TrackLiberationTest : public StampWindowTest {
 protected:
  void SetUp() override {
    StampWindowTest::SetUp();
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
    // A count other than 0 at load means the day has already been played, so Prepare keeps the
    // day's record. Set it to 0 to have the record cleared.
    GetPlayerInfoGameData()->GetPlayerInfoRecordAtLoad()->today_count = 1;
  }
  // One offered catalog entry of the kind without a condition, selling
  // the charts of the music.
  static void Offer(int32_t kind, int32_t music, std::initializer_list<int32_t> difficulties, int32_t state = 3) {
    // Two calls for one music make two entries, which is how a test sells its charts under
    // different kinds. The default state of 3 is the offered one; a state of 2 keeps the entry out
    // of the candidates.
    CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(kind);
    ASSERT_NE(entry, nullptr);
    entry->kind = kind;
    entry->id = music;
    entry->state = state;
    // Without this condition text the entry could depend on something the test does not set up.
    entry->SetConditionText(kCatalogTextJapanese, kCatalogNoCondition);
    for (int32_t d : difficulties) entry->items.push_back({music, d, 100, 0});
  }
  // Limit and filter are pasted into the XML as they are, so a filter must not contain markup
  // characters such as "<" or "&". Events add up unless the extend data is reset, so a test that
  // loops over limits has to reset it first.
  static void AddEvent(int32_t limit, const char *filter) {
    std::string xml = "<common><extend><info><extend_id __type=\"u32\">31</extend_id>"
                      "<extend_type __type=\"u32\">11</extend_type>"
                      "<param_num_1 __type=\"s32\">" + std::to_string(limit) + "</param_num_1>"
                      "<param_str_2 __type=\"str\">" + filter + "</param_str_2>"
                      "<param_str_3 __type=\"str\">NEW TRACK</param_str_3>"
                      "<param_str_4 __type=\"str\">NEW TRACK</param_str_4></info></extend></common>";
    // Words of 64 bits keep the buffer aligned; 1 << 14 of them make 131072 bytes. The document
    // lives in this buffer, so it is read and destroyed before the vector goes.
    std::vector<uint64_t> memory(1 << 14);
    property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), PROP_FLAG_READ | PROP_FLAG_CREATE,
                                     memory.data(), (uint32_t)(memory.size() * sizeof(uint64_t)));
    ASSERT_NE(doc, nullptr);
    GetExtendGameData()->ReadExtend(property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST));
    property_destroy(doc);
  }
  // The day's record: five places holding a music id each, with -1 for a free one.
  static PlayerParamData *Today() { return GetPlayerParamGameData()->GetList(4, 1); }
  // Writes from place 0 on and leaves places past the end of the list as they were, so pass all
  // five for a known record.
  static void SetToday(std::initializer_list<int32_t> values) {
    int32_t i = 0;
    for (int32_t v : values) Today()->SetValue(i++, v);
  }
};

// Places 0 and 1 are taken, which makes the count 2, and with a limit of 3 the new track goes into
// place 2.
TEST_F(TrackLiberationTest, TheDaysCountAndTheNewTrackTakeTheNextPlace) {
  AddMusic(555, {4, 9, 14, -1, -1});
  Offer(0, 555, {0, 1});
  AddEvent(3, "M:555");
  SetToday({120, 340, -1, -1, -1});
  CTrackLiberationComponent window;
  window.Prepare();
  EXPECT_EQ(window.GetDailyLimit(), 3);
  EXPECT_EQ(window.GetTodayCount(), 2);
  EXPECT_EQ(window.GetPickedMusicId(), 555);
  // Bit n stands for difficulty n. The music has three playable charts but the catalog sells only
  // 0 and 1, so the mask is 1 + 2 = 3.
  EXPECT_EQ(window.GetPickedDifficulties(), 0x3);
  EXPECT_TRUE(window.HasChoice());
  // The record is already written by Prepare, before the window has been shown at all.
  EXPECT_EQ(Today()->GetValue(2), 555);
  EXPECT_EQ(window.GetTodayMusicId(2), 555);
  EXPECT_STREQ(window.GetEventText(), "NEW TRACK");
  // The charts are opened: the catalog entry now holds what the records say.
  EXPECT_EQ((std::vector<int32_t>{0, 1}), window.GetShownDifficulties());
}

// The record has five ids but the limit is 2, so the count stops at 2 and place 2 keeps its 7.
// With the play count at 0 the same record is emptied before the pick, and the new track takes
// place 0.
TEST_F(TrackLiberationTest, TheFirstPlayOfTheDayClearsTheRecordAndAReachedLimitPicksNothing) {
  AddMusic(555, {4, -1, -1, -1, -1});
  Offer(0, 555, {0});
  AddEvent(2, "M:555");
  SetToday({120, 340, 7, 8, 9});
  {
    CTrackLiberationComponent window;
    window.Prepare();
    EXPECT_EQ(window.GetTodayCount(), 2);
    EXPECT_EQ(window.GetPickedMusicId(), -1);
    EXPECT_FALSE(window.HasChoice());
    EXPECT_EQ(Today()->GetValue(2), 7);
  }
  GetPlayerInfoGameData()->GetPlayerInfoRecordAtLoad()->today_count = 0;
  CTrackLiberationComponent window;
  window.Prepare();
  EXPECT_EQ(window.GetTodayCount(), 0);
  EXPECT_EQ(Today()->GetValue(0), 555);
  for (int32_t i = 1; i < 5; ++i) EXPECT_EQ(Today()->GetValue(i), -1) << i;
}

// Levels are written from 1 and stored from 0, so "L:17-20" gives 16 to 19, and "L:1-100" ends at
// the 20 levels there are. A backward range adds nothing, while an empty "M:" stores -1, an id no
// music has, so it matches none instead of all. Unknown or small key letters are skipped and the
// rest is still read.
TEST_F(TrackLiberationTest, TheFilterGrammar) {
  struct Case {
    const char *text;
    std::vector<int32_t> musicIds, difficulties, levels, versions;
    int32_t date;
  } cases[] = {
      {"E:9", {}, {9}, {}, {}, 0},
      {"E:0,1,2,3,4,0", {}, {0, 1, 2, 3, 4}, {}, {}, 0},
      {"M: E:3", {-1}, {3}, {}, {}, 0},
      {"M:10-8", {}, {}, {}, {}, 0},
      {"M:100-102,305 E:3,4 L:17-20", {100, 101, 102, 305}, {3, 4}, {16, 17, 18, 19}, {}, 0},
      {"V:0-2 D:20160401", {}, {}, {}, {0, 1, 2}, 20160401},
      {"X:5 m:3 M:1,2", {1, 2}, {}, {}, {}, 0},
      {"L:1-100", {}, {}, std::vector<int32_t>(20), {}, 0},
  };
  // Fills the last case, found by its index, with 0 to 19. A case inserted before it means
  // changing the 7.
  for (int32_t i = 0; i < 20; ++i) cases[7].levels[(size_t)i] = i;
  for (const Case &c : cases) {
    CTrackLiberationComponent window;
    // False is the expected answer for every text here, even the well formed ones; the result is
    // judged by the filter's lists.
    EXPECT_FALSE(window.ParseFilter(c.text));
    const LiberationFilter &f = window.GetFilter();
    auto list = [](const auto &l) { return std::vector<int32_t>(l.values, l.values + l.count); };
    EXPECT_EQ(list(f.musicIds), c.musicIds) << c.text;
    EXPECT_EQ(list(f.difficulties), c.difficulties) << c.text;
    EXPECT_EQ(list(f.levels), c.levels) << c.text;
    EXPECT_EQ(list(f.versions), c.versions) << c.text;
    EXPECT_EQ(f.date, c.date) << c.text;
  }
}

// Music 100 is sold in two entries, with difficulties 0 and 1 in one and 3 in the other. They join
// into one candidate with the mask 1 + 2 + 8 = 0xb.
TEST_F(TrackLiberationTest, CandidatesPassEveryTestAndOneMusicIsOneCandidate) {
  AddMusic(100, {2, 9, 16, 18, -1}, 3, 20150101);
  AddMusic(101, {2, 9, 16, -1, -1}, 1, 20180101);
  AddMusic(102, {2, 9, 16, -1, -1});
  Offer(0, 100, {0, 1});
  Offer(2, 100, {3});
  Offer(0, 101, {2});
  Offer(0, 102, {0}, 2);  // not offered
  struct Case {
    const char *filter;
    std::vector<LiberationCandidate> wanted;
  } cases[] = {
      {"M:100-101", {{100, 0xb}, {101, 0x4}}},
      {"E:9", {}},
      {"M: E:3", {}},
      {"E:3", {{100, 0x8}}},
      {"L:17", {{101, 0x4}}},
      {"V:3 D:20160101", {{100, 0x3}}},
  };
  for (const Case &c : cases) {
    CTrackLiberationComponent window;
    window.ParseFilter(c.filter);
    // Collecting answers true even when it finds nothing; an empty result shows only in the list
    // and in PickTrack returning false.
    EXPECT_TRUE(window.CollectCandidates());
    const std::vector<LiberationCandidate> &got = window.GetCandidates();
    ASSERT_EQ(got.size(), c.wanted.size()) << c.filter;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].musicId, c.wanted[i].musicId) << c.filter;
      EXPECT_EQ(got[i].difficulties, c.wanted[i].difficulties) << c.filter;
    }
    EXPECT_EQ(window.PickTrack(), !c.wanted.empty()) << c.filter;
  }
}

// Up to 3 the short row is used, from 4 on the long one. A limit of 9 still gives five slots, the
// size of the day's record.
TEST_F(TrackLiberationTest, TheLimitChoosesTheRowAndItsSlots) {
  AddMusic(555, {4, -1, -1, -1, -1});
  Offer(0, 555, {0});
  struct Case {
    int32_t limit;
    const char *movie;
    int32_t slots;
  } cases[] = {{1, "every_input", 3}, {3, "every_input", 3}, {4, "every_input_5", 5}, {5, "every_input_5", 5},
               {9, "every_input_5", 5}};
  for (const Case &c : cases) {
    // Each case must start clean: the event of the case before would still be there, and its
    // Prepare has written 555 into the record.
    GetExtendGameData()->Reset();
    AddEvent(c.limit, "M:555");
    SetToday({-1, -1, -1, -1, -1});
    CTrackLiberationComponent window;
    window.Prepare();
    EXPECT_STREQ(window.GetBaseMovie(), c.movie) << c.limit;
    EXPECT_EQ(window.GetSlotCount(), c.slots) << c.limit;
  }
}

// The window runs its ten steps over the written row and pop-up and ends
// idle and settled; without a choice it does not run.
TEST_F(TrackLiberationTest, TheWindowRunsToItsEndAndReturnsSettled) {
  AddMusic(555, {4, 9, 14, 17, 19});
  Offer(0, 555, {0, 1, 2, 3, 4});
  AddEvent(3, "M:555");
  SetToday({120, -1, -1, -1, -1});
  CTrackLiberationComponent window;
  window.Reset();
  window.Prepare();
  ASSERT_TRUE(window.HasChoice());
  // All five charts are sold, but four are shown, as many as the unlock window's movie has slots.
  EXPECT_EQ(window.GetShownDifficulties().size(), 4u);
  window.Restart();
  int frames = 0;
  // The cap of 2000 turns a window that never settles into a failed check instead of an endless
  // loop.
  while (frames < 2000 && !window.IsIdleAndSettled()) {
    Run(1, [&] {
      window.Update();
      window.Draw();
    });
    ++frames;
  }
  EXPECT_TRUE(window.IsIdleAndSettled()) << window.GetStep() << " idle " << window.IsIdle();
  // The sum is 466 frames, a lower bound that fails if the window skips its waits and settles
  // early.
  EXPECT_GT(frames, 16 + 60 + 30 + 180 + 180);

  // Never prepared, so it has no choice, and it must be settled straight after Restart without a
  // single frame.
  CTrackLiberationComponent none;
  none.Restart();
  EXPECT_TRUE(none.IsIdleAndSettled());
}

}  // namespace
}  // namespace result_stamps_test
