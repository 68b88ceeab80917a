// The music database read from documents: the loader's repairs, lookups by
// id and index, the day's replacements and the marked charts.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "gamedata-music-db.h"
#include "kzm-time.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

// A document read from XML text into memory the object owns.
class TextDocument {
 public:
  // The storage is 1 << 17 = 131072 words of 8 bytes, 1 MiB in all, and the property lives inside
  // it. Counting in uint64_t keeps the start aligned for 8-byte values; the size handed over is in
  // bytes, hence the multiplication.
  explicit TextDocument(const std::string &xml) : memory_(1 << 17) {
    prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                             PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                             memory_.data(), (uint32_t)(memory_.size() * sizeof(uint64_t)));
  }
  // A destructor's body runs before the members are destroyed, so the property is closed while
  // memory_ still exists.
  ~TextDocument() {
    if (prop) property_destroy(prop);
  }
  // Steps from the root of the property to its first child, which is the document's outermost
  // element. The one-entry test below relies on this: its document is a bare music element, and
  // the entry parser reads the id from the node returned here.
  property_node Top() const {
    return property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
  }
  property prop = nullptr;

 private:
  std::vector<uint64_t> memory_;
};

// A limited of -1 leaves the element out, while 0 writes it with the value 0; the loader treats
// the two differently. Text is inserted as it is, without escaping, so it must already be valid
// XML.
std::string Difficulty(const char *name, int difnum, int limited = -1, const char *extra = "") {
  std::string x = std::string("<") + name + "><difnum __type=\"u8\">" + std::to_string(difnum) +
                  "</difnum>";
  if (limited >= 0) x += "<limited __type=\"u8\">" + std::to_string(limited) + "</limited>";
  return x + extra + "</" + name + ">";
}

// The tags are siblings of info and difficulty, not children of either.
std::string Music(int id, const std::string &info, const std::string &difficulties,
                  const std::string &tags = "") {
  return "<music id=\"" + std::to_string(id) + "\"><info>" + info + "</info><difficulty>" +
         difficulties + "</difficulty>" + tags + "</music>";
}

// A negative version leaves the element out; 0 is written, because the loader repairs a stored 0
// and an absent version to different values.
std::string Info(const char *ascii, int version, const char *extra = "") {
  std::string x = std::string("<ascii __type=\"str\">") + ascii + "</ascii>";
  if (version >= 0) x += "<version __type=\"u8\">" + std::to_string(version) + "</version>";
  return x + extra;
}

class MusicDbTest : public StoreTest {
 protected:
  // The document is destroyed when Load returns, so whatever a test checks afterwards must be held
  // by db_ itself. A failed ASSERT leaves just this helper, not the test that called it.
  void Load(const std::string &musics) {
    TextDocument doc("<mdb>" + musics + "</mdb>");
    ASSERT_NE(doc.prop, nullptr);
    ASSERT_TRUE(db_.LoadMusicDbDocument(doc.prop));
  }
  // LoadMusicOverrides gets the outermost element, qn5_common, and finds the music node below it.
  // An answer with no infos at all still has to return true.
  void Override(const std::string &infos) {
    TextDocument doc("<qn5_common><music>" + infos + "</music></qn5_common>");
    ASSERT_NE(doc.prop, nullptr);
    EXPECT_TRUE(db_.LoadMusicOverrides(doc.Top()));
  }
  CMusicInfoGameData db_;
};

TEST_F(MusicDbTest, FileRecordsAreRepairedAndIndexed) {
  // The six entries are a repeated id (5 twice), a version of 0 with a fourth difficulty lacking
  // inf_ver (6), odd limited values (7), a label that is too long plus tags (8), and an entry
  // without an id.
  Load(Music(5, Info("first", 2, "<title_name __type=\"str\">One</title_name>"),
             Difficulty("novice", 3, 3)) +
       Music(5, Info("second", 3, "<title_name __type=\"str\">Two [x]</title_name>"),
             Difficulty("novice", 4, 3)) +
       Music(6, Info("zero", 0), Difficulty("novice", 1, 3) + Difficulty("infinite", 12, 3)) +
       Music(7, Info("nolimit", 5, "<inf_ver __type=\"u8\">5</inf_ver>"),
             Difficulty("novice", 1) + Difficulty("advanced", 2, 0) + Difficulty("exhaust", 3, 4) +
                 Difficulty("infinite", 14, 9)) +
       Music(8, Info("label", 1, "<label __type=\"str\">LABEL8XX</label>"), "",
             "<tag id=\"3\"></tag><tag id=\"4\"></tag>") +
       "<music><info></info></music>");
  // Duplicates and the entry without an id all count. This is an ASSERT because the lines below
  // dereference records by index.
  ASSERT_EQ(db_.GetMusicCount(), 6);
  // The repeated id: both in the list, the later one by id.
  EXPECT_STREQ(db_.GetMusicByIndex(0)->ascii, "first");
  EXPECT_STREQ(db_.GetMusicByIndex(1)->ascii, "second");
  EXPECT_STREQ(db_.FindMusic(5)->ascii, "second");
  // The index lookup stops at the first record of the id, unlike FindMusic: for id 5 it gives 0,
  // the place of "first", while FindMusic gives "second". The two cannot be swapped when ids
  // repeat.
  EXPECT_EQ(db_.IndexOfMusic(5), 0);
  // GetTitleName returns the escaped title, in which an opening bracket is doubled and a closing
  // one is left alone.
  EXPECT_STREQ(db_.FindMusic(5)->GetTitleName(0), "Two [[x]");
  // Levels are stored one below the file's difnum: the second entry's 4 becomes 3. The first entry
  // would have given 2.
  EXPECT_EQ(db_.FindMusic(5)->GetLevel(0), 3);
  // Version 0 in the file is -1 before the repair, which makes it 4.
  const MusicInfoData *zero = db_.FindMusic(6);
  EXPECT_EQ(zero->version, 4);
  // A fourth difficulty without its edition does not exist.
  EXPECT_EQ(zero->inf_ver, -1);
  // The infinite chart was sent with difnum 12, yet the missing inf_ver alone is enough to hide
  // it.
  EXPECT_FALSE(zero->HasDifficulty(3));
  EXPECT_EQ(zero->GetVersion(3), -1);
  const MusicInfoData *rules = db_.FindMusic(7);
  EXPECT_EQ(rules->limited[0], 0);  // absent "limited"
  // The repair is not a clamp: the file's 0, 4 and 9 come out as 1, 2 and 0.
  EXPECT_EQ(rules->limited[1], 1);
  EXPECT_EQ(rules->limited[2], 2);
  EXPECT_EQ(rules->limited[3], 0);
  EXPECT_EQ(rules->inf_ver, 4);
  // Difficulty 3 takes its kind from inf_ver; the stored 4 is outside 1 to 3 and gives the kind 7.
  EXPECT_EQ(rules->GetDifficultyKind(3), 7);
  EXPECT_EQ(rules->level[4], -1);  // absent node keeps the fresh level
  const MusicInfoData *label = db_.FindMusic(8);
  // Eight characters were sent and seven are kept.
  EXPECT_STREQ(label->label, "LABEL8X");
  EXPECT_EQ(label->tag_count, 2);
  // Tag 4 is the second of the two, so the search goes past the first tag.
  EXPECT_TRUE(label->HasTag(4));
  EXPECT_EQ(label->bg_no, 3);     // absent: -1, repaired
  EXPECT_EQ(label->demo_pri, 0);  // the same
  // Without an id the record stays in the list as unusable.
  EXPECT_EQ(db_.GetMusicByIndex(5)->music_id, -1);
  // Index 6 is one past the last of the six records; it and -1 give null instead of a neighbouring
  // record.
  EXPECT_EQ(db_.GetMusicByIndex(6), nullptr);
  EXPECT_EQ(db_.GetMusicByIndex(-1), nullptr);
  EXPECT_EQ(db_.FindMusic(9), nullptr);
}

TEST_F(MusicDbTest, OneEntryParsesIntoAFreshValidatedRecord) {
  TextDocument doc(Music(9, "", Difficulty("exhaust", 21, 3)));
  ASSERT_NE(doc.prop, nullptr);
  MusicInfoData record;
  InitMusicInfoData(&record);
  // The record is filled with stale values first, so the checks tell a parser that starts afresh
  // from one that writes just what the node holds.
  record.music_id = 77;
  std::strcpy(record.ascii, "old");
  record.level[0] = 5;
  ParseMusicDbEntry(&record, doc.Top());
  EXPECT_EQ(record.music_id, 9);
  EXPECT_STREQ(record.ascii, "");
  // The entry has no novice node, so the old 5 must be gone.
  EXPECT_EQ(record.level[0], -1);
  EXPECT_EQ(record.level[2], -1);  // level 21 is out of range
  EXPECT_EQ(record.version, GetCurrentEditionFirstVersion());  // absent: the current edition
}

TEST_F(MusicDbTest, OnlyTheCurrentEditionIsNew) {
  // The release date is set to the current day, which leaves the version as the one thing that
  // differs between the two checks.
  time_t today = (time_t)DayStartSeconds(kzm_time_clock_get(1));
  struct tm day;
  // gmtime_r keeps the time zone of the machine running the test out of the date.
  gmtime_r(&today, &day);
  MusicInfoData record;
  InitMusicInfoData(&record);
  // Dates are packed as year, month, day in decimal. For 1 January 2020, tm_year is 120 and tm_mon
  // is 0, so the sum is 20200000 + 100 + 1 = 20200101.
  record.distribution_date =
      (uint32_t)((day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday);
  record.version = GetCurrentEditionFirstVersion();
  EXPECT_TRUE(record.IsNewMusic());
  record.version = GetCurrentEditionFirstVersion() - 1;
  EXPECT_FALSE(record.IsNewMusic());
}

TEST_F(MusicDbTest, DocumentWithoutMdbRoot) {
  // A good load comes first so that the failed one has something to clear.
  Load(Music(5, Info("a", 2), Difficulty("novice", 3, 3)));
  TextDocument other("<other><music id=\"1\"></music></other>");
  EXPECT_FALSE(db_.LoadMusicDbDocument(other.prop));
  // A failed load does not keep the earlier records; the list is empty afterwards.
  EXPECT_EQ(db_.GetMusicCount(), 0);
}

TEST_F(MusicDbTest, OverridesReplaceOnlyWhatTheyCarry) {
  Load(Music(12, Info("base", 2, "<title_name __type=\"str\">Base</title_name>"
                                 "<bpm_min __type=\"u32\">12000</bpm_min>"
                                 "<bpm_max __type=\"u32\">15000</bpm_max>"),
             Difficulty("novice", 3, 3) + Difficulty("advanced", 8, 0)) +
       Music(13, Info("other", 3), Difficulty("novice", 3, 3)));
  // Music 13 gets its charts from a node named "next", so the node after an info is taken by its
  // place and not by its name. Music 12 has an empty difficulty, and 99 is not in the loaded list.
  Override(
      "<info><music_id __type=\"u32\">12</music_id>"
      "<title_name __type=\"str\">New [t]</title_name></info>"
      "<difficulty></difficulty>"
      "<info><music_id __type=\"u32\">13</music_id><version __type=\"u32\">1</version>"
      "<ascii __type=\"str\">../x</ascii></info>"
      "<next><ADVANCED><level __type=\"u32\">0</level></ADVANCED>"
      "<NOVICE><level __type=\"u32\">10</level><limited __type=\"u32\">4</limited>"
      "<price __type=\"u32\">300</price></NOVICE></next>"
      "<info><music_id __type=\"u32\">13</music_id><ascii __type=\"str\">a/b</ascii>"
      "<label __type=\"str\">L2</label></info>"
      "<info><music_id __type=\"u32\">99</music_id></info>");
  const MusicInfoData *twelve = db_.FindMusic(12);
  EXPECT_STREQ(twelve->title_name, "New [t]");
  EXPECT_STREQ(twelve->GetTitleName(0), "New [[t]");
  EXPECT_STREQ(twelve->ascii, "base");
  // No version was sent, so this is the file's 2, stored one lower.
  EXPECT_EQ(twelve->version, 1);
  EXPECT_EQ(twelve->bpm_min, 12000);
  EXPECT_EQ(twelve->bpm_max, 15000);
  // Both chart values come from the file, 8 - 1 = 7 and 0 repaired to 1, since the empty
  // difficulty node carries nothing to replace them.
  EXPECT_EQ(twelve->level[1], 7);
  EXPECT_EQ(twelve->limited[1], 1);
  // The edition is stored as sent; refused names keep the earlier one,
  // and a second entry of an id starts from the first one's result.
  const MusicInfoData *thirteen = db_.FindMusic(13);
  // Unlike the file's version, the sent 1 is not lowered by one.
  EXPECT_EQ(thirteen->version, 1);
  EXPECT_STREQ(thirteen->ascii, "other");
  EXPECT_STREQ(thirteen->label, "L2");
  // Sent levels are lowered as in the file, 10 - 1 = 9, and a sent limited of 4 becomes 2 by the
  // same repair.
  EXPECT_EQ(thirteen->level[0], 9);
  EXPECT_EQ(thirteen->limited[0], 2);
  EXPECT_EQ(thirteen->price[0], 300);
  EXPECT_EQ(thirteen->level[1], -1);  // level 0 sent: no difficulty
  // Lookup by index gives the replacement too, at the same address as lookup by id.
  EXPECT_EQ(db_.GetMusicByIndex(1), thirteen);
  // An override for an unknown id does not add a music.
  EXPECT_EQ(db_.FindMusic(99), nullptr);
  // A new answer replaces the day's list.
  Override("");
  // The loaded record was left intact under its replacement, so dropping the replacement brings
  // the old title back.
  EXPECT_STREQ(db_.FindMusic(12)->title_name, "Base");
}

// An answer that came as JSON groups every "info" before every
// "difficulty": the n-th "difficulty" still belongs to the n-th "info".
TEST_F(MusicDbTest, OverridesGroupedAsJsonBringsThemPairEachInfoWithItsDifficulty) {
  Load(Music(12, Info("base", 2), Difficulty("novice", 3, 3)) + Music(13, Info("other", 3), Difficulty("novice", 3, 3)));
  Override(
      "<info><music_id __type=\"u32\">12</music_id></info>"
      "<info><music_id __type=\"u32\">13</music_id></info>"
      "<difficulty><NOVICE><level __type=\"u32\">6</level></NOVICE></difficulty>"
      "<difficulty><NOVICE><level __type=\"u32\">10</level><limited __type=\"u32\">4</limited></NOVICE>"
      "</difficulty>");
  // Were each info to take the first difficulty after it, 13 would get the level 6 meant for 12.
  // Paired by number, 12 gets 6 - 1 = 5 and 13 gets 10 - 1 = 9.
  EXPECT_EQ(db_.FindMusic(12)->level[0], 5);
  EXPECT_EQ(db_.FindMusic(13)->level[0], 9);
  EXPECT_EQ(db_.FindMusic(13)->limited[0], 2);
}

TEST_F(MusicDbTest, LatestDateCountsFixedMusicsWithAnOpenChart) {
  // Music 1 has the oldest date but meets both conditions. Music 2 is later without is_fixed, and
  // music 3 is the latest but its one chart has limited 1.
  Load(Music(1, Info("a", 5, "<is_fixed __type=\"u8\">1</is_fixed>"
                             "<distribution_date __type=\"u32\">20190101</distribution_date>"),
             Difficulty("novice", 3, 3)) +
       Music(2, Info("b", 5, "<distribution_date __type=\"u32\">20190505</distribution_date>"),
             Difficulty("novice", 3, 3)) +
       Music(3, Info("c", 5, "<is_fixed __type=\"u8\">1</is_fixed>"
                             "<distribution_date __type=\"u32\">20190606</distribution_date>"),
             Difficulty("novice", 3, 1)));
  EXPECT_EQ(db_.GetLatestDate(), 20190101u);
}

TEST_F(MusicDbTest, MarkedCharts) {
  // Nothing is loaded here: the marks do not depend on the music list. A chart number is the music
  // id times 100 plus a chart part, so this one is 4704.
  EXPECT_TRUE(db_.IsChartMarked(47 * 100 + 4));
  EXPECT_FALSE(db_.IsChartMarked(48 * 100 + 4));
  db_.UpdateMarkedCharts(48 * 100 + 2);
  db_.UpdateMarkedCharts(48 * 100 + 8);
  EXPECT_TRUE(db_.IsChartMarked(48 * 100 + 8));
  EXPECT_FALSE(db_.IsChartMarked(48 * 100 + 1));
  // 4810 was not passed in, so an update also writes an entry beyond its argument.
  EXPECT_EQ(db_.GetMarkedCharts().back(), 48 * 100 + 10);
  db_.UpdateMarkedCharts(47 * 100);
  // Updating with 4700 does not mark the whole hundred: 4731 stays unmarked.
  EXPECT_FALSE(db_.IsChartMarked(47 * 100 + 31));
  db_.ResetMarkedCharts();
  // The flag is set after the reset and the list is read last, which shows that switching the flag
  // leaves the marks alone.
  db_.SetForceDemoLoop(true);
  EXPECT_TRUE(db_.IsForceDemoLoop());
  EXPECT_EQ(db_.GetMarkedCharts(), std::vector<int32_t>{kDefaultMarkedChart});
}

}  // namespace
}  // namespace gamedata_test
