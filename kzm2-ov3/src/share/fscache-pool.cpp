// Cache pool: the pool directory with its sixteen segments, the space
// accounting of the cache files, the segment scan that removes anything
// foreign, and the compaction that frees room before a download. A cache
// file's path is made only of the pool directory, the segment digit and
// the id's 32 lower-case hexadecimal digits.
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kzm-vfs.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-pool";
constexpr int32_t kNameRoom = 39;  // "/%c/" and 32 digits and the NUL
constexpr int32_t kMaxPath = 255;

struct pool_state {
  int32_t mutex;
  char host[256];  // the pool directory on the host
  bool ready;
  uint64_t used;
  uint32_t files;
};

pool_state g_pool;

const char kHex[] = "0123456789abcdef";

bool is_fid_name(const char *name) {
  int n = 0;
  for (; name[n]; ++n)
    if (!std::strchr(kHex, name[n]) || n >= 32) return false;
  return n == 32;
}

int remove_one(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

// Removes a file, link or tree without following symbolic links.
void remove_path(const char *path) {
  struct stat st;
  if (lstat(path, &st) != 0) return;
  if (S_ISDIR(st.st_mode)) nftw(path, remove_one, 16, FTW_DEPTH | FTW_PHYS);
  else unlink(path);
}

void segment_path(int segment, char *out, size_t size) {
  std_snprintf(out, (int)size, "%s/%c", g_pool.host, kHex[segment]);
}

bool make_directory(const char *path) {
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISDIR(st.st_mode)) return true;
  remove_path(path);
  if (mkdir(path, 0755) == 0) return true;
  log_warning(kModule, "makedir '%s' failed", path);
  return false;
}

typedef bool (*scan_visit)(const char *path, const char *name, const struct stat *st);

// One segment: removes what does not belong there, hands the rest on.
uint32_t scan_segment(int segment, scan_visit visit) {
  char dir[300];
  segment_path(segment, dir, sizeof dir);
  DIR *d = opendir(dir);
  if (!d) return 0;
  uint32_t accepted = 0;
  while (struct dirent *entry = readdir(d)) {
    const char *name = entry->d_name;
    if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
    char path[512];
    int length = std_snprintf(path, sizeof path, "%s/%s", dir, name);
    if (length > kMaxPath) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "too long name '%s'", path);
      continue;
    }
    if (!is_fid_name(name)) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "bad filename '%s', remove", path);
      remove_path(path);
      continue;
    }
    struct stat st;
    if (lstat(path, &st) != 0) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "cannot get stat '%s', skip", path);
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "not reguler file '%s', remove", path);
      remove_path(path);
      continue;
    }
    if (name[0] != kHex[segment]) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "bad segment. ix=%u,'%s', remove", (unsigned)segment, path);
      remove_path(path);
      continue;
    }
    if (visit(path, name, &st)) ++accepted;
  }
  closedir(d);
  return accepted;
}

bool count_file(const char *, const char *, const struct stat *st) {
  g_pool.used += (uint64_t)st->st_size;
  ++g_pool.files;
  return true;
}

// Makes the directories and counts the files; the pool mutex is held.
void set_up_locked() {
  g_pool.used = 0;
  g_pool.files = 0;
  g_pool.ready = make_directory(g_pool.host);
  for (int i = 0; i < 16 && g_pool.ready; ++i) {
    char dir[300];
    segment_path(i, dir, sizeof dir);
    g_pool.ready = make_directory(dir);
  }
  if (!g_pool.ready) {
    log_warning(kModule, "bad pooldir '%s'. check configuration", g_share.pool_dir);
    return;
  }
  for (int i = 0; i < 16; ++i) scan_segment(i, count_file);
  SHARE_LOG(SHARE_LOG_MISC, kModule, "pool stat. used=%lu/%lu, nr_files=%u", (unsigned long)g_pool.used,
           (unsigned long)g_share.max_size, g_pool.files);
}

void clean_up_locked() {
  if (!g_pool.host[0]) {
    log_warning(kModule, "cleanup: poodir not initialize");
    return;
  }
  SHARE_LOG(SHARE_LOG_MISC, kModule, "cleanup: %s", g_share.pool_dir);
  remove_path(g_pool.host);
  struct stat st;
  if (lstat(g_pool.host, &st) == 0) log_warning(kModule, "cleanup: remove failed");
}

// ---- Compaction ----

struct completed_entry {
  share_fid fid;
  uint32_t size;
  uint32_t last_use;
};

struct space {
  uint64_t completed;
  uint64_t others;
  completed_entry *list;
  uint32_t count;
  uint32_t capacity;
};

void measure(share_fscache_entry *e, void *arg) {
  space *s = static_cast<space *>(arg);
  if (e->state == 2) {
    s->completed += (uint32_t)e->size;
    if (s->count < s->capacity) s->list[s->count++] = {e->fid, (uint32_t)e->size, e->last_use};
  } else if (e->state != 0 && e->size != kShareSizeUnknown) {
    s->others += (uint32_t)e->size;
  }
}

// The index of the least recently used candidate (the first of equals).
int32_t oldest_of(const space &s) {
  int32_t best = -1;
  for (uint32_t i = 0; i < s.count; ++i)
    if (best < 0 || s.list[i].last_use < s.list[best].last_use) best = (int32_t)i;
  return best;
}

}  // namespace

void share_pool_path(const share_fid *fid, char *host, int32_t size) {
  // Without a usable pool directory no path is made at all.
  if (!g_pool.ready) {
    host[0] = 0;
    return;
  }
  char digits[33];
  for (int i = 0; i < 16; ++i) {
    digits[2 * i] = kHex[fid->b[i] >> 4];
    digits[2 * i + 1] = kHex[fid->b[i] & 15];
  }
  digits[32] = 0;
  std_snprintf(host, size, "%s/%c/%s", g_pool.host, digits[0], digits);
}

int32_t share_pool_unlink(const char *path) {
  struct stat st;
  if (lstat(path, &st) != 0) return SHARE_ERR(SC_NOENT);
  int r = unlink(path);
  int e = errno;
  if (r != 0 && lstat(path, &st) == 0) return KZM_ERROR(KZM_EMOD_SHARE, e);
  kzm_mutex_lock(g_pool.mutex);
  g_pool.used -= (uint64_t)st.st_size < g_pool.used ? (uint64_t)st.st_size : g_pool.used;
  if (g_pool.files) --g_pool.files;
  kzm_mutex_unlock(g_pool.mutex);
  SHARE_LOG(SHARE_LOG_MISC, kModule, "unlink '%s', %u, %x", path, (unsigned)st.st_size, (unsigned)r);
  return 0;
}

int32_t share_pool_account(uint32_t n, bool new_file) {
  kzm_mutex_lock(g_pool.mutex);
  g_pool.used += n;
  if (new_file) ++g_pool.files;
  bool full = g_pool.used >= g_share.max_size;
  uint64_t used = g_pool.used;
  uint32_t files = g_pool.files;
  kzm_mutex_unlock(g_pool.mutex);
  if (!full) return (int32_t)n;
  log_warning(kModule, "pool is FULL. used=%lu/%lu, nr_files=%u", (unsigned long)used,
              (unsigned long)g_share.max_size, files);
  return SHARE_ERR(SC_NOMEM);
}

void share_pool_usage(uint64_t *used, uint32_t *files) {
  kzm_mutex_lock(g_pool.mutex);
  *used = g_pool.used;
  *files = g_pool.files;
  kzm_mutex_unlock(g_pool.mutex);
}

void share_fscache_pool_boot(void) {
  if ((int32_t)std::strlen(g_share.pool_dir) + kNameRoom > 64)
    log_fatal(kModule, "too long '%s'", g_share.pool_dir);
  std::memset(&g_pool, 0, sizeof g_pool);
  g_pool.mutex = kzm_mutex_create();
  if (g_pool.mutex <= 0) log_fatal(kModule, "cannot create mutex");
  if (!kzm_fs_convert_path(g_pool.host, g_share.pool_dir)) g_pool.host[0] = 0;
  kzm_mutex_lock(g_pool.mutex);
  if (!g_share.use_previous_cache) clean_up_locked();
  if (g_pool.host[0]) set_up_locked();
  else log_warning(kModule, "bad pooldir '%s'. check configuration", g_share.pool_dir);
  kzm_mutex_unlock(g_pool.mutex);
}

void share_fscache_pool_rebuild(void) {
  kzm_mutex_lock(g_pool.mutex);
  clean_up_locked();
  if (g_pool.host[0]) set_up_locked();
  kzm_mutex_unlock(g_pool.mutex);
}

void share_fscache_pool_shutdown(void *) {
  kzm_mutex_destroy(g_pool.mutex);
  g_pool.mutex = 0;
  SHARE_LOG(SHARE_LOG_MISC, kModule, "share_fscache_pool_shutdown");
  if (!g_share.use_previous_cache && g_pool.host[0]) remove_path(g_pool.host);
}

uint32_t share_pool_scan(int segment, bool (*visit)(const char *, const char *, const struct stat *)) {
  return scan_segment(segment, visit);
}

bool share_fscache_compaction(int32_t need) {
  if ((uint64_t)need > g_share.max_size) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "cache: require too large cache: %d/%ld", need, (long)g_share.max_size);
    return false;
  }
  space s = {0, 0, nullptr, 0, g_share.nr_files};
  s.list = static_cast<completed_entry *>(ov3_malloc(s.capacity * (uint32_t)sizeof(completed_entry)));
  if (!s.list) s.capacity = 0;
  share_fscache_entry_each(measure, &s);
  bool ok = g_share.max_size >= (uint64_t)need + s.others;
  if (!ok)
    SHARE_LOG(SHARE_LOG_MISC, kModule, "cache: no more space: require=%d, unavail=%ld/%ld.", need,
             (long)(s.others + s.completed), (long)g_share.max_size);
  while (ok && g_share.max_size < (uint64_t)need + s.others + s.completed) {
    int32_t i = oldest_of(s);
    if (i < 0) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "cache: no completed entry.");
      break;
    }
    if (s.list[i].size > s.completed) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "cache: bad size.");
      break;
    }
    s.completed -= s.list[i].size;
    share_fscache_entry_reset_fid(&s.list[i].fid, true);
    std::memmove(&s.list[i], &s.list[i + 1], (s.count - (uint32_t)i - 1) * sizeof s.list[0]);
    --s.count;
  }
  ov3_free(s.list);
  return ok && g_share.max_size >= (uint64_t)need + s.others + s.completed;
}
