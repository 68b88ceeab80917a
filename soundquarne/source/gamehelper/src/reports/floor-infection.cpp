// The floor-infection events as the result screens show them, and the
// exchange that sends the player's progress in one event. Only the leading
// run of usable events is shown; an event is open until its progress
// reaches the sum of its music points.
#include <cstring>

#include "gamehelper-charts.h"
#include "gamehelper-reports.h"

namespace {

// Reads the events held by the floor-infection data object and copies single ones into flat
// records. GetFloorInfectionEventEntry hands its index to the data object, while
// GetOpenFloorInfectionEvent numbers the open events only, so the two indexes are not
// interchangeable. StartFloorInfectionSave and PollFloorInfectionSave form one exchange through
// shared globals: they track a single save, and its answer replaces the event's progress.
constexpr int32_t kProgressMax = 1000;

// Holds the caller's pointer, not a copy, so the hooks must outlive their use here.
const FloorInfectionRequestHooks *g_request_hooks;
bool g_save_sent = false;
int32_t g_sent_event_id = 0;

bool is_music_open(int32_t music_id) {
  const MusicInfoData *music = FindMusicInfo(music_id);
  return music && IsMusicDifficultyPlayable(music, 0);
}

bool is_usable(const FloorInfectionEvent &event) {
  if (event.id == -1 || event.target_id == -1 || event.musics.empty()) return false;
  // An entry with music_id -1 does not count against the event; a single closed or unknown music
  // does.
  for (const FloorInfectionMusic &music : event.musics)
    if (music.music_id != -1 && !is_music_open(music.music_id)) return false;
  return true;
}

// Points of musics whose slot lies outside the record are left out.
void copy_event(const FloorInfectionEvent &event, FloorInfectionRecord *record) {
  std::memset(record, 0, sizeof *record);
  record->id = event.id;
  record->target_id = event.target_id;
  record->start_date = event.start_date;
  record->end_date = event.end_date;
  // Counts the whole list, so it can exceed the number of filled slots when an entry is skipped
  // below.
  record->music_count = (int32_t)event.musics.size();
  for (const FloorInfectionMusic &music : event.musics) {
    // The unsigned cast turns negative numbers into large ones, so one comparison rejects both
    // ends.
    if ((uint32_t)music.no >= kFloorInfectionMusicSlots) continue;
    record->musics[music.no].music_id = music.music_id;
    record->musics[music.no].point = music.point;
  }
}

bool is_open(const FloorInfectionEvent &event) {
  int64_t total = 0;
  for (const FloorInfectionMusic &music : event.musics) total += music.point;
  // With points 300 and 500, progress 799 leaves the event open and 800 completes it.
  return event.exp < total;
}

// The n-th open event of the leading usable run, or null; n < 0 counts.
const FloorInfectionEvent *walk_open_events(int32_t n, int32_t *count) {
  CFloorInfectionGameData *data = GetFloorInfectionGameData();
  *count = 0;
  for (int32_t i = 0; data && i < (int32_t)data->events.size(); ++i) {
    const FloorInfectionEvent &event = data->events[i];
    // An unusable event ends the walk, while a completed one is just passed over. For open,
    // completed, open, unusable, open the count is 2, and n = 1 gives the third event.
    if (!is_usable(event)) break;
    if (!is_open(event)) continue;
    if (*count == n) return &event;
    ++*count;
  }
  return nullptr;
}

}  // namespace

void SetFloorInfectionRequestHooks(const FloorInfectionRequestHooks *hooks) { g_request_hooks = hooks; }

int32_t GetFloorInfectionPointsPerPlay() { return kProgressMax; }

bool GetFloorInfectionEventEntry(int32_t index, FloorInfectionRecord *record, int32_t *progress) {
  CFloorInfectionGameData *data = GetFloorInfectionGameData();
  const FloorInfectionEvent *event = data ? data->GetFloorInfection(index) : nullptr;
  if (!event || !is_usable(*event)) return false;
  copy_event(*event, record);
  *progress = event->exp;
  return true;
}

int32_t CountOpenFloorInfectionEvents() {
  int32_t count = 0;
  walk_open_events(-1, &count);
  return count;
}

bool GetOpenFloorInfectionEvent(int32_t n, FloorInfectionRecord *record, int32_t *progress) {
  int32_t count = 0;
  const FloorInfectionEvent *event = n >= 0 ? walk_open_events(n, &count) : nullptr;
  if (!event) return false;
  copy_event(*event, record);
  *progress = event->exp;
  return true;
}

bool GetFloorInfectionStepReward(const FloorInfectionRecord *record, int32_t index, FloorInfectionMusicTexts *out) {
  static const char *const kPartnerLogos[9] = {"fi_logo_00", "fi_logo_01", "fi_logo_02",
                                               "fi_logo_03", "fi_logo_04", "fi_logo_05",
                                               "fi_logo_06", "fi_logo_07", "fi_logo_08"};
  *out = FloorInfectionMusicTexts{0, "", "", ""};
  // Set before the index check, so the logo is filled even when the index is out of range and the
  // result is false.
  if ((uint32_t)record->target_id < 9) out->logo = kPartnerLogos[record->target_id];
  if ((uint32_t)index >= kFloorInfectionMusicSlots) return false;
  out->music_id = record->musics[index].music_id;
  if (const MusicInfoData *music = FindMusicInfo(out->music_id)) {
    out->title = music->GetTitleName(0);
    out->artist = music->GetArtistName(0);
  }
  return *out->logo && *out->title && *out->artist;
}

bool StartFloorInfectionSave(int32_t event_id, int32_t value) {
  g_sent_event_id = event_id;
  CFloorInfectionGameData *data = GetFloorInfectionGameData();
  // Cleared before the checks, so that a refused start leaves nothing for PollFloorInfectionSave
  // to wait for.
  g_save_sent = false;
  if (!IsPlayerEntered() || !data || !data->FindFloorInfection(event_id) || !g_request_hooks) return false;
  g_save_sent = g_request_hooks->start_save(event_id, value);
  return g_save_sent;
}

bool PollFloorInfectionSave(int32_t *code, int32_t *points) {
  // True means nothing is pending, not that a save succeeded. With no save sent both outputs stay
  // untouched, and after a failed request points does too.
  if (!g_save_sent) return true;
  int32_t state = g_request_hooks->state();
  if (state == kRequestRunning) return false;
  g_save_sent = false;
  if (state != kRequestDone) {
    *code = -1;
    return true;
  }
  int32_t first = 0, second = 0;
  g_request_hooks->answer(&first, &second);
  *code = first;
  *points = second;
  CFloorInfectionGameData *data = GetFloorInfectionGameData();
  if (FloorInfectionEvent *event = data ? data->FindFloorInfection(g_sent_event_id) : nullptr)
    event->exp = second;
  return true;
}
