// File-tree traverser: a depth-first walk that keeps one open directory per
// level. The directories are opened on their drivers directly, without
// descriptor ids, so a deep walk does not drain the descriptor pool.
#include "vfs/vfs-filetree-traverser.h"

#include <cstring>

#include "kzm-heap.h"

namespace {

// Walks the tree as a small state machine: run calls enter, read_on or leave, and the result of
// one picks the next. They share one heap-allocated walk, in which dir grows and shrinks with the
// depth while entry and inner are worked out anew for the item at hand. A file takes a level too,
// but without an open directory. Whatever an error leaves open or referenced is given back by
// finish.
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

// Shares an int32_t with the error codes: above kDone the walk goes on, kDone ends it, and below
// zero is an error.
enum step : int32_t { kDone, kEnter, kReadOn, kLeave };

// Owes a release while mountpoint is set and a closedir while open is true; leave and finish go by
// these two.
struct level {
  vfs_mountpoint *mountpoint;
  void *work;
  bool open;
};

struct walk {
  level levels[VFS_MAX_DEPTH];
  uint32_t nr_levels;
  kzm_stat st;
  vfs_path entry;
  vfs_path dir;
  char inner[VFS_PATH_SIZE];
  // Name left by read_on for the next enter to append to dir. It is empty for the start directory,
  // so dir is then taken as it stands.
  char pending[VFS_DIRNAME_SIZE];
  vfs_mountpoint *start;
  const vfs_traverser *fns;
  void *user;
};

// A directory work area carries the driver's and the mount's work area
// pointers in the two words before it, as every driver expects.
int32_t open_level(level *l, const char *inner) {
  const vfs_filesys *fs = l->mountpoint->filesys;
  // With 8-byte pointers and a work size of 100 the block is 116 bytes and the driver's area
  // starts at byte 16; close_level steps back over the same two words.
  size_t size = 2 * sizeof(void *) + (size_t)fs->filedesc_worksize;
  void **block = static_cast<void **>(kzm_heap_alloc(nullptr, (uint32_t)size, 16));
  if (!block) return kNoMem;
  std::memset(block, 0, size);
  block[0] = fs->work;
  block[1] = l->mountpoint->work;
  int32_t r = fs->ops.opendir(block + 2, inner);
  if (r < 0) {
    kzm_heap_free(block);
    return r;
  }
  l->work = block + 2;
  l->open = true;
  return 0;
}

void close_level(level *l) {
  l->mountpoint->filesys->ops.closedir(l->work);
  kzm_heap_free(static_cast<void **>(l->work) - 2);
  l->work = nullptr;
  l->open = false;
}

int32_t call(vfs_traverse_fn fn, walk *w, vfs_mountpoint *m, const kzm_stat *st) {
  // The entry lives on the stack and points into the walk, so a callback must copy what it wants
  // to keep.
  vfs_traverse_entry e{w->start, &w->dir, m, &w->entry, w->inner, st, w->user};
  return fn(&e);
}

bool is_dot(const char *name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

int32_t enter(walk *w) {
  if (w->pending[0]) {
    int32_t r = vfs_path_append(&w->dir, w->pending);
    if (r < 0) return r;
  }
  if (w->nr_levels == VFS_MAX_DEPTH) return kNameTooLong;
  // The level is counted and cleared before the steps that can fail, so finish releases only what
  // was obtained.
  level *l = &w->levels[w->nr_levels++];
  *l = level{};
  vfs_path_copy(&w->entry, &w->dir);
  int32_t r = vfs_mountpoint_resolve(&w->entry, &l->mountpoint);
  if (r < 0) return r;
  r = vfs_mountpoint_convert(l->mountpoint, &w->entry, w->inner);
  if (r < 0) return r;
  std::memset(&w->st, 0, sizeof w->st);
  r = l->mountpoint->filesys->ops.lstat(l->mountpoint->work, w->inner, &w->st);
  // Only a positive result with a nonzero low byte counts as found: 1 passes, while 0, 256 and
  // driver errors become kNoEnt.
  if (!(r > 0 && (r & 0xFF))) return kNoEnt;
  if (w->st.st_type != KZM_ST_TYPE_DIR) {
    r = call(w->fns->file, w, l->mountpoint, &w->st);
    return r < 0 ? r : kLeave;
  }
  r = call(w->fns->before, w, l->mountpoint, nullptr);
  // For a skipped directory open is still false, so leave does not call the after function.
  if (r <= 0) return r < 0 ? r : kLeave;
  r = open_level(l, w->inner);
  return r < 0 ? r : kReadOn;
}

int32_t read_on(walk *w) {
  level *l = &w->levels[w->nr_levels - 1];
  const char *name;
  do {
    name = l->mountpoint->filesys->ops.readdir(l->work);
  } while (name && is_dot(name));
  if (!name) return kLeave;
  size_t n = std::strlen(name);
  if (n >= sizeof w->pending) return kNameTooLong;
  std::memcpy(w->pending, name, n + 1);
  return kEnter;
}

// The entry record of the current directory again, rewritten through links
// as it was when the directory was entered.
int32_t convert_dir(walk *w, level *l) {
  vfs_path_copy(&w->entry, &w->dir);
  vfs_mountpoint *m = nullptr;
  int32_t r = vfs_mountpoint_resolve(&w->entry, &m);
  if (r < 0) return r;
  vfs_mountpoint_release(m);
  return vfs_mountpoint_convert(l->mountpoint, &w->entry, w->inner);
}

int32_t leave(walk *w) {
  // The level is off the count from here and finish will not see it, so the release below has to
  // happen even when r is negative.
  level *l = &w->levels[--w->nr_levels];
  int32_t r = 0;
  if (l->open) {
    close_level(l);
    r = convert_dir(w, l);
    if (r >= 0) r = call(w->fns->after, w, l->mountpoint, nullptr);
  }
  vfs_mountpoint_release(l->mountpoint);
  l->mountpoint = nullptr;
  vfs_path_remove_last(&w->dir);
  vfs_path_copy(&w->entry, &w->dir);
  if (r < 0) return r;
  return w->nr_levels == 0 ? kDone : kReadOn;
}

// A directory with one file runs enter, read_on, enter, leave, read_on, leave and ends with kDone.
int32_t run(walk *w) {
  int32_t step = enter(w);
  while (step > kDone) {
    if (step == kEnter)
      step = enter(w);
    else if (step == kReadOn)
      step = read_on(w);
    else
      step = leave(w);
  }
  return step;
}

void finish(walk *w) {
  // A complete walk leaves no levels. After an error the remaining ones are closed from the
  // deepest up, without calling the after function.
  for (uint32_t i = w->nr_levels; i-- > 0;) {
    level *l = &w->levels[i];
    if (l->open) close_level(l);
    if (l->mountpoint) vfs_mountpoint_release(l->mountpoint);
  }
  if (w->start) vfs_mountpoint_release(w->start);
  kzm_heap_free(w);
}

}  // namespace

extern "C" {

int32_t vfs_filetree_traverse(const char *path, const vfs_traverser *fns, void *user) {
  walk *w = static_cast<walk *>(kzm_heap_alloc(nullptr, sizeof(walk), 16));
  if (!w) return kNoMem;
  // finish reads nr_levels and start, so they are set before the first step that can fail.
  w->nr_levels = 0;
  w->pending[0] = 0;
  w->start = nullptr;
  w->fns = fns;
  w->user = user;
  int32_t r = vfs_path_parse(&w->dir, nullptr, path);
  // Links in the start path are rewritten in dir itself; the reference in start is held until
  // finish.
  if (r >= 0) r = vfs_mountpoint_resolve(&w->dir, &w->start);
  if (r >= 0) r = run(w);
  finish(w);
  return r < 0 ? r : 0;
}

}  // extern "C"
