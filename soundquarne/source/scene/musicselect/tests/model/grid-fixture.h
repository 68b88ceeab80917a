// A dozen musics (edition 4 has none) for the grid: readings in half-width kana (code page
// 932), levels, dates, editions and genres, with the player's records.
#ifndef MUSICSELECT_TESTS_GRID_FIXTURE_H
#define MUSICSELECT_TESTS_GRID_FIXTURE_H

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "kzm-property.h"
#include "musicselect-list.h"
#include "ovm-serv.h"

namespace musicselect_test {

struct GridMusic {
  int32_t id;
  const char *title_reading;
  const char *artist_reading;
  int32_t levels[5];  // 0-based, -1 none
  uint32_t date;
  int32_t version;
  int32_t genre;
};

// Kana: ｱ B1, ｲ B2, ｶ B6, ｶﾞ B6 DE, ｻ BB, ﾀ C0, ﾊ CA, ﾏ CF, ﾔ D4, ﾗ D7,
// ﾜ DC, ｯ AF.
inline const std::vector<GridMusic> &GridMusics() {
  static const std::vector<GridMusic> kMusics = {
      {10, "\xB1\xB2", "\xCA", {0, 4, 9, 12, 14}, 20150101, 0, 1},
      {11, "\xB6", "\xCA", {1, 5, 9, -1, 15}, 20160301, 1, 1},
      {12, "\xB6\xDE", "\xB1", {2, 5, 10, 16, -1}, 20160302, 1, 2},
      {13, "\xBB", "\xB1", {2, 6, 11, -1, -1}, 20170101, 2, 2},
      {14, "\xC0", "\xB1", {3, 6, 12, -1, 17}, 20170505, 2, 4},
      {15, "\xCA", "\xB6", {3, 7, 13, -1, -1}, 20180101, 3, 4},
      {16, "\xCF", "\xB6", {4, 7, 13, 17, -1}, 20180101, 3, 8},
      {17, "\xD4", "\xBB", {4, 8, 14, -1, -1}, 20190101, 3, 8},
      {18, "\xD7", "\xBB", {5, 8, 14, -1, 18}, 20190606, 3, 16},
      {19, "\xDC", "\xC0", {5, 9, 15, -1, -1}, 20190707, 3, 16},
      {20, "\xAF", "\xC0", {6, 9, 15, -1, -1}, 20190808, 3, 2},
      {21, "ABC", "\xC0", {6, 10, 16, -1, -1}, 20190909, 3, 2},
      {22, "\xBB\xB1", "\xC0", {7, 7, -1, -1, -1}, 20100101, 0, 1},
  };
  return kMusics;
}

// The platform core is booted once for the program (grid-fixture.cpp);
// each case gets fresh game data objects over the helpers' rules.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGameHelperRules();
    CreateAllGameData();
    SetPlayMode(0);
    SetPlayStyle(0);
    SetStartKind(-1);
    SetFreeFirstPlayCredit(false);
    for (const GridMusic &m : GridMusics()) AddMusic(m);
    GetMusicRecordGameData()->Reset();
    // Records of the own (0), second (1) and best (2) sources.
    Played(10, 2, 3, 6, 9000000, 0);
    Played(11, 2, 3, 6, 9000000, 0);
    Played(12, 2, 2, 8, 9500000, 1);
    Played(13, 2, 5, 10, 10000000, 0);
  }
  void TearDown() override {
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    SetPlayMode(7);
    SetPlayStyle(5);
    SetSpecialGeneratorFlag(0);
  }
  static void AddMusic(const GridMusic &m) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = m.id;
    r.version = m.version;
    r.inf_ver = 4;
    r.genre = m.genre;
    r.distribution_date = m.date;
    snprintf(r.title_yomigana, sizeof r.title_yomigana, "%s", m.title_reading);
    snprintf(r.artist_yomigana, sizeof r.artist_yomigana, "%s", m.artist_reading);
    snprintf(r.title_name, sizeof r.title_name, "T%d", m.id);
    for (int d = 0; d < 5; ++d) {
      r.level[d] = m.levels[d];
      r.limited[d] = m.levels[d] >= 0 ? 3 : 0;
    }
    GetMusicInfo()->AddMusic(r);
  }
  // source 0: the loaded record, 1: this credit's.
  static void Played(int32_t id, int32_t d, int32_t clear_mark, int32_t grade, uint32_t score,
                     int32_t source) {
    MusicRecordData *r = GetMusicRecordGameData()->GetRecord(id, d);
    if (source == 0) {
      r->clear_mark = clear_mark;
      r->grade = grade;
      r->score = score;
    } else {
      r->play_clear_mark = clear_mark;
      r->play_grade = grade;
      r->play_score = score;
    }
  }
  // An answer from XML text, its top node handed to the reader.
  template <class Reader>
  static void ReadDocument(const std::string &xml, Reader reader) {
    std::vector<uint64_t> memory(1 << 17);
    property prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                      PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                      memory.data(), (uint32_t)(memory.size() * sizeof(uint64_t)));
    ASSERT_NE(prop, nullptr);
    reader(property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST));
    property_destroy(prop);
  }
  // The rival-load answer from XML text into the rival data.
  static void ReadRivals(const std::string &xml) {
    ReadDocument(xml, [](property_node top) { GetRivalGameData()->ReadRivals(top); });
  }
  static std::vector<int32_t> Ids(const std::vector<MusicSelection> &list) {
    std::vector<int32_t> ids;
    for (const MusicSelection &s : list) ids.push_back(s.music_id);
    return ids;
  }
};

}  // namespace musicselect_test

#endif
