// What the information panel shows for a selection. The generated musics'
// records are never read and their charts are never limited; with the
// chart fixed by the scene or an event folder open, the locks and limits
// give way to the mode's own rule of what can be played.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gamedata-rivals.h"
#include "play-hud.h"

#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "musicselect-helpers.h"
#include "musicselect-music-info.h"
#include "musicselect-panel.h"
#include "musicselect-sort.h"
#include "model/difficulty-kinds.h"
#include "model/guide-texts.h"
#include "tl2d-number-clips.h"

namespace {

// The score is shown in two parts, the low one being the last four digits: 9876543 gives 987 and
// 6543.
constexpr int32_t kScoreSplit = 10000;
constexpr int32_t kMedalCount = 6, kGradeCount = 11;
constexpr int32_t kReachedRecordValue = 2;
constexpr int32_t kEnergyPerGaugeFrame = 100;
constexpr int32_t kHolderLetterKind = 2;
constexpr int32_t kLargeGenre = 1, kGaugeSafeKind = 2, kFixedSafeKind = 3;
constexpr int32_t kFinalTrackLimit = 2, kFinalTrackGuide = 33, kSecondTrackGuide = 32;

// By the event's type: its first two phases, the next four, the last two.
const char *unexplored_jacket(int32_t event_folder) {
  // A missing row counts as type 0, which like a type above 8 has no sprite; GetSlotJacket then
  // uses the chart's own jacket.
  const EventFolderEntry *event = GetEventFolderRecord(event_folder);
  int32_t type = event ? event->phase : 0;
  if (type == 1 || type == 2) return "jk_omega_unexplored";
  if (type >= 3 && type <= 6) return "jk_omega_unexplored_7th";
  if (type == 7 || type == 8) return "jk_omega_unexplored_8th";
  return nullptr;
}

uint32_t lock_flags(const MusicInfoData *music, int32_t d) { return GetChartStatus(music, d); }

// Either bit locks the slot; fill_locks tells them apart, state 3 as the purchase lock and state 2
// as the event lock.
bool has_lock_bit(uint32_t flags) { return (flags & (kChartCatalogState3 | kChartCatalogState2)) != 0; }

bool slot_selectable(const MusicInfoData *music, int32_t d, const MusicSelection &selection,
                     const MusicInfoMode &mode) {
  // No event here limits its difficulties further, so an open event
  // folder leaves every existing difficulty selectable.
  if (mode.eventFolder != 0) return true;
  // The event folder is tested first, so with both set every existing difficulty can be selected,
  // not just the fixed one.
  if (mode.fixedChart) return d == selection.difficulty;
  return IsChartSelectable(music, d);
}

MusicInfoSlot make_slot(const MusicInfoData *music, int32_t d, const MusicSelection &selection,
                        const MusicInfoMode &mode, int32_t record_kind) {
  MusicInfoSlot s;
  s.difficulty = d;
  s.displayKind = music->GetDifficultyKind(d);
  s.plate = DifficultyKindPlate(s.displayKind);
  // A chart counts as existing when the music has it and it either has a nonzero limited value or
  // is fully open to the player.
  s.exists = music->HasDifficulty(d) && (music->GetLimited(d) != 0 || IsChartFullyOpen(music, d));
  s.selectable = s.exists && slot_selectable(music, d, selection, mode);
  const MusicRecordData *record = GetMusicRecordGameData()->GetRecord(music->music_id, d);
  s.hasRecord = s.exists && record && record->GetPlayCount(record_kind) != 0;
  s.isNew = music->IsNewMusic();
  // The flags build on each other: selectable needs exists, locked needs selectable, and limited
  // needs selectable without a lock. A slot is therefore not locked and limited at once.
  s.locked = s.selectable && has_lock_bit(lock_flags(music, d));
  s.limited = s.selectable && !s.locked && IsChartLevelCapped(music, d);
  bool fixed_here = mode.fixedChart && d == selection.difficulty;
  // Has to come after both flags are worked out, since it takes them back for the fixed chart, or
  // for all slots while an event folder is open.
  if (fixed_here || mode.eventFolder != 0) s.limited = s.locked = false;
  if (IsGeneratedMusicId(music->music_id)) s.limited = false;
  // A slot that cannot be selected shows level 0 and so does not give the real level away.
  s.level = s.selectable ? music->GetLevelNumber(d) : 0;
  // The chart stays covered until it has a play in the chosen record source or its record value is
  // 2.
  if (mode.eventFolder != 0 && !s.hasRecord && GetMusicRecordValue(music->music_id, d) != kReachedRecordValue)
    s.unexploredJacket = unexplored_jacket(mode.eventFolder);
  return s;
}

void fill_slots(MusicInfoContent *c, const MusicInfoData *music, const MusicSelection &selection,
                const MusicInfoMode &mode, int32_t record_kind) {
  int32_t filled = 0;
  for (int32_t d = 0; d < kDifficultyCount; ++d) {
    // Noted before the skip below, so it is the slot the difficulty is about to take. With
    // difficulties 0, 1, 2 and 4, difficulty 3 is skipped and 4 lands in slot 3, which is then the
    // selected slot. The first three take a slot even when the music lacks them.
    if (d == selection.difficulty) c->selectedSlot = filled;
    // The fourth and fifth plates hold only the difficulties that exist.
    if (d >= 3 && !music->HasDifficulty(d)) continue;
    c->slots[filled++] = make_slot(music, d, selection, mode, record_kind);
  }
}

void fill_marks(MusicInfoContent *c, const MusicRecordData *record, int32_t record_kind) {
  if (record) {
    c->medal = ClampIndex(record->GetClearMark(record_kind), 0, kMedalCount);
    c->grade = ClampIndex(record->GetGrade(record_kind), 0, kGradeCount);
  }
  c->medalTexture = GetMedalTexture(c->medal);
  c->gradeTexture = GetGradeTexture(c->grade);
  c->gradePlus = IsPlusGrade(c->grade);
  // The medal and the grade decide whether there is a score, not the score itself. Without a
  // record both keep their defaults, which must be 0: the return below is what keeps a null record
  // from being read.
  c->hasScore = c->medal != 0 || c->grade != 0;
  if (!c->hasScore) return;
  uint32_t score = record->GetScore(record_kind);
  c->scoreHigh = (int32_t)(score / kScoreSplit);
  c->scoreLow = (int32_t)(score % kScoreSplit);
  c->scoreAlpha = 100;
}

void fill_locks(MusicInfoContent *c, const MusicInfoData *music, const MusicSelection &selection,
                const MusicInfoMode &mode) {
  int32_t d = selection.difficulty;
  uint32_t flags = lock_flags(music, d);
  c->limited = IsChartLevelCapped(music, d);
  c->limitKind = GetChartRequiredStage(music, d);
  c->purchaseLocked = (flags & kChartCatalogState3) != 0;
  c->eventLocked = (flags & kChartCatalogState2) != 0;
  c->price = GetCatalogPriceUpTo(music->music_id, d);
  c->blocks = GetPlayerBlocks();
  c->playable = IsChartFullyOpen(music, d);
  // The locks are lifted before the purchase state and the labels are derived from them, so the
  // panel shows no lock for a fixed chart or an event folder. The price and the blocks stay filled
  // in.
  if (mode.fixedChart || mode.eventFolder != 0) {
    c->limited = c->purchaseLocked = c->eventLocked = false;
    if (mode.eventFolder != 0) c->playable = IsMusicDifficultyPlayable(music, d);
  }
  // A price equal to the player's blocks can still be paid.
  bool affordable = c->price <= (int64_t)c->blocks;
  c->purchasable = c->purchaseLocked && !c->eventLocked && affordable;
  // A generated music is not in need of opening, so its limit is dropped and it is playable
  // whatever the calls above said; the shop label below already sees the change.
  if (IsGeneratedMusicId(music->music_id)) {
    c->limited = false;
    c->playable = true;
  }
  // An event lock hides the question of price. With a purchase lock alone, price 300 against 200
  // blocks gives the tx3 sprite and purchasable stays false.
  c->conditionTexture = c->eventLocked ? "input_tx2_i_eab" : affordable ? "input_tx1_i_eab" : "input_tx3_i_eab";
  bool input = c->purchaseLocked || c->eventLocked;
  c->dataTitleTexture = input ? "sel_input_tx" : "sel_score_text";
  // A purchase or event lock goes before the level limit when both hold; the limit then shows no
  // label of its own.
  c->shopLabel = input ? "lock_loop" : c->limited ? "limit_loop" : "no";
  c->shopShown = input || c->limited;
  c->dataLabel = input ? "input_loop" : "data_loop";
}

MusicInfoHolder best_holder(const MusicHiscoreData *best, int32_t which) {
  MusicInfoHolder h;
  h.score = GetMusicHiscoreScore(best, which);
  h.name = GetMusicHiscoreName(best, which);
  return h;
}

void fill_records(MusicInfoContent *c, const MusicSelection &selection) {
  if (IsGeneratedMusicId(selection.music_id)) return;
  const MusicHiscoreData *best = GetMusicHiscoreGameData()->GetRecord(selection.music_id, selection.difficulty);
  if (best) {
    c->hasHiscores = true;
    c->areaBest = best_holder(best, 0);
    c->shopBest = best_holder(best, 1);
    c->ownAreaBest = IsOwnMusicHiscore(best, 0);
    c->ownShopBest = IsOwnMusicHiscore(best, 1);
  }
  const CRivalGameData *rivals = GetRivalGameData();
  const RankingSlot *slots = rivals ? rivals->GetRankingSlots(selection.music_id, selection.difficulty) : nullptr;
  for (int32_t r = 0; slots && r < kMusicInfoRankingRows; ++r) {
    const RankingSlot *slot = CRivalGameData::GetRankingSlot(slots, r);
    // An empty place keeps its row: the rows after it do not move up, so the row number remains
    // the rank.
    if (!slot || slot->rival_no < 0) continue;
    // A negative score becomes 0 before the cast, which would otherwise turn it into a huge
    // number.
    c->ranking[r].score = slot->score < 0 ? 0 : (uint32_t)slot->score;
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // not read past its end.
    c->ranking[r].name.assign(slot->name, strnlen(slot->name, sizeof slot->name));
    c->ranking[r].medal = slot->clear_mark;
  }
}

void fill_texts(MusicInfoContent *c, const MusicInfoData *music, int32_t d, const MusicInfoMode &mode) {
  // The store gives the title with its brackets already doubled; the
  // artist comes as the music data has it and is never read as markup.
  c->title = std::string("[c:FF545754][dsc:33666666:88666666][ds:2][sz:36]") + music->GetTitleName(d);
  c->artist = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]" + EscapedMarkup(music->GetArtistName(d), SIZE_MAX);
  c->bpmMin = music->GetBpmMin();
  c->bpmMax = music->GetBpmMax();
  c->bpmVariable = music->IsBpmVariable();
  char bpm[64];
  // A variable tempo is shown as a range such as 120-180, a steady one by its minimum alone.
  if (c->bpmVariable)
    snprintf(bpm, sizeof bpm, "[f:6][sz:22]%d-%d", (int)c->bpmMin, (int)c->bpmMax);
  else
    snprintf(bpm, sizeof bpm, "[f:6][sz:22]%d", (int)c->bpmMin);
  c->bpm = bpm;
  uint32_t energy = GetPlayerBlasterEnergy();
  c->energy = FormatBlasterEnergy(energy);
  c->energyShown = mode.eventFolder == 0;
  // A full gauge gives -1 in place of a frame; otherwise 100 units make one frame, so 2550 gives
  // frame 25.
  c->gaugeFrame = IsBlasterEnergyFull() ? -1 : (int32_t)(energy / kEnergyPerGaugeFrame);
  const MusicHiscoreData *best = GetMusicHiscoreGameData()->GetRecord(music->music_id, d);
  // The style tag is set even without a rate, so the text is replaced by an empty one and not left
  // unset.
  c->rate = "[c:000000][sz:16]";
  if (mode.showBestScores && best && best->cr != 0) c->rate += FormatScoreRate(best->cr);
}

// Only with the cloud link does the second source (kind 3) differ from
// the first (kind 2).
void fill_cloud_marks(MusicInfoContent *c, const MusicRecordData *record, int32_t record_kind) {
  if (!record || record_kind != 3) return;
  c->cloudScore = record->GetScore(3) > record->GetScore(2);
  c->cloudGrade = record->GetGrade(3) > record->GetGrade(2);
  c->cloudMedal = record->GetClearMark(3) > record->GetClearMark(2);
}

void fill_counters(MusicInfoContent *c, const MusicRecordData *record) {
  // Without a record the loop does not run and the counters keep their defaults; stored values are
  // held between 0 and kMusicInfoCounterMax.
  for (int32_t k = 0; record && k < kMusicInfoCounters; ++k)
    c->counters[k] = std::clamp(record->score_detail[k], 0, kMusicInfoCounterMax);
}

std::string one_line(const char *text) {
  std::string line = text ? text : "";
  // Each break character becomes one space, so a carriage return with a line feed leaves two.
  for (char &ch : line)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return line;
}

void fill_details(MusicInfoContent *c, const MusicInfoData *music, int32_t d) {
  const CatalogEntry *entry = FindCatalogEntryWithChart(music->music_id, d);
  c->condition = one_line(entry ? entry->GetConditionText() : "");
  c->effector = EscapedMarkup(music->GetEffectedBy(d), SIZE_MAX);
  c->illustrator = EscapedMarkup(music->GetIllustrator(d), SIZE_MAX);
  // Reads limited and limitKind, so fill_locks must have run. A required stage of 2 picks guide
  // 33, any other guide 32.
  if (c->limited) c->limitText = CurrentGuideText(c->limitKind == kFinalTrackLimit ? kFinalTrackGuide : kSecondTrackGuide);
}

void fill_panel_marks(MusicInfoContent *c, const MusicInfoData *music, const MusicSelection &selection,
                      const MusicInfoMode &mode) {
  const char *genre = music->GetGenreLayerName(kLargeGenre);
  c->genreTexture = genre ? genre : "";
  c->matchingTexture = IsMatchingTargetMusic(selection.music_id) ? "usr_mat_on" : "usr_mat_off";
  // Needs playable from fill_locks, and the line below needs the slots and selectedSlot from
  // fill_slots; this step therefore comes last.
  c->safe = c->playable && IsSelectionSafe(selection, mode.fixedChart);
  int32_t kind = c->slots[c->selectedSlot].displayKind;
  c->fourthCover = DifficultyKindCover(kind);
  c->fourthText = DifficultyKindFourthText(kind);
}

}  // namespace

const char *GetHolderLetterSprite(const std::string &name, int32_t place) {
  // Places past the end of a short name give null, so the caller has no sprite to show there. The
  // cast below keeps bytes above 127 from becoming negative character codes.
  if (place < 0 || place >= kHolderLetters || (size_t)place >= name.size()) return nullptr;
  return GraphicUtility::GetCharSpriteName((uint8_t)name[(size_t)place], kHolderLetterKind);
}

const char *GetRankingMedalTexture(int32_t medal) {
  static const char *const kMedals[] = {"folder_medal_c", "folder_medal_e", "folder_medal_u", "folder_medal_p"};
  // The table starts at medal 2, so 2 gives its first entry and 5 its last; 0, 1 and values above
  // 5 have no sprite.
  return medal >= 2 && medal <= 5 ? kMedals[medal - 2] : nullptr;
}

std::string FormatBlasterEnergy(uint32_t energy) {
  char text[64];
  // Energy counts hundredths of a percent and is cut, not rounded, to one decimal: 2557 gives
  // 25.5%, 10000 gives 100.0%.
  snprintf(text, sizeof text, "[c:FFFFFF][dsc:88000000:CC000000][ds:1][sz:10]%3u.%u%%", energy / 100,
           energy / 10 % 10);
  return text;
}

std::string FormatScoreRate(int32_t rate) {
  char text[32];
  // The rate is in hundredths and is rounded to one decimal. The 5 is added before the split, so
  // that a carry reaches the whole part: 9876 gives 98.8 and 9996 gives 100.0.
  snprintf(text, sizeof text, "%d.%1d", (rate + 5) / 100, (rate + 5) % 100 / 10);
  return text;
}

// With a chart fixed by the scene only kind 3 saves; otherwise the gauge
// option decides between kinds 2 and 0.
bool IsSelectionSafe(const MusicSelection &selection, bool fixed_chart) {
  int32_t kind = fixed_chart ? kFixedSafeKind : IsGaugeOption1() ? kGaugeSafeKind : 0;
  return IsCurrentStageSaved(kind, selection.music_id, selection.difficulty);
}

MusicInfoContent MakeMusicInfoContent(const MusicSelection &selection, const MusicInfoMode &mode) {
  MusicInfoContent c;
  const MusicInfoData *music = FindMusicInfo(selection.music_id);
  // An unknown music returns the default content with hasMusic unset, so callers test that before
  // using the rest.
  if (!music) return c;
  c.hasMusic = true;
  int32_t record_kind = GetMusicSelectRecordSource();
  bool special = IsGeneratedMusicId(selection.music_id);
  // Generated musics pass a null record on, and so does a lookup that finds none; the fill
  // functions taking the record must accept null.
  const MusicRecordData *record =
      special ? nullptr : GetMusicRecordGameData()->GetRecord(selection.music_id, selection.difficulty);
  // The order matters: fill_details and fill_panel_marks read what fill_slots and fill_locks have
  // written into the content.
  fill_slots(&c, music, selection, mode, record_kind);
  fill_marks(&c, record, record_kind);
  fill_locks(&c, music, selection, mode);
  fill_texts(&c, music, selection.difficulty, mode);
  fill_records(&c, selection);
  fill_cloud_marks(&c, record, record_kind);
  fill_counters(&c, record);
  fill_details(&c, music, selection.difficulty);
  fill_panel_marks(&c, music, selection, mode);
  return c;
}

MusicInfoJacket GetSlotJacket(const MusicInfoSlot &slot, int32_t music_id) {
  MusicInfoJacket j;
  // A slot that is missing or cannot be selected gives the default jacket, with neither a texture
  // nor a music set here.
  if (!slot.exists || !slot.selectable) return j;
  // The covering sprite goes before the real jacket, and the music id is left unset so that the
  // chart is not revealed.
  if (slot.unexploredJacket) {
    j.texture = slot.unexploredJacket;
    return j;
  }
  j.music = music_id;
  j.difficulty = slot.difficulty;
  return j;
}
