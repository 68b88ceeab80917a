// The shop-wide present list: which works of a creator are given as
// presents of the two kinds. The work ids come from the data file, so they
// are checked against the caller's arrays before any flag is set.
#include "gamedata-policy-break.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kzm-log.h"

const char kPresentDbPath[] = "/data/others/game_db/present_db.xml";

namespace {

struct PresentWork {
  uint32_t creator_id;
  uint16_t type;
  uint32_t work_id;
};

constexpr uint32_t kPresentReadFlags = 17;
constexpr int32_t kPresentWorkArea = 0x200000;
constexpr uint16_t kFirstPresentType = 2, kSecondPresentType = 3;

PresentWork g_works[kPresentDbEntries];
int32_t g_work_count = 0;
bool g_overlong_logged = false;

PresentWork read_work(property_node node) {
  PresentWork work = {0, 0, 0};
  ReadPropertyU32(nullptr, node, "creatorid", &work.creator_id);
  ReadPropertyU16(nullptr, node, "type", &work.type);
  ReadPropertyU32(nullptr, node, "workid", &work.work_id);
  return work;
}

bool set_flag(uint8_t *flags, size_t count, uint32_t work_id) {
  if (!flags || work_id >= count) return false;
  flags[work_id] = 1;
  return true;
}

}  // namespace

void LoadPresentDb() {
  g_work_count = 0;
  g_overlong_logged = false;
  for (PresentWork &work : g_works) work = PresentWork{0, 0, 0};
  CKzmProperty file(kPresentDbPath, kPresentReadFlags, kPresentWorkArea);
  if (!file.GetTree()) return;
  property_node node = file.Search("/presentdb/work");
  for (; node && g_work_count < kPresentDbEntries; node = NextSameNameNode(node))
    g_works[g_work_count++] = read_work(node);
}

int32_t GetPresentDbCount() { return g_work_count; }

void MarkPresentWorks(uint32_t creator_id, uint8_t *first_flags, size_t first_count,
                      uint8_t *second_flags, size_t second_count) {
  for (int32_t i = 0; i < g_work_count; ++i) {
    const PresentWork &work = g_works[i];
    if (work.creator_id != creator_id) continue;
    bool stored = true;
    if (work.type == kFirstPresentType)
      stored = set_flag(first_flags, first_count, work.work_id);
    else if (work.type == kSecondPresentType)
      stored = set_flag(second_flags, second_count, work.work_id);
    if (!stored && !g_overlong_logged) {
      g_overlong_logged = true;
      log_warning("present", "work id %u of creator %u lies past the flags; skipped",
                  (unsigned)work.work_id, (unsigned)creator_id);
    }
  }
}
