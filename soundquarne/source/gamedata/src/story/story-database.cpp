// The story database file: "story_db" holding "node", "story", "chapter"
// and "reward" elements, each with an "id" naming its table row and one
// child per column. Rows the file leaves out stay empty; ids outside the
// tables are skipped.
#include "gamedata-property-file.h"
#include "gamedata-story.h"
#include "kzm-log.h"
#include "music/music-fields.h"

// Fills the story tables from an XML document: LoadDatabase opens the file and hands its tree to
// ReadDatabaseDocument, which clears the tables, reads the four row kinds and then derives the
// backward links between nodes. The row readers share for_each_row, which turns the "id" child
// into a table index. The loaded flag is set last, and Initialize looks at it to decide whether
// the file has to be read.
const char kStoryDatabasePath[] = "/data/others/story_db.xml";

namespace {

constexpr uint32_t kStoryDatabaseReadFlags = 17;

// The 512-byte buffer caps how much of a column can come through.
std::string read_story_text(property_node parent, const char *name) {
  char text[512];
  music_fields::ReadRawText(parent, name, text, sizeof text);
  return text;
}

// The fallback is put in place before the read, so it survives when ReadS32 leaves the value
// alone.
int32_t read_story_s32(property_node parent, const char *name, int32_t fallback) {
  int32_t value = fallback;
  music_fields::ReadS32(parent, name, &value);
  return value;
}

// The values of an array node, at most n; the rest stay 0.
void read_story_list(property_node parent, const char *name, int32_t *out, int32_t n) {
  // Clearing comes first so that the early return below leaves zeros, not old values.
  for (int32_t i = 0; i < n; ++i) out[i] = 0;
  property_node list = FindPropertyNode(parent, name);
  // The mask drops the bits above the low six, so an S32 type with extra high bits set still
  // matches.
  if (!list || (property_node_type(list) & 0x3f) != PROP_TYPE_S32) return;
  const int32_t *values = static_cast<const int32_t *>(property_node_refdata(list));
  // The size is in bytes: 16 bytes make 4 values.
  int32_t count = property_node_datasize(list) / (int32_t)sizeof(int32_t);
  for (int32_t i = 0; values && i < count && i < n; ++i) out[i] = values[i];
}

// A row without an id reads as -1 and is skipped. When an id occurs twice, the later row
// overwrites the earlier one.
template <typename F>
void for_each_row(property doc, const char *path, int32_t rows, F read_row) {
  for (property_node row = property_search(doc, nullptr, path); row; row = NextSameNameNode(row)) {
    int32_t id = read_story_s32(row, "id", -1);
    if (id >= 0 && id < rows) read_row(row, id);
  }
}

}  // namespace

bool CStoryGameData::ReadDatabaseDocument(property doc) {
  *tables_ = StoryTables{};
  if (!doc || !property_search(doc, nullptr, "/story_db")) return false;
  StoryTables &t = *tables_;
  for_each_row(doc, "/story_db/node", kStoryNodeCount, [&t](property_node row, int32_t id) {
    StoryNode &n = t.nodes[id];
    n.story = read_story_s32(row, "story", 0);
    read_story_list(row, "next", n.next, kStoryNodeBranches);
    n.kind = read_story_s32(row, "kind", 0);
    n.param1 = read_story_s32(row, "param1", 0);
    n.param2 = read_story_s32(row, "param2", 0);
    n.param3 = read_story_s32(row, "param3", 0);
    n.mission = read_story_text(row, "mission");
  });
  for_each_row(doc, "/story_db/story", kStoryCount, [&t](property_node row, int32_t id) {
    StoryDefinition &s = t.stories[id];
    s.next_story = read_story_s32(row, "next_story", 0);
    s.prerequisite = read_story_s32(row, "prerequisite", 0);
    // At most seven are read. ComputeStoryAvailability looks at up to eight and stops at the first
    // 0, so the entry after the seventh stays 0 as the end mark.
    read_story_list(row, "prerequisites", s.prerequisites, 7);
    s.type = read_story_s32(row, "type", 1);
    s.event = read_story_text(row, "event");
    s.member = read_story_s32(row, "member", 0);
    // -1 stands for no item condition, since 0 already counts as an item kind in the availability
    // check.
    s.item_kind = read_story_s32(row, "item_kind", -1);
    s.item_id = read_story_s32(row, "item_id", 0);
    s.item_count = read_story_s32(row, "item_count", 0);
    s.place = read_story_text(row, "place");
  });
  for_each_row(doc, "/story_db/chapter", kStoryChapterCount, [&t](property_node row, int32_t id) {
    StoryChapter &c = t.chapters[id];
    c.first_node = read_story_s32(row, "first", 0);
    c.last_node = read_story_s32(row, "last", 0);
    c.name = read_story_text(row, "name");
  });
  for_each_row(doc, "/story_db/reward", kStoryRewardCount, [&t](property_node row, int32_t id) {
    StoryReward &r = t.rewards[id];
    r.chapter = read_story_s32(row, "chapter", 0);
    static const char *const kTextNames[kStoryRewardTexts] = {"text1", "text2", "text3", "text4"};
    for (int32_t k = 0; k < kStoryRewardTexts; ++k) r.texts[k] = read_story_text(row, kTextNames[k]);
  });
  // Going downward lets the lowest-numbered predecessor win: if nodes 3 and 7 both lead to 9, 7 is
  // written first and 3 replaces it. Branch values outside the table are passed over, so they
  // never index previous.
  for (int32_t n = kStoryNodeCount - 1; n >= 1; --n)
    for (int32_t next : t.nodes[n].next)
      if (next >= 1 && next < kStoryNodeCount) t.previous[next] = n;
  t.loaded = true;
  return true;
}

bool CStoryGameData::LoadDatabase() {
  CKzmProperty file(kStoryDatabasePath, kStoryDatabaseReadFlags, 0);
  // An unreadable file is logged and empties the tables. A file that reads but lacks the root
  // element also answers false, without a log line.
  if (!file.GetTree()) {
    log_warning("story", "cannot read %s", kStoryDatabasePath);
    *tables_ = StoryTables{};
    return false;
  }
  return ReadDatabaseDocument(file.GetTree());
}
