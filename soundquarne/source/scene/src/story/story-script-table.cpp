// The story script table: the chats of "/story/episode/chat", each the
// "script" pieces joined. A piece keeps at most 1023 bytes, cut back to
// the last whole UTF-8 character, and ends at its first NUL.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "scene-story-scripts.h"

namespace {

constexpr uint32_t kOpenRead = 1;
constexpr uint32_t kFileMode = 0644;
constexpr uint32_t kReadFlags = 17;
// Added on top of what the property library asks for, so the block is larger than the bare query
// result.
constexpr int32_t kSizingSlack = 1592;
constexpr size_t kPieceLimit = 1023;

// Lets the property library read through kzm_fs_read. The descriptor travels as unsigned and is
// cast back here; the last argument is not used.
int32_t read_descriptor(uint32_t fd, void *buffer, uint32_t size, void *) {
  return kzm_fs_read((int32_t)fd, buffer, size);
}

// UTF-8 bytes after the first have the top bits 10. In e3 81 82, the bytes 81 and 82 match and the
// lead byte e3 does not.
bool is_continuation_byte(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The piece's length within the limit, never splitting a character.
size_t piece_length(const char *text, size_t size) {
  // The node's data size bounds the scan, so a value without a NUL is not read past its end.
  size_t length = strnlen(text, size);
  if (length <= kPieceLimit) return length;
  // text[length] is the first byte to be dropped. If a three-byte character starts at 1022,
  // text[1023] is a continuation byte, so the length steps back to 1022 and the whole character
  // goes.
  length = kPieceLimit;
  while (length > 0 && is_continuation_byte((unsigned char)text[length])) --length;
  return length;
}

// A node that is not a string, or has no data, adds nothing; its chat still keeps its place in the
// list.
void append_piece(property_node script, std::string *text) {
  if (property_node_type(script) != PROP_TYPE_STR) return;
  const char *value = static_cast<const char *>(property_node_refdata(script));
  int32_t size = property_node_datasize(script);
  if (!value || size <= 0) return;
  text->append(value, piece_length(value, (size_t)size));
}

// The first child of node named name, and its next siblings of that name.
template <typename Visit>
void for_each_child(property doc, property_node node, const char *name, Visit visit) {
  // The next sibling is looked up from child after visit returns, so visit must leave the node in
  // the document.
  for (property_node child = property_search(doc, node, name); child;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT_SAME))
    visit(child);
}

// Chats get one running index across all episodes, in document order: with two chats in the first
// episode and three in the second, the second episode holds 2 to 4. A chat without pieces is
// pushed as an empty string so that later indexes do not shift. Existing entries are kept, so a
// caller that wants a fresh list clears it first.
void read_chats(property doc, property_node story, std::vector<std::string> *chats) {
  for_each_child(doc, story, "episode", [&](property_node episode) {
    for_each_child(doc, episode, "chat", [&](property_node chat) {
      std::string text;
      for_each_child(doc, chat, "script", [&](property_node script) { append_piece(script, &text); });
      chats->push_back(std::move(text));
    });
  });
}

StoryScriptTable *table_instance() {
  static StoryScriptTable table;
  return &table;
}

// Prints bits 16 to 30 and the low 16 bits of the error apart; -1 shows as 7fff, ffff.
void warn_unread(const char *path, int32_t error) {
  log_warning("StoryComponent", "xml read error %s, %x, %x", path, (uint32_t)(error >> 16) & 0x7fffu,
              (uint32_t)error & 0xffffu);
}

}  // namespace

int32_t GetPropertyFileMemSize(const char *path) {
  int32_t fd = kzm_fs_open(path, kOpenRead, kFileMode);
  if (fd < 0) return fd;
  uint32_t nodes = 0, values = 0;
  int32_t needed = property_read_query_memsize(read_descriptor, (uint32_t)fd, &nodes, &values);
  // Closed before the result is looked at, so a failed query does not leak the descriptor.
  kzm_fs_close(fd);
  return needed < 0 ? needed : needed + kSizingSlack;
}

// The document is built inside the heap block sized above, and read_chats copies its text into
// std::string. That is why the block can go at the end while the table stays valid.
bool LoadStoryScripts(const char *path) {
  int32_t size = GetPropertyFileMemSize(path);
  if (size <= 0) return warn_unread(path, size), false;
  void *memory = kzm_heap_alloc(nullptr, (uint32_t)size, 8);
  if (!memory) return warn_unread(path, -1), false;
  property doc = property_file_read(path, kReadFlags, memory, (uint32_t)size);
  property_node story = doc ? property_search(doc, nullptr, "/story") : nullptr;
  if (story) read_chats(doc, story, &table_instance()->chats);
  else warn_unread(path, doc ? property_get_error(doc) : -1);
  // The document lives in memory, so it is destroyed before that block is freed.
  if (doc) property_destroy(doc);
  kzm_heap_free(memory);
  return story != nullptr;
}

StoryScriptTable *AccessStoryScriptTable(bool reload, bool *ok) {
  StoryScriptTable *table = table_instance();
  // The initializer runs on the first call alone, whatever reload says, and its result is
  // remembered for later calls through ok.
  static bool read = [table] {
    bool loaded = LoadStoryScripts(kStoryScriptPath);
    if (loaded) log_misc("StoryComponent", "story scripts: %zu chats", table->chats.size());
    return loaded;
  }();
  if (reload) {
    // Loading appends, so the old chats go first. If the load then fails, the table stays empty
    // and ok reports false.
    table->chats.clear();
    read = LoadStoryScripts(table->path.c_str());
  }
  if (ok) *ok = read;
  return table;
}

StoryScriptTable *GetStoryScriptTable() { return AccessStoryScriptTable(false, nullptr); }

bool ReloadStoryScripts() {
  bool ok = false;
  AccessStoryScriptTable(true, &ok);
  return ok;
}

// An index outside the table gives "", which callers can treat as a script without lines. The
// pointer belongs to the table and dies when a reload clears it.
const char *GetChatScript(int32_t index) {
  const std::vector<std::string> &chats = GetStoryScriptTable()->chats;
  return index >= 0 && (size_t)index < chats.size() ? chats[(size_t)index].c_str() : "";
}
