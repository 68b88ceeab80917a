// The uploader's item list: items added by callers, kept in a property
// document (and, with resume, in a file that survives a restart), read back
// one at a time by the uploader thread.
#include <cstddef>
#include <cstring>

#include "kzm-std.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"
#include "ov3-file.h"
#include "uploader.h"

namespace {

constexpr const char *kPush = "ov3_uploader_push_prop";
constexpr const char *kGet = "ov3_uploader_get_prop";
constexpr const char *kDefaultMime = "application/octet-stream";
constexpr uint32_t kDocFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
constexpr uint8_t kNoCallback[8] = {};
constexpr uint32_t kReadPiece = 256;

#define AT(field) (uint16_t) offsetof(uploader_content, field)
const psmap_row kContentRows[] = {
    {PSMAP_TYPE_STR, 0, AT(file_path), 256, "file_path", {.address = nullptr}},
    {PSMAP_TYPE_STR, 0, AT(upload_path), 128, "upload_path", {.address = nullptr}},
    {PSMAP_TYPE_STR, 0, AT(search_key), 64, "search_key", {.address = nullptr}},
    {PSMAP_TYPE_STR, 0, AT(mime_type), 64, "mime_type", {.address = nullptr}},
    {PSMAP_TYPE_S32, 0, AT(file_size), 4, "file_size", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

struct push_context {
  const char *uid;
  const char *path;
  int32_t expected;
};

int32_t push_fail(const push_context &c, const char *message, int32_t code) {
  log_warning(kUploaderLog, message, kPush, c.path);
  return code;
}

const char *base_name(const char *path) {
  const char *slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Size and SHA-256 digest of one file, read in small pieces.
int32_t digest_file(push_context &c, int32_t fd, const char *mime, int32_t *size, uint8_t *hash) {
  kzm_stat st;
  if (kzm_fs_fstat(fd, &st) < 0 || (int64_t)st.st_size > INT32_MAX)
    return push_fail(c, "%s: %s: cannot get file size.", -11);
  *size = (int32_t)st.st_size;
  c.expected += (int32_t)std::strlen(mime ? mime : kDefaultMime) + (int32_t)std::strlen(c.path) +
                (int32_t)std::strlen("contentBody") + *size + 132;
  if (c.expected < 0 || (uint32_t)c.expected > g_uploader.config.sz_post_buf)
    return push_fail(c, "%s: %s: total file size is too large.", -14);
  uint8_t piece[kReadPiece];
  int64_t total = 0;
  for (;;) {
    int32_t n = kzm_fs_read(fd, piece, sizeof piece);
    if (n < 0) return push_fail(c, "%s: %s: file read error.", -12);
    if (n == 0) break;
    mdigest_update(g_uploader.digest, piece, (uint32_t)n);
    total += n;
  }
  if (total != *size) return push_fail(c, "%s: %s: stat size and read size is different.", -13);
  if (mdigest_finish(g_uploader.digest, hash, kUploaderHashSize) != kUploaderHashSize) {
    log_warning(kUploaderLog, "%s: mdigest_finish() failed.", kPush);
    return -14;
  }
  return 0;
}

int32_t push_content(push_context &c, property_node contents, const ov3_uploader_file *file) {
  c.path = file->file_path ? file->file_path : "";
  if (!file->search_key || !*file->search_key) return push_fail(c, "%s: %s: illegal search_key.", -22);
  int32_t fd = ov3_file_open(c.path);
  if (fd <= 0) return push_fail(c, "%s: %s: file not open.", -20);
  int32_t size = 0;
  uint8_t hash[kUploaderHashSize];
  mdigest_reset(g_uploader.digest);
  int32_t rc = digest_file(c, fd, file->mime_type, &size, hash);
  kzm_fs_close(fd);
  if (rc < 0) return rc;
  property_node node = property_node_create(g_uploader.prop, contents, PROP_TYPE_VOID, "content");
  bool made = node &&
              property_node_create(g_uploader.prop, node, PROP_TYPE_STR, "file_path", c.path) &&
              property_node_create(g_uploader.prop, node, PROP_TYPE_STR, "upload_path",
                                   file->upload_path ? file->upload_path : base_name(c.path)) &&
              property_node_create(g_uploader.prop, node, PROP_TYPE_STR, "search_key", file->search_key) &&
              property_node_create(g_uploader.prop, node, PROP_TYPE_STR, "mime_type",
                                   file->mime_type ? file->mime_type : kDefaultMime) &&
              property_node_create(g_uploader.prop, node, PROP_TYPE_S32, "file_size", size) &&
              property_node_create(g_uploader.prop, node, PROP_TYPE_BIN, "file_hash", hash, kUploaderHashSize);
  return made ? 0 : -20;
}

int32_t push_item(const char *uid, const ov3_uploader_file *files, int32_t count, ov3_uploader_callback callback) {
  if (g_uploader.nr_callbacks >= g_uploader.max_callbacks) return -20;
  property_node root = property_search(g_uploader.prop, nullptr, "/uploader");
  property_node item = root ? property_node_create(g_uploader.prop, root, PROP_TYPE_VOID, "item") : nullptr;
  if (!item) return -20;
  push_context c = {uid, "", 444};
  int32_t rc = property_node_create(g_uploader.prop, item, PROP_TYPE_STR, "uid", uid) &&
                       property_node_create(g_uploader.prop, item, PROP_TYPE_BIN, "callback", kNoCallback,
                                            (int)sizeof kNoCallback)
                   ? 0
                   : -20;
  property_node contents = rc == 0 ? property_node_create(g_uploader.prop, item, PROP_TYPE_VOID, "contents") : nullptr;
  if (!contents) rc = -20;
  for (int32_t i = 0; rc == 0 && i < count; ++i) rc = push_content(c, contents, &files[i]);
  if (rc < 0) {
    property_node_remove(item);
    property_clear_error(g_uploader.prop);
    return rc;
  }
  g_uploader.callbacks[g_uploader.nr_callbacks++] = callback;
  c.expected -= 192;
  if (g_uploader.config.use_resume) uploader_save_items();
  kzm_event_signal(g_uploader.event, kUploaderNewItem);
  log_misc(kUploaderLog, "%s: %s: apply succeeded. expected_length=%d.", kPush, uid, (int)c.expected);
  return 0;
}

bool alive() { return __atomic_load_n(&g_uploader.alive, __ATOMIC_ACQUIRE) != 0; }

bool read_content(property_node node, uploader_content *content) {
  std::memset(content, 0, sizeof *content);
  if (property_psmap_import(g_uploader.prop, node, content, kContentRows) != 1) {
    log_warning(kUploaderLog, "%s: property_psmap_import() failed.", kGet);
    return false;
  }
  if (property_node_refer(g_uploader.prop, node, "file_hash", PROP_TYPE_BIN, content->file_hash,
                          kUploaderHashSize) != kUploaderHashSize) {
    log_warning(kUploaderLog, "%s: can't get file_hash.", kGet);
    return false;
  }
  return true;
}

bool read_item(property_node item) {
  uint8_t callback[8];
  std::memset(g_uploader.uid, 0, sizeof g_uploader.uid);
  if (property_node_refer(g_uploader.prop, item, "uid", PROP_TYPE_STR, g_uploader.uid, sizeof g_uploader.uid) < 0) {
    log_warning(kUploaderLog, "%s: can't get uid.", kGet);
    return false;
  }
  if (property_node_refer(g_uploader.prop, item, "callback", PROP_TYPE_BIN, callback, sizeof callback) !=
      (int32_t)sizeof callback) {
    log_warning(kUploaderLog, "%s: can't get callback.", kGet);
    return false;
  }
  g_uploader.nr_contents = 0;
  property_node node = property_search(g_uploader.prop, item, "contents/content");
  for (; node && g_uploader.nr_contents < g_uploader.config.nr_apply_files;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME)) {
    if (!read_content(node, &g_uploader.contents[g_uploader.nr_contents])) return false;
    ++g_uploader.nr_contents;
  }
  g_uploader.callback = g_uploader.nr_callbacks > 0 ? g_uploader.callbacks[0] : nullptr;
  return true;
}

// Every listed item takes the callback; false when one has no callback node
// of the stored form.
bool give_callback(ov3_uploader_callback callback) {
  int32_t count = 0;
  for (property_node item = property_search(g_uploader.prop, nullptr, "/uploader/item"); item;
       item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME), ++count) {
    property_node node = property_search(g_uploader.prop, item, "callback");
    if (!node || property_node_type(node) != PROP_TYPE_BIN || property_node_datasize(node) != 8 ||
        property_node_write(node, PROP_TYPE_BIN, kNoCallback, (int)sizeof kNoCallback) < 0)
      return false;
  }
  g_uploader.nr_callbacks = count < g_uploader.max_callbacks ? count : g_uploader.max_callbacks;
  for (int32_t i = 0; i < g_uploader.nr_callbacks; ++i) g_uploader.callbacks[i] = callback;
  return true;
}

int32_t reload(ov3_uploader_callback callback) {
  if (g_uploader.prop) property_destroy(g_uploader.prop);
  g_uploader.prop = property_file_read(kUploaderFile, kDocFlags, g_uploader.prop_buffer, g_uploader.config.sz_prop_buf);
  if (g_uploader.prop && property_search(g_uploader.prop, nullptr, "/uploader/item") && give_callback(callback)) {
    kzm_event_signal(g_uploader.event, kUploaderNewItem);
    return 1;
  }
  if (g_uploader.prop) property_destroy(g_uploader.prop);
  g_uploader.prop = nullptr;
  g_uploader.nr_callbacks = 0;
  if (!uploader_create_empty_prop()) return -20;
  return 0;
}

}  // namespace

bool uploader_create_empty_prop(void) {
  constexpr const char *kCreate = "ov3_uploader_create_prop";
  g_uploader.prop = property_create(kDocFlags, g_uploader.prop_buffer, g_uploader.config.sz_prop_buf);
  if (!g_uploader.prop) {
    log_warning(kUploaderLog, "%s: property_create() failed.", kCreate);
    return false;
  }
  if (!property_node_create(g_uploader.prop, nullptr, PROP_TYPE_VOID, "uploader")) {
    log_warning(kUploaderLog, "%s: property_node_create() failed.", kCreate);
    property_destroy(g_uploader.prop);
    g_uploader.prop = nullptr;
    return false;
  }
  return true;
}

property_node uploader_first_item(void) { return property_search(g_uploader.prop, nullptr, "/uploader/item"); }

bool uploader_take_first_item(void) {
  for (property_node item = uploader_first_item(); item; item = uploader_first_item()) {
    if (read_item(item)) return true;
    log_warning(kUploaderLog, "%s: illegal data structure. skipped.", kGet);
    uploader_remove_first_item();
  }
  return false;
}

void uploader_remove_first_item(void) {
  property_node item = uploader_first_item();
  if (!item) return;
  property_node_remove(item);
  if (g_uploader.nr_callbacks > 0) {
    std::memmove(g_uploader.callbacks, g_uploader.callbacks + 1,
                 (size_t)(g_uploader.nr_callbacks - 1) * sizeof *g_uploader.callbacks);
    --g_uploader.nr_callbacks;
  }
  if (g_uploader.config.use_resume) uploader_save_items();
}

void uploader_save_items(void) {
  if (property_file_write(g_uploader.prop, kUploaderFile) < 0)
    log_warning(kUploaderLog, "%s: cannot write %s.", "ov3_uploader_save_prop", kUploaderFile);
}

int32_t ov3_uploader_add(const char *uid, const ov3_uploader_file *files, int32_t count, ov3_uploader_callback callback) {
  if (!uid) return log_warning(kUploaderLog, "%s(%d): assertion failed in condition '%s'.", kPush, __LINE__, "uid != NULL"), -22;
  if (!files) return log_warning(kUploaderLog, "%s(%d): assertion failed in condition '%s'.", kPush, __LINE__, "file != NULL"), -22;
  if (count < 1) return log_warning(kUploaderLog, "%s(%d): assertion failed in condition '%s'.", kPush, __LINE__, "nr_file > 0"), -22;
  if (!alive()) return -9;
  if (count > g_uploader.config.nr_apply_files) {
    log_warning(kUploaderLog, "%s: %s: too many nr_file=%d.", kPush, uid, (int)count);
    return -23;
  }
  uploader_lock();
  int32_t rc = push_item(uid, files, count, callback);
  uploader_unlock();
  if (rc < 0) log_warning(kUploaderLog, "%s: %s: ov3_uploader_push_prop() returns %d.", kPush, uid, (int)rc);
  return rc;
}

int32_t ov3_uploader_create_prop(ov3_uploader_callback callback) {
  if (!alive() || !g_uploader.config.use_resume) return -9;
  uploader_lock();
  int32_t rc = reload(callback);
  uploader_unlock();
  return rc;
}
