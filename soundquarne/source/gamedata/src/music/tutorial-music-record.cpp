// The tutorial music's entry, in the music file's own form and encoding.
// The record keeps id 9001 once read, so later calls read nothing.
#include "gamedata-music-db.h"
#include "gamedata-tutorial-music.h"
#include "kzm-heap.h"
#include "music/music-fields.h"

namespace {

constexpr uint32_t kTutorialEntryWorkArea = 4024;
constexpr int32_t kTutorialMusicId = kMusicIdExempt;

const char kTutorialEntry[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<music id=\"9001\">"
    "<info>"
    "<label></label>"
    "<title_name>チュートリアル</title_name>"
    "<title_yomigana>チュートリアル</title_yomigana>"
    "<artist_name>\u3000</artist_name>"
    "<artist_yomigana>\u3000</artist_yomigana>"
    "<ascii>tutorial</ascii>"
    "<bpm_max __type=\"u32\">12000</bpm_max>"
    "<bpm_min __type=\"u32\">12000</bpm_min>"
    "<distribution_date __type=\"u32\">20141120</distribution_date>"
    "<volume __type=\"u16\">70</volume>"
    "<bg_no __type=\"u16\">75</bg_no>"
    "<genre __type=\"u8\">0</genre>"
    "<is_fixed __type=\"u8\">1</is_fixed>"
    "<version __type=\"u8\">5</version>"
    "<demo_pri __type=\"s8\">0</demo_pri>"
    "<inf_ver __type=\"u8\">0</inf_ver>"
    "</info>"
    "<difficulty>"
    "<novice><difnum __type=\"u8\">1</difnum><illustrator></illustrator><effected_by></effected_by>"
    "<price __type=\"s32\">-1</price><limited __type=\"u8\">3</limited>"
    "<jacket_print __type=\"s32\">-2</jacket_print><jacket_mask __type=\"s32\">0</jacket_mask></novice>"
    "<advanced><difnum __type=\"u8\">0</difnum><illustrator></illustrator><effected_by></effected_by>"
    "<price __type=\"s32\">-1</price><limited __type=\"u8\">0</limited>"
    "<jacket_print __type=\"s32\">-2</jacket_print><jacket_mask __type=\"s32\">0</jacket_mask></advanced>"
    "<exhaust><difnum __type=\"u8\">0</difnum><illustrator></illustrator><effected_by></effected_by>"
    "<price __type=\"s32\">-1</price><limited __type=\"u8\">0</limited>"
    "<jacket_print __type=\"s32\">-2</jacket_print><jacket_mask __type=\"s32\">0</jacket_mask></exhaust>"
    "<infinite><difnum __type=\"u8\">0</difnum><illustrator></illustrator><effected_by></effected_by>"
    "<price __type=\"s32\">-1</price><limited __type=\"u8\">0</limited>"
    "<jacket_print __type=\"s32\">-2</jacket_print><jacket_mask __type=\"s32\">0</jacket_mask></infinite>"
    "</difficulty>"
    "</music>";

MusicInfoData &TutorialRecord() {
  static MusicInfoData record{};
  return record;
}

bool ReadTutorialEntry(MusicInfoData *record) {
  void *work = kzm_heap_alloc(nullptr, kTutorialEntryWorkArea, 0);
  if (!work) return false;
  property doc = property_mem_read(kTutorialEntry, sizeof kTutorialEntry - 1, kMusicDbReadFlags, work,
                                   kTutorialEntryWorkArea);
  property_node music = doc ? property_search(doc, nullptr, "/music") : nullptr;
  if (music) ParseMusicDbEntry(record, music);
  if (doc) property_destroy(doc);
  kzm_heap_free(work);
  return music != nullptr;
}

}  // namespace

const MusicInfoData *GetTutorialMusicRecord() {
  MusicInfoData &record = TutorialRecord();
  if (record.music_id == kTutorialMusicId) return &record;
  return ReadTutorialEntry(&record) && record.music_id == kTutorialMusicId ? &record : nullptr;
}
