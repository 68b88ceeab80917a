// Mount tables: the "vfs" entries of a "mounttable" property node, copied
// into one heap block (entries first, then their texts) so that the table
// outlives the document, and mounted or unmounted by a name selector.
#include <cstring>

#include "kzm-array.h"
#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-std.h"
#include "boot/boot-config.h"
#include "vfs/vfs.h"

namespace {

// Turns the vfs nodes of a property document into a table behind a descriptor, and mounts or
// unmounts its entries by name. Opening sizes and reads the document, build_table copies the
// attributes into the table's own block, and only a finished table gets its destructor. Mount and
// umount run one action over the selected entries, and the id stored in an entry tells whether it
// is mounted. Closing frees the descriptor, whose destructor goes through the entries still
// mounted and then frees the block.
const char kMounttab[] = "mounttab";
const char kVfs[] = "vfs";
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kBusy = VFS_ERR(SC_BUSY);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kNoDev = VFS_ERR(SC_NODEV);
const int32_t kNotFound = VFS_ERR(PROP_PATH_NOTFOUND);

// Document flags of a table read from a file (25).
constexpr uint32_t kReadFlags = PROP_FLAG_READ | PROP_FLAG_BINARY | PROP_FLAG_APPEND;
// Block bytes per entry: the entry and room for the short texts that the
// document's data size leaves out.
constexpr uint32_t kBytesPerEntry = 68;
constexpr uint32_t kNodeNameSize = 16;
constexpr uint32_t kNodePathSize = 256;

// The texts point into the table's block or at kEmpty, so they are not freed one by one. mount
// holds the descriptor id of the mount and is 0 while there is none.
struct entry {
  const char *name;
  const char *fstype;
  const char *src;
  const char *dst;
  const char *opt;
  int32_t mount;
};
// Keeps the entry array from outgrowing the block. With 8-byte pointers an entry takes 48 bytes,
// which leaves 20 of the 68 for texts.
static_assert(sizeof(entry) <= kBytesPerEntry, "entry size");

struct table {
  entry *entries;
  uint32_t count;
};

// The unused rest of the block: at moves forward with each copied text, and end stays one past the
// last byte.
struct text_space {
  char *at;
  char *end;
};

const char kEmpty[] = "";
const char *const kKnownTypes[] = {"fs",      "imagefs", "link",  "mirrorfs",
                                   "cryptfs", "nvram",   "nvram2"};

uint32_t g_pool;

table *take_element() {
  vfs_lock();
  // Without a pool the result is null, which build_table reports as 0.
  table *t = g_pool ? static_cast<table *>(array_alloc(g_pool)) : nullptr;
  vfs_unlock();
  return t;
}

void give_element(table *t) {
  vfs_lock();
  array_free(g_pool, t);
  vfs_unlock();
}

bool known_type(const char *fstype) {
  for (const char *known : kKnownTypes)
    if (std::strcmp(fstype, known) == 0) return true;
  return false;
}

// Copies an attribute's text to the space; the copy always ends in a zero
// inside the space, also for a value stored without one.
int32_t copy_attribute(property_node node, const char *attribute, text_space *space,
                       const char **out) {
  uint32_t room = (uint32_t)(space->end - space->at);
  if (room == 0) return kNoMem;
  int32_t n = property_node_refer(nullptr, node, attribute, PROP_TYPE_ATTR, space->at, room);
  if (n < 0) return n;
  // The test for 0 comes first, since at[n - 1] would otherwise lie before the space. A value of 2
  // bytes without a zero gets one at index 2 and takes 3 bytes; if it fills the room exactly, the
  // result is kNoMem.
  if (n == 0 || space->at[n - 1] != 0) {
    if ((uint32_t)n >= room) return kNoMem;
    space->at[n++] = 0;
  }
  *out = space->at;
  space->at += n;
  return 0;
}

int32_t copy_optional(property_node node, const char *attribute, text_space *space,
                      const char **out) {
  *out = kEmpty;
  // An absent attribute is no error and leaves the shared kEmpty, so the pointer can be used
  // without a null test.
  if (!property_search(nullptr, node, attribute)) return 0;
  return copy_attribute(node, attribute, space, out);
}

int32_t copy_entry(property_node node, text_space *space, entry *e) {
  property_clear_error(property_node_get_desc(node));
  int32_t r = copy_attribute(node, "fstype@", space, &e->fstype);
  if (r >= 0) r = copy_attribute(node, "dst@", space, &e->dst);
  if (r >= 0) r = copy_attribute(node, "src@", space, &e->src);
  if (r < 0) return r;
  // An unlisted type is only logged; the entry stays, and mounting decides whether a driver of
  // that name exists.
  if (!known_type(e->fstype)) log_warning(kMounttab, "not supported fstype(%s)", e->fstype);
  r = copy_optional(node, "name@", space, &e->name);
  if (r >= 0) r = copy_optional(node, "opt@", space, &e->opt);
  e->mount = 0;
  return r;
}

void log_entry_error(property_node node) {
  char path[kNodePathSize];
  if (property_node_absolute_path(node, path, sizeof path, 1) < 0) std::strcpy(path, "<unknown>");
  log_warning(kMounttab, "found error. path='%s'", path);
}

// Fills the element from the "vfs" nodes starting at first.
int32_t fill_table(table *t, property_node first, uint32_t text_size) {
  int32_t count = property_node_has(first, PROP_HAS_SAME_NAME);
  if (count <= 0) return kNotFound;
  // Summed in 64 bits so that a large count cannot wrap. Three entries with 100 text bytes give
  // 100 + 204 = 304 bytes; with 48-byte entries the texts start at 144.
  uint64_t size = (uint64_t)text_size + (uint64_t)kBytesPerEntry * (uint32_t)count;
  if (size > UINT32_MAX) return kNoMem;
  entry *entries = static_cast<entry *>(kzm_heap_alloc(nullptr, (uint32_t)size, 0));
  if (!entries) return kNoMem;
  char *block = reinterpret_cast<char *>(entries);
  text_space space = {block + sizeof(entry) * (uint32_t)count, block + size};
  uint32_t built = 0;
  // The bound on built keeps the loop inside the entry array even if the traversal yields more
  // nodes than were counted.
  for (property_node node = first; node && built < (uint32_t)count;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME)) {
    if (copy_entry(node, &space, &entries[built]) < 0) {
      log_entry_error(node);
      // One bad entry refuses the whole table. t->entries has not been set yet, so the caller only
      // has to return the element.
      kzm_heap_free(entries);
      return kNotFound;
    }
    built++;
  }
  t->entries = entries;
  t->count = built;
  return 0;
}

int32_t unmount_entry(entry *e) {
  // Gives a selected but unmounted entry an error, so that apply_selected does not count it as
  // done.
  if (e->mount <= 0) return kNoDev;
  int32_t r = kzm_fs_umount_by_desc((uint32_t)e->mount);
  // A busy mount stays this entry's, so that a later umount can retry it.
  if (r != kBusy) e->mount = 0;
  return r;
}

int32_t mount_entry(entry *e) {
  // Mounting again would overwrite the id that a later umount needs.
  if (e->mount > 0) {
    log_warning(kMounttab, "already mounting %s(%s)", e->name, e->src);
    return kExist;
  }
  int32_t r = kzm_fs_mount(e->dst, e->src, e->fstype, e->opt);
  if (r <= 0) {
    log_warning(kMounttab, "%s(%s,%s) mount error(%08x)", e->name, e->src, e->dst, (uint32_t)r);
    return r;
  }
  e->mount = r;
  return r;
}

int32_t destroy_table(void *object) {
  table *t = static_cast<table *>(object);
  for (uint32_t i = 0; i < t->count; ++i) {
    entry *e = &t->entries[i];
    // Entries that were not mounted, or were unmounted earlier, hold no id and are skipped.
    if (e->mount <= 0) continue;
    log_info(kMounttab, "umount %s", e->dst);
    unmount_entry(e);
  }
  kzm_heap_free(t->entries);
  give_element(t);
  return 0;
}

// The first "vfs" node below a "mounttable" node, or of a whole document.
property_node first_entry(property prop, property_node node) {
  // Without a node the search covers the document from its root; a given node has to be the
  // mounttable node itself.
  if (!node) return property_search(prop, nullptr, "/mounttable/vfs");
  char name[kNodeNameSize];
  if (property_node_name(node, name, sizeof name) < 0 || std::strcmp(name, "mounttable") != 0)
    return nullptr;
  return property_search(nullptr, node, "/vfs");
}

int32_t build_table(property prop, property_node node, uint32_t text_size) {
  uint32_t desc = kzm_desc_alloc(KZM_DTYPE_MOUNTTABLE, nullptr, nullptr);
  table *t = desc ? take_element() : nullptr;
  if (!t) {
    if (desc) kzm_desc_free(desc);
    // 0 means that no descriptor or pool element was to be had, which keeps it apart from the
    // negative codes for a bad document.
    return 0;
  }
  property_node first = first_entry(prop, node);
  int32_t r = first ? fill_table(t, first, text_size) : kNotFound;
  if (r < 0) {
    give_element(t);
    kzm_desc_free(desc);
    return r;
  }
  // Attached only once the table is filled, so the failure path above can free the descriptor
  // without destroy_table reading unset entries.
  kzm_desc_call(desc, destroy_table, t);
  return (int32_t)desc;
}

// Returns null for an id of another type, for a failed lookup and for a descriptor without an
// object, so callers need a single test. op only names the caller in the log.
table *table_of(int32_t id, const char *op) {
  if (KZM_DESC_TYPE(id) != KZM_DTYPE_MOUNTTABLE) {
    log_warning(kMounttab, "%s: desc %08x != KZM_DTYPE_MOUNTTABLE", op, (uint32_t)id);
    return nullptr;
  }
  void *object = nullptr;
  if (!kzm_desc_lookup((uint32_t)id, &object)) return nullptr;
  return static_cast<table *>(object);
}

// The word all is taken in any letter case and selects everything. A trailing star compares only
// the characters before it, so hdd* selects hdd0 and hdd1; other selectors must equal the name.
bool selects(const char *selector, const char *name) {
  if (std_strcasecmp(selector, "all") == 0) return true;
  size_t n = std::strlen(selector);
  if (n > 0 && selector[n - 1] == '*') return std::strncmp(name, selector, n - 1) == 0;
  return std::strcmp(name, selector) == 0;
}

int32_t apply_selected(int32_t id, const char *selector, const char *op,
                       int32_t (*action)(entry *)) {
  table *t = table_of(id, op);
  if (!t) return kBadF;
  if (!selector) return kInval;
  int32_t done = 0, first_error = 0;
  // A failing entry does not stop the rest. If one of three selected entries fails, the result is
  // 2; if all three fail, it is the first error; if nothing is selected, it is 0.
  for (uint32_t i = 0; i < t->count; ++i) {
    if (!selects(selector, t->entries[i].name)) continue;
    int32_t r = action(&t->entries[i]);
    if (r >= 0)
      done++;
    else if (first_error == 0)
      first_error = r;
  }
  return done > 0 ? done : first_error;
}

// Memory and text size of the document in the file, or an error.
int32_t query_document(const char *path, uint32_t *text_size) {
  int32_t fd = kzm_fs_open_r(path);
  if (fd <= 0) {
    log_warning("property", "cannot open '%s'", path);
    // An fd of 0 is refused too, and turned into kBadF because the caller recognises errors by a
    // negative value.
    return fd < 0 ? fd : kBadF;
  }
  int32_t size = property_read_query_memsize(kzm_boot_read_file, (uint32_t)fd, nullptr, text_size);
  kzm_fs_close(fd);
  return size;
}

int32_t open_document(const char *path, void *buffer, uint32_t size, uint32_t text_size) {
  property prop = property_file_read(path, kReadFlags, buffer, size);
  if (!prop) {
    log_warning(kVfs, "mounttable_open: cannot read property '%s'", path);
    return kNoEnt;
  }
  int32_t r = build_table(prop, nullptr, text_size);
  // The table holds copies of its texts by now, so the document can go whether or not the build
  // succeeded.
  property_destroy(prop);
  return r;
}

}  // namespace

extern "C" {

size_t vfs_mounttable_memsize(uint32_t count) {
  return vfs_pool_memsize(sizeof(table), count);
}

uint8_t *vfs_mounttable_boot(uint8_t *memory, uint32_t count) {
  return vfs_pool_create(memory, sizeof(table), count, &g_pool, "cannot create mount-table pool");
}

void vfs_mounttable_shutdown(void) { vfs_pool_destroy(&g_pool); }

int32_t kzm_fs_mounttable_open(const char *path) {
  if (!path) return log_warning(kVfs, "mounttable_open: mounttable==NULL"), kInval;
  uint32_t text_size = 0;
  int32_t size = query_document(path, &text_size);
  if (size < 0) return log_warning(kVfs, "mounttable_open: cannot query memory(%x)", size), size;
  void *buffer = kzm_heap_alloc(nullptr, (uint32_t)size, 0);
  if (!buffer) {
    log_warning(kVfs, "mounttable_open: cannot allocate memory sz_buf=%d", size);
    return kNoMem;
  }
  int32_t r = open_document(path, buffer, (uint32_t)size, text_size);
  // The buffer held only the document; the table lives in a block of its own.
  kzm_heap_free(buffer);
  if (r <= 0) log_warning(kVfs, "mounttable_open: cannot allocate desc");
  return r;
}

int32_t kzm_fs_mounttable_open_node(property prop, property_node node) {
  property_node_stat stat;
  int32_t r = property_node_query_stat(prop, node, &stat);
  if (r < 0) return log_warning(kVfs, "mounttable_open: cannot query memory(%x)", r), r;
  if (!node) return kNotFound;
  // value_bytes plays the part of the text size that query_document gets for a file. The document
  // is not destroyed here and stays with the caller.
  return build_table(prop, node, stat.value_bytes);
}

int32_t kzm_fs_mounttable_mount(int32_t table, const char *name) {
  return apply_selected(table, name, "mount", mount_entry);
}

int32_t kzm_fs_mounttable_umount(int32_t table, const char *name) {
  return apply_selected(table, name, "umount", unmount_entry);
}

int32_t kzm_fs_mounttable_close(int32_t table) {
  if (!table_of(table, "close")) return kBadF;
  // Freeing the descriptor runs destroy_table, so texts obtained from kzm_fs_refer_dst end with
  // this call.
  return kzm_desc_free((uint32_t)table);
}

const char *kzm_fs_refer_dst(int32_t table, const char *name) {
  // The parameter named table hides the type, hence the struct keyword.
  struct table *t = table_of(table, "refer_dst");
  // The answer is a single text, so selectors that could mean several entries are refused.
  if (!t || !name || std_strcasecmp(name, "all") == 0 || std::strchr(name, '*')) return nullptr;
  for (uint32_t i = 0; i < t->count; ++i) {
    const entry &e = t->entries[i];
    // Unmounted entries are passed over, so with two entries of the same name the first mounted
    // one answers.
    if (e.mount > 0 && std::strcmp(e.name, name) == 0) return e.dst;
  }
  return nullptr;
}

}  // extern "C"
