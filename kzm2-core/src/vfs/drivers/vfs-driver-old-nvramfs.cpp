// Old nvram file system "nvram": a flat set of at most nr_block small files
// held in memory in a pool of fixed-size blocks, made durable in a backing
// folder (a mount of another driver): each file is written whole-block into
// every mirror folder "0" to nr_mirror - 1, and the superblock "info.bin"
// records every file's name, size, times, the MD5 of its stored blocks and
// the status of each mirror's copy. Blocks and superblock are enciphered
// with RC4 under the 32-byte crypt key.
//
// Crash safety rests on the order of writes in a flush: mirrors one after
// the other, the superblock into "info.bin.new" after every written mirror
// but the last (so it names the mirrors that still hold older data), then
// "info.bin", then "info.bin.new" emptied; each step is flushed to the disk
// before the next.
// A mount prefers "info.bin.new" and takes, for every file, the first
// mirror whose copy matches the recorded status and digest.
//
// The superblock records, per file, the size its stored copies have, not
// the size of unflushed data in memory, so a flush of one file never makes
// another file's intact copies look broken.
//
// The crypt key is a mount option ("crypt_key=" and 64 hex digits); without
// it the built-in default applies, which every existing store was written
// with. The key is never logged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kzm-cipher.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "kzm-param.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "vfs/vfs.h"

namespace {

const char kModule[] = "nvram";

const int32_t kPerm = VFS_ERR(SC_PERM);
const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kNxio = VFS_ERR(SC_NXIO);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kNotDir = VFS_ERR(SC_NOTDIR);
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNoSpc = VFS_ERR(SC_NOSPC);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);
const int32_t kNoSys = VFS_ERR(SC_NOSYS);

constexpr uint32_t kKeySize = 32;
// The store's key when the mount options give none.
constexpr uint8_t kDefaultCryptKey[kKeySize] = {};

constexpr int32_t kMaxMirrors = 5;
constexpr uint32_t kNameSize = 16;
constexpr size_t kLongestOpenName = 14;
constexpr uint32_t kDigestSize = 16;
constexpr uint32_t kEntrySize = 184;
constexpr uint32_t kOldEntrySize = 264;
constexpr uint32_t kOldStatusSize = 40;
constexpr uint32_t kHeaderSize = 40;
constexpr uint32_t kTrailerSize = 28;
constexpr uint32_t kCheckWords = 6;
constexpr uint32_t kMagic = 0xDA38C05Au;
constexpr uint32_t kOldMagic = 0xDA38C059u;
constexpr uint32_t kTrailerMagic = 0xD97E462Eu;
constexpr uint32_t kOldTrailerMagic = 0xD97E462Du;
constexpr uint16_t kOptionItemSize = 256;
constexpr uint32_t kWriteChunk = 2048;
constexpr int32_t kMaxRun = 64;

const char kInfo[] = "info.bin";
const char kInfoNew[] = "info.bin.new";

enum { MIRROR_BAD = 0, MIRROR_UNCHECKED = 1, MIRROR_VALID = 2 };
enum { KIND_DATA = 1, KIND_PSEUDO = 2, KIND_DIR = 3 };
enum { ST_TYPE_NVRAM = 5 };

struct mirror_status {
  int64_t ctime;
  int64_t mtime;
  int32_t size;
};

struct block_slot {
  uint8_t *data;
  uint8_t dirty;
};

struct nv_entry {
  mirror_status mirror[kMaxMirrors];
  int64_t ctime;
  int64_t mtime;
  int64_t atime;
  int32_t size;
  int32_t stored_size; /* the size the digest and the stored copies describe */
  uint8_t pending;
  uint8_t md5[kDigestSize];
  char name[kNameSize];
  uint8_t dirty;
  uint8_t state[kMaxMirrors];
  uint32_t generation; /* changes whenever the slot starts or stops being a file */
  uint32_t nr_held;
  block_slot *blocks;
};

struct nv_store {
  int32_t sz_block;
  int32_t nr_mirror;
  int32_t nr_block;
  uint32_t nr_free;
  uint32_t *free_list; /* indexes of free blocks, a stack */
  uint8_t *keystream;  /* the encipherment of sz_block zero bytes */
  uint8_t *pool;
  nv_entry *entries;
  int32_t backing_desc;
  uint8_t rebuild;
  uint8_t old_layout;
  char fstype[kNameSize];
  char backing[VFS_PATH_SIZE];
  uint8_t key[kKeySize];
};

struct nv_mount_work {
  nv_store *store;
  int32_t mutex;
};

struct nv_file {
  uint8_t kind;
  uint8_t writable;
  int32_t slot;
  uint32_t generation;
  int32_t position;
  uint32_t value; /* pseudo file */
  char name[kNameSize];
};

struct nv_options {
  int32_t nr_block;
  int32_t nr_mirror;
  int32_t sz_block;
  uint8_t key[kKeySize];
  char fstype[kNameSize];
};

nv_mount_work *mount_of(void *mw) { return static_cast<nv_mount_work *>(mw); }
nv_file *file_of(void *fw) { return static_cast<nv_file *>(fw); }

// The file system keeps the mount work area pointer just before a file's.
nv_mount_work *mount_of_file(void *fw) {
  return static_cast<nv_mount_work *>(static_cast<void **>(fw)[-1]);
}

int64_t now() { return (int64_t)kzm_time_clock_get(0); }

template <typename Op>
auto locked(nv_mount_work *m, Op op) {
  kzm_mutex_lock(m->mutex);
  auto r = op();
  kzm_mutex_unlock(m->mutex);
  return r;
}

uint32_t blocks_for(const nv_store *s, int64_t size) {
  return (uint32_t)((size + s->sz_block - 1) / s->sz_block);
}

int64_t largest_file(const nv_store *s) { return (int64_t)s->nr_block * s->sz_block; }

uint8_t all_mirrors(const nv_store *s) { return (uint8_t)((1u << s->nr_mirror) - 1); }

// ---- mount options ----

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

nv_options *options_of(void *target) { return static_cast<nv_options *>(target); }

uint8_t set_nr_block(void *target, uint32_t, int32_t value, const param_key *) {
  if (value < 1 || value > 65534) return 0;
  options_of(target)->nr_block = value;
  return 1;
}

uint8_t set_nr_mirror(void *target, uint32_t, int32_t value, const param_key *) {
  if (value < 2 || value > kMaxMirrors) return 0;
  options_of(target)->nr_mirror = value;
  return 1;
}

uint8_t set_sz_block(void *target, uint32_t, int32_t value, const param_key *) {
  if (value <= 0) return 0;
  options_of(target)->sz_block = value;
  return 1;
}

uint8_t set_crypt_key(void *target, uint32_t, const char *value, const param_key *) {
  if (std::strlen(value) != kKeySize * 2) return 0;
  uint8_t key[kKeySize];
  for (uint32_t i = 0; i < kKeySize; ++i) {
    int high = hex_value(value[2 * i]), low = hex_value(value[2 * i + 1]);
    if (high < 0 || low < 0) return 0;
    key[i] = (uint8_t)(high << 4 | low);
  }
  std::memcpy(options_of(target)->key, key, kKeySize);
  return 1;
}

uint8_t set_fstype(void *target, uint32_t, const char *value, const param_key *) {
  size_t n = std::strlen(value);
  if (n < 1 || n >= kNameSize) return 0;
  std::memcpy(options_of(target)->fstype, value, n + 1);
  return 1;
}

uint8_t refuse_unknown(void *, const char *, const char *) { return 0; }

const param_key kMountOptions[] = {
    {"nr_block", reinterpret_cast<param_handler>(set_nr_block), PARAM_TYPE_S32, 0},
    {"nr_mirror", reinterpret_cast<param_handler>(set_nr_mirror), PARAM_TYPE_S32, 0},
    {"sz_block", reinterpret_cast<param_handler>(set_sz_block), PARAM_TYPE_S32, 0},
    {"crypt_key", reinterpret_cast<param_handler>(set_crypt_key), PARAM_TYPE_TEXT, 0},
    {"fstype", reinterpret_cast<param_handler>(set_fstype), PARAM_TYPE_TEXT, 0},
    {nullptr, nullptr, 0, 0},
};

const param_settings kMountOptionSettings = {refuse_unknown, kOptionItemSize, ",", nullptr};

int32_t parse_options(const char *text, nv_options *o) {
  o->nr_block = 32;
  o->nr_mirror = 4;
  o->sz_block = 512;
  std::memcpy(o->key, kDefaultCryptKey, kKeySize);
  std::strcpy(o->fstype, "fs");
  if (!text) return 0;
  const char *texts[] = {text};
  return parse_param(kMountOptions, &kMountOptionSettings, o, 1, texts) < 0 ? kInval : 0;
}

// ---- the in-memory store ----

uint64_t align16(uint64_t n) { return (n + 15) & ~(uint64_t)15; }

// One allocation: the record, the entries, their block tables, the free
// list, the keystream and the blocks. A geometry the heap cannot hold is
// refused rather than allocated short.
nv_store *store_create(const nv_options *o) {
  uint64_t nb = (uint64_t)o->nr_block, sz = (uint64_t)o->sz_block;
  if (nb * sz > INT32_MAX) return nullptr;
  uint64_t at_entries = align16(sizeof(nv_store));
  uint64_t at_tables = at_entries + align16(nb * sizeof(nv_entry));
  uint64_t at_free = at_tables + align16(nb * nb * sizeof(block_slot));
  uint64_t at_keystream = at_free + align16(nb * sizeof(uint32_t));
  uint64_t at_pool = at_keystream + align16(sz);
  uint64_t total = at_pool + nb * sz;
  if (total > 0xFFFFFF00u) return nullptr;
  auto *base = static_cast<uint8_t *>(kzm_heap_alloc(nullptr, (uint32_t)total, 16));
  if (!base) return nullptr;
  std::memset(base, 0, (size_t)total);
  auto *s = reinterpret_cast<nv_store *>(base);
  s->sz_block = o->sz_block;
  s->nr_mirror = o->nr_mirror;
  s->nr_block = o->nr_block;
  s->entries = reinterpret_cast<nv_entry *>(base + at_entries);
  s->free_list = reinterpret_cast<uint32_t *>(base + at_free);
  s->keystream = base + at_keystream;
  s->pool = base + at_pool;
  for (uint64_t i = 0; i < nb; ++i) {
    s->entries[i].blocks = reinterpret_cast<block_slot *>(base + at_tables) + i * nb;
    s->free_list[i] = (uint32_t)(nb - 1 - i);
  }
  s->nr_free = (uint32_t)nb;
  std::memcpy(s->key, o->key, kKeySize);
  std::memcpy(s->fstype, o->fstype, kNameSize);
  arc4_state rc4;
  arc4_init(&rc4, s->key, kKeySize);
  arc4_crypt(&rc4, s->keystream, s->keystream, o->sz_block);
  std::memset(&rc4, 0, sizeof rc4);
  return s;
}

void store_destroy(nv_store *s) {
  std::memset(s->key, 0, kKeySize);
  kzm_heap_free(s);
}

uint8_t *block_data(nv_store *s, uint32_t index) {
  return s->pool + (size_t)index * (size_t)s->sz_block;
}

void release_blocks(nv_store *s, nv_entry *e, uint32_t keep) {
  while (e->nr_held > keep) {
    block_slot &b = e->blocks[--e->nr_held];
    s->free_list[s->nr_free++] = (uint32_t)((b.data - s->pool) / s->sz_block);
    b.data = nullptr;
    b.dirty = 0;
  }
}

// New blocks hold the encipherment of zeros.
int32_t take_blocks(nv_store *s, nv_entry *e, uint32_t count) {
  if (count > e->nr_held + s->nr_free) return kNoSpc;
  while (e->nr_held < count) {
    block_slot &b = e->blocks[e->nr_held++];
    b.data = block_data(s, s->free_list[--s->nr_free]);
    std::memcpy(b.data, s->keystream, (size_t)s->sz_block);
    b.dirty = 1;
  }
  return 0;
}

// Keeps the block table and the generation.
void clear_entry(nv_entry *e) {
  block_slot *blocks = e->blocks;
  uint32_t generation = e->generation;
  std::memset(e, 0, sizeof *e);
  e->blocks = blocks;
  e->generation = generation + 1;
}

void clear_all_entries(nv_store *s) {
  for (int32_t i = 0; i < s->nr_block; ++i) {
    release_blocks(s, &s->entries[i], 0);
    clear_entry(&s->entries[i]);
  }
}

int32_t resize(nv_store *s, nv_entry *e, int64_t size) {
  uint32_t need = blocks_for(s, size);
  uint32_t had = e->nr_held;
  if (need > had) {
    int32_t r = take_blocks(s, e, need);
    if (r < 0) return r;
  } else if (need < had) {
    release_blocks(s, e, need);
    for (int32_t i = 0; i < s->nr_mirror; ++i) e->state[i] = MIRROR_BAD;
  }
  if (need != had) e->dirty = 1;
  e->size = (int32_t)size;
  e->mtime = e->atime = now();
  return 0;
}

nv_entry *find_entry(nv_store *s, const char *name) {
  for (int32_t i = 0; i < s->nr_block; ++i)
    if (s->entries[i].name[0] && std::strcmp(s->entries[i].name, name) == 0) return &s->entries[i];
  return nullptr;
}

int32_t format_path(const nv_store *s, char *out, const char *tail) {
  int n = std::snprintf(out, VFS_PATH_SIZE, "%s/%s", s->backing, tail);
  return n >= 0 && n < VFS_PATH_SIZE ? 0 : kNameTooLong;
}

int32_t copy_path(const nv_store *s, char *out, int32_t mirror, const char *name) {
  int n = std::snprintf(out, VFS_PATH_SIZE, "%s/%d/%s", s->backing, mirror, name);
  return n >= 0 && n < VFS_PATH_SIZE ? 0 : kNameTooLong;
}

// ---- backing files ----

int32_t read_all(int32_t fd, void *buf, uint32_t size) {
  auto *p = static_cast<uint8_t *>(buf);
  while (size > 0) {
    int32_t r = kzm_fs_read(fd, p, size);
    if (r < 0) return r;
    if (r == 0) return kIo;
    p += r;
    size -= (uint32_t)r;
  }
  return 0;
}

int32_t write_all(int32_t fd, const void *buf, uint32_t size) {
  int32_t r = kzm_fs_write(fd, buf, size);
  if (r < 0) return r;
  return (uint32_t)r == size ? 0 : kIo;
}

// The data must be on the disk before the next step relies on it.
int32_t finish_written(int32_t fd, int32_t result) {
  int32_t flushed = kzm_fs_fflush(fd);
  int32_t closed = kzm_fs_close(fd);
  if (result < 0) return result;
  if (flushed < 0) return flushed;
  return closed < 0 ? closed : 0;
}

int32_t empty_file(const nv_store *s, const char *name) {
  char path[VFS_PATH_SIZE];
  int32_t r = format_path(s, path, name);
  if (r < 0) return r;
  int32_t fd = kzm_fs_open(path, 0x32, 0644);
  return fd < 0 ? fd : finish_written(fd, 0);
}

// ---- superblock images ----

void put32(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }
void put64(uint8_t *p, int64_t v) { std::memcpy(p, &v, 8); }
uint32_t get32(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
int64_t get64(const uint8_t *p) {
  int64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

void encode_entry(const nv_entry &e, uint8_t *out) {
  std::memset(out, 0, kEntrySize);
  for (int32_t i = 0; i < kMaxMirrors; ++i) {
    put64(out + 24 * i, e.mirror[i].ctime);
    put64(out + 24 * i + 8, e.mirror[i].mtime);
    put32(out + 24 * i + 16, (uint32_t)e.mirror[i].size);
  }
  put64(out + 120, e.ctime);
  put64(out + 128, e.mtime);
  put64(out + 136, e.atime);
  put32(out + 144, (uint32_t)e.stored_size);
  out[148] = e.pending;
  std::memcpy(out + 152, e.md5, kDigestSize);
  std::memcpy(out + 168, e.name, kNameSize);
}

// The file part, bytes 120 to 183 of a current image.
void decode_file_part(const uint8_t *in, nv_entry *e) {
  e->ctime = get64(in);
  e->mtime = get64(in + 8);
  e->atime = get64(in + 16);
  e->size = e->stored_size = (int32_t)get32(in + 24);
  e->pending = in[28];
  std::memcpy(e->md5, in + 32, kDigestSize);
  std::memcpy(e->name, in + 48, kNameSize);
}

void decode_entry(const uint8_t *in, nv_entry *e) {
  for (int32_t i = 0; i < kMaxMirrors; ++i) {
    e->mirror[i].ctime = get64(in + 24 * i);
    e->mirror[i].mtime = get64(in + 24 * i + 8);
    e->mirror[i].size = (int32_t)get32(in + 24 * i + 16);
  }
  decode_file_part(in + 120, e);
}

// Five status records of the earlier layout, then the file part.
void decode_old_entry(const uint8_t *in, nv_entry *e) {
  for (int32_t i = 0; i < kMaxMirrors; ++i) {
    const uint8_t *st = in + kOldStatusSize * i;
    e->mirror[i].ctime = get64(st + offsetof(kzm_stat, st_ctime));
    e->mirror[i].mtime = get64(st + offsetof(kzm_stat, st_mtime));
    e->mirror[i].size = (int32_t)get32(st + offsetof(kzm_stat, st_size));
  }
  decode_file_part(in + kOldStatusSize * kMaxMirrors, e);
}

// Check words: nothing reads them; a linear congruential run from the
// geometry.
void check_words(const nv_store *s, uint32_t multiplier, uint32_t increment, uint8_t *out) {
  uint32_t x = (uint32_t)s->sz_block * (uint32_t)s->nr_mirror * (uint32_t)s->nr_block;
  for (uint32_t i = 0; i < kCheckWords; ++i) {
    x = x * multiplier + increment;
    put32(out + 4 * i, x);
  }
}

// Enciphers everything written with one keystream and digests the plain
// bytes; buffered so a superblock takes few (synchronous) writes.
struct sb_writer {
  int32_t fd;
  int32_t result;
  arc4_state rc4;
  mdigest_ctx *md5;
  uint32_t used;
  uint8_t buffer[kWriteChunk];
};

void sb_emit(sb_writer *w) {
  if (w->used && w->result >= 0) w->result = write_all(w->fd, w->buffer, w->used);
  w->used = 0;
}

void sb_put(sb_writer *w, const uint8_t *data, uint32_t size, bool digest) {
  if (digest) mdigest_update(w->md5, data, size);
  while (size > 0) {
    uint32_t n = kWriteChunk - w->used < size ? kWriteChunk - w->used : size;
    arc4_crypt(&w->rc4, w->buffer + w->used, data, (int32_t)n);
    w->used += n;
    data += n;
    size -= n;
    if (w->used == kWriteChunk) sb_emit(w);
  }
}

int32_t write_superblock(nv_store *s, const char *name) {
  bool main_file = std::strcmp(name, kInfo) == 0;
  char path[VFS_PATH_SIZE];
  int32_t r = format_path(s, path, name);
  if (r < 0) return r;
  int32_t fd = kzm_fs_open(path, main_file && s->old_layout ? 0x32 : 0x12, 0644);
  if (fd < 0) return fd;
  sb_writer w;
  alignas(16) uint8_t md5_space[MDIGEST_LOCAL_SIZE];
  w.fd = fd;
  w.result = 0;
  w.used = 0;
  w.md5 = mdigest_create_local(MDIGEST_MD5, md5_space, sizeof md5_space);
  arc4_init(&w.rc4, s->key, kKeySize);
  uint8_t chunk[kEntrySize];
  put32(chunk, kMagic);
  put32(chunk + 4, (uint32_t)s->sz_block);
  put32(chunk + 8, (uint32_t)s->nr_mirror);
  put32(chunk + 12, (uint32_t)s->nr_block);
  check_words(s, 1103515245u, 12345u, chunk + 16);
  sb_put(&w, chunk, kHeaderSize, true);
  for (int32_t i = 0; i < s->nr_block; ++i) {
    encode_entry(s->entries[i], chunk);
    sb_put(&w, chunk, kEntrySize, true);
  }
  check_words(s, 69069u, 1u, chunk);
  put32(chunk + 24, kTrailerMagic);
  sb_put(&w, chunk, kTrailerSize, true);
  uint8_t digest[kDigestSize];
  mdigest_finish(w.md5, digest, sizeof digest);
  sb_put(&w, digest, kDigestSize, false);
  sb_emit(&w);
  std::memset(&w.rc4, 0, sizeof w.rc4);
  r = finish_written(fd, w.result);
  if (r < 0) return kIo;
  s->rebuild = 0;
  if (main_file) s->old_layout = 0;
  return 0;
}

struct sb_reader {
  int32_t fd;
  arc4_state rc4;
  mdigest_ctx *md5;
};

int32_t sb_get(sb_reader *rd, uint8_t *out, uint32_t size, bool digest) {
  int32_t r = read_all(rd->fd, out, size);
  if (r < 0) return r;
  arc4_crypt(&rd->rc4, out, out, (int32_t)size);
  if (digest) mdigest_update(rd->md5, out, size);
  return 0;
}

int32_t read_header(nv_store *s, sb_reader *rd, bool *old) {
  uint8_t h[kHeaderSize];
  if (sb_get(rd, h, kHeaderSize, true) < 0) return kIo;
  uint32_t magic = get32(h);
  if (magic != kMagic && magic != kOldMagic) return kIo;
  *old = magic == kOldMagic;
  if (get32(h + 4) != (uint32_t)s->sz_block || get32(h + 8) != (uint32_t)s->nr_mirror ||
      get32(h + 12) != (uint32_t)s->nr_block)
    return kIo;
  return 0;
}

int32_t read_entries(nv_store *s, sb_reader *rd, bool old) {
  uint8_t image[kOldEntrySize];
  uint32_t size = old ? kOldEntrySize : kEntrySize;
  for (int32_t i = 0; i < s->nr_block; ++i) {
    if (sb_get(rd, image, size, true) < 0) return kIo;
    if (old)
      decode_old_entry(image, &s->entries[i]);
    else
      decode_entry(image, &s->entries[i]);
  }
  return 0;
}

int32_t read_trailer(sb_reader *rd, bool old) {
  uint8_t t[kTrailerSize];
  if (sb_get(rd, t, kTrailerSize, true) < 0) return kIo;
  if (get32(t + 24) != (old ? kOldTrailerMagic : kTrailerMagic)) return kIo;
  uint8_t expected[kDigestSize], stored[kDigestSize];
  mdigest_finish(rd->md5, expected, sizeof expected);
  if (sb_get(rd, stored, kDigestSize, false) < 0) return kIo;
  return std::memcmp(expected, stored, kDigestSize) == 0 ? 0 : kIo;
}

int32_t read_superblock(nv_store *s, const char *name) {
  char path[VFS_PATH_SIZE];
  if (format_path(s, path, name) < 0) return kIo;
  sb_reader rd;
  rd.fd = kzm_fs_open(path, 1, 0644);
  if (rd.fd < 0) return kIo;
  alignas(16) uint8_t md5_space[MDIGEST_LOCAL_SIZE];
  rd.md5 = mdigest_create_local(MDIGEST_MD5, md5_space, sizeof md5_space);
  arc4_init(&rd.rc4, s->key, kKeySize);
  bool old = false;
  int32_t r = read_header(s, &rd, &old);
  if (r >= 0) r = read_entries(s, &rd, old);
  if (r >= 0) r = read_trailer(&rd, old);
  std::memset(&rd.rc4, 0, sizeof rd.rc4);
  kzm_fs_close(rd.fd);
  if (r >= 0) s->old_layout = old;
  return r;
}

// ---- stored copies ----

bool status_matches(const kzm_stat &st, const mirror_status &m) {
  return st.st_ctime == m.ctime && st.st_mtime == m.mtime &&
         st.st_size == (uint64_t)(int64_t)m.size;
}

void digest_blocks(const nv_store *s, const nv_entry *e, uint8_t *out) {
  alignas(16) uint8_t md5_space[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *md5 = mdigest_create_local(MDIGEST_MD5, md5_space, sizeof md5_space);
  for (uint32_t k = 0; k < e->nr_held; ++k)
    mdigest_update(md5, e->blocks[k].data, (uint32_t)s->sz_block);
  mdigest_finish(md5, out, kDigestSize);
}

int32_t read_copy(nv_store *s, nv_entry *e, int32_t mirror) {
  char path[VFS_PATH_SIZE];
  if (copy_path(s, path, mirror, e->name) < 0) return kIo;
  int32_t fd = kzm_fs_open(path, 1, 0644);
  if (fd < 0) return kIo;
  kzm_stat st;
  std::memset(&st, 0, sizeof st);
  int32_t r = kzm_fs_fstat(fd, &st) && status_matches(st, e->mirror[mirror]) &&
                      st.st_size == (uint64_t)e->nr_held * (uint64_t)s->sz_block
                  ? 0
                  : kIo;
  for (uint32_t k = 0; k < e->nr_held && r >= 0; ++k)
    r = read_all(fd, e->blocks[k].data, (uint32_t)s->sz_block);
  kzm_fs_close(fd);
  if (r < 0) return kIo;
  uint8_t digest[kDigestSize];
  digest_blocks(s, e, digest);
  return std::memcmp(digest, e->md5, kDigestSize) == 0 ? 0 : kIo;
}

int32_t load_file(nv_store *s, nv_entry *e) {
  if (e->size < 0 || e->size > largest_file(s)) return kIo;
  if (take_blocks(s, e, blocks_for(s, e->size)) < 0) return kIo;
  for (int32_t i = 0; i < s->nr_mirror; ++i) e->state[i] = MIRROR_UNCHECKED;
  // The options allow no more than kMaxMirrors; the bound keeps state[] safe regardless.
  for (int32_t i = 0; i < s->nr_mirror && i < kMaxMirrors; ++i) {
    if (e->pending & (1u << i)) continue;
    if (read_copy(s, e, i) == 0) {
      e->state[i] = MIRROR_VALID;
      e->pending = 0;
      e->dirty = 0;
      for (uint32_t k = 0; k < e->nr_held; ++k) e->blocks[k].dirty = 0;
      return 0;
    }
    e->state[i] = MIRROR_BAD;
  }
  release_blocks(s, e, 0);
  return kIo;
}

void unlink_copies(const nv_store *s, const nv_entry *e) {
  char path[VFS_PATH_SIZE];
  for (int32_t i = 0; i < s->nr_mirror; ++i)
    if (copy_path(s, path, i, e->name) == 0) kzm_fs_unlink(path);
}

void delete_entry(nv_store *s, nv_entry *e) {
  unlink_copies(s, e);
  release_blocks(s, e, 0);
  clear_entry(e);
}

// Names come from the store: they must be one plain component, and one
// file each, before any path is built from them.
bool name_is_usable(const char *name) {
  if (!std::memchr(name, 0, kNameSize)) return false;
  if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) return false;
  for (const char *p = name; *p; ++p)
    if (*p == '/' || (uint8_t)*p < 0x20 || (uint8_t)*p >= 0x7F) return false;
  return true;
}

void drop_unusable_names(nv_store *s) {
  for (int32_t i = 0; i < s->nr_block; ++i) {
    nv_entry *e = &s->entries[i];
    if (!e->name[0]) continue;
    bool usable = name_is_usable(e->name);
    for (int32_t j = 0; usable && j < i; ++j)
      usable = std::strcmp(s->entries[j].name, e->name) != 0;
    if (!usable) {
      log_warning(kModule, "entry %d has an unusable name, dropped", i);
      clear_entry(e);
    }
  }
}

int32_t load_superblock(nv_store *s, const char *name) {
  clear_all_entries(s);
  if (read_superblock(s, name) < 0) {
    clear_all_entries(s);
    s->rebuild = 1;
    return kIo;
  }
  drop_unusable_names(s);
  for (int32_t i = 0; i < s->nr_block; ++i) {
    nv_entry *e = &s->entries[i];
    e->pending &= all_mirrors(s);
    if (!e->name[0] || load_file(s, e) == 0) continue;
    log_warning(kModule, "module '%s' is broken", e->name);
    delete_entry(s, e);
  }
  return 0;
}

// Writes the blocks [from, to) with one writev.
int32_t write_run(const nv_store *s, int32_t fd, const nv_entry *e, uint32_t from, uint32_t to) {
  kzm_iovec iov[kMaxRun];
  for (uint32_t k = from; k < to; ++k)
    iov[k - from] = kzm_iovec{e->blocks[k].data, (uint64_t)s->sz_block};
  int32_t r = kzm_fs_writev(fd, iov, (int32_t)(to - from));
  if (r < 0) return r;
  return (int64_t)r == (int64_t)(to - from) * s->sz_block ? 0 : kIo;
}

int32_t write_blocks(const nv_store *s, int32_t fd, const nv_entry *e, bool whole) {
  uint32_t k = 0;
  while (k < e->nr_held) {
    uint32_t end = k;
    bool write = whole || e->blocks[k].dirty;
    while (end < e->nr_held && end - k < (uint32_t)kMaxRun &&
           (whole || e->blocks[end].dirty) == write)
      ++end;
    if (write) {
      int32_t r = write_run(s, fd, e, k, end);
      if (r < 0) return r;
    } else {
      int64_t expected = (int64_t)end * s->sz_block;
      if (kzm_fs_lseek64(fd, (int64_t)(end - k) * s->sz_block, 1) != expected) return kIo;
    }
    k = end;
  }
  return 0;
}

int32_t read_status(const char *path, mirror_status *out) {
  int32_t fd = kzm_fs_open(path, 1, 0644);
  if (fd < 0) return fd;
  kzm_stat st;
  std::memset(&st, 0, sizeof st);
  int32_t filled = kzm_fs_fstat(fd, &st);
  kzm_fs_close(fd);
  if (!filled) return kIo;
  *out = mirror_status{st.st_ctime, st.st_mtime, (int32_t)st.st_size};
  return 0;
}

// 0 when the copy was written, 1 when there was nothing to write. A failed
// mirror keeps its recorded status: the next mount finds the copy changed.
int32_t write_mirror(nv_store *s, nv_entry *e, int32_t mirror) {
  e->atime = now();
  if (!e->dirty && e->state[mirror] != MIRROR_BAD) return 1;
  bool whole = e->state[mirror] != MIRROR_VALID;
  char path[VFS_PATH_SIZE];
  int32_t r = copy_path(s, path, mirror, e->name);
  int32_t fd = r < 0 ? r : kzm_fs_open(path, whole ? 0x32 : 0x02, 0644);
  mirror_status status;
  if (fd >= 0) r = finish_written(fd, write_blocks(s, fd, e, whole));
  if (fd >= 0 && r >= 0) r = read_status(path, &status);
  if (fd < 0 || r < 0) {
    e->state[mirror] = MIRROR_BAD;
    return kIo;
  }
  digest_blocks(s, e, e->md5);
  e->stored_size = e->size;
  e->mirror[mirror] = status;
  e->state[mirror] = MIRROR_VALID;
  return 0;
}

// ---- flushes ----

// A superblock write follows every mirror that wrote, the last one
// included when no earlier one did, so "info.bin" is never rewritten while
// "info.bin.new" lacks the state of the copies on the disk. "info.bin.new"
// is emptied only once "info.bin" is safely written.
struct flush_run {
  int32_t result;
  bool copy_unrecorded;
  bool recorded;
};

void after_mirror(nv_store *s, flush_run *run, int32_t mirror) {
  if (!run->copy_unrecorded || mirror == s->nr_mirror - 1) return;
  int32_t r = write_superblock(s, kInfoNew);
  if (r < 0) {
    run->result = r;
    return;
  }
  run->copy_unrecorded = false;
  run->recorded = true;
}

void finish_flush(nv_store *s, flush_run *run) {
  if (run->copy_unrecorded && !run->recorded) {
    int32_t r = write_superblock(s, kInfoNew);
    if (r < 0) {
      run->result = r;
      return;
    }
    run->recorded = true;
  }
  if (!run->recorded) return;
  int32_t r = write_superblock(s, kInfo);
  if (r >= 0) r = empty_file(s, kInfoNew);
  if (r < 0) run->result = r;
}

void note_mirror(flush_run *run, int32_t r) {
  if (r == 0) run->copy_unrecorded = true;
  if (r < 0) run->result = r;
}

// A flush that failed leaves the data dirty, so the next flush or the
// umount tries again.
void mark_clean(nv_entry *e) {
  e->dirty = 0;
  for (uint32_t k = 0; k < e->nr_held; ++k) e->blocks[k].dirty = 0;
}

int32_t flush_file(nv_store *s, nv_entry *e) {
  flush_run run = {0, false, false};
  e->pending = all_mirrors(s);
  for (int32_t i = 0; i < s->nr_mirror; ++i) {
    e->pending &= (uint8_t) ~(1u << i);
    note_mirror(&run, write_mirror(s, e, i));
    after_mirror(s, &run, i);
  }
  finish_flush(s, &run);
  if (run.result >= 0) mark_clean(e);
  return run.result < 0 ? kIo : 0;
}

int32_t flush_all(nv_store *s) {
  flush_run run = {0, false, false};
  for (int32_t j = 0; j < s->nr_block; ++j)
    if (s->entries[j].name[0]) s->entries[j].pending = all_mirrors(s);
  for (int32_t i = 0; i < s->nr_mirror; ++i) {
    for (int32_t j = 0; j < s->nr_block; ++j) {
      nv_entry *e = &s->entries[j];
      if (!e->name[0]) continue;
      e->pending &= (uint8_t) ~(1u << i);
      note_mirror(&run, write_mirror(s, e, i));
    }
    after_mirror(s, &run, i);
  }
  finish_flush(s, &run);
  if (run.result < 0) return kIo;
  for (int32_t j = 0; j < s->nr_block; ++j)
    if (s->entries[j].name[0]) mark_clean(&s->entries[j]);
  return 0;
}

// ---- mount ----

void backing_point(const char *mntpoint, char *out) {
  int64_t clock = (int64_t)kzm_time_clock_get(0);
  uint8_t digest[kDigestSize];
  mdigest_calc(MDIGEST_MD5, &clock, sizeof clock, digest, sizeof digest);
  size_t n = std::strlen(mntpoint);
  while (n > 0 && mntpoint[n - 1] == '/') --n;
  std::snprintf(out, VFS_PATH_SIZE, "%.*s/%08X%08X%08X%08X", (int)n, mntpoint, get32(digest),
                get32(digest + 4), get32(digest + 8), get32(digest + 12));
}

int32_t check_backing(const nv_store *s) {
  kzm_stat st;
  std::memset(&st, 0, sizeof st);
  if (!kzm_fs_lstat(s->backing, &st)) return kNoEnt;
  return st.st_type == KZM_ST_TYPE_DIR ? 0 : kNotDir;
}

bool is_directory(const char *path) {
  kzm_stat st;
  std::memset(&st, 0, sizeof st);
  return kzm_fs_lstat(path, &st) && st.st_type == KZM_ST_TYPE_DIR;
}

// A recreated mirror holds no copies: every file is written into it again
// at its next flush.
void check_mirror_folders(nv_store *s) {
  char path[VFS_PATH_SIZE];
  for (int32_t i = 0; i < s->nr_mirror; ++i) {
    char tail[4] = {(char)('0' + i), 0};
    if (format_path(s, path, tail) < 0 || is_directory(path)) continue;
    kzm_fs_remove(path);
    kzm_fs_mkdir(path, 0755);
    log_warning(kModule, "directory for mirror %u is not found, recreated", (unsigned)i);
    for (int32_t j = 0; j < s->nr_block; ++j) s->entries[j].state[i] = MIRROR_BAD;
  }
}

void initialise_store(nv_store *s) {
  clear_all_entries(s);
  empty_file(s, kInfo);
  empty_file(s, kInfoNew);
  char path[VFS_PATH_SIZE];
  for (int32_t i = 0; i < kMaxMirrors; ++i) {
    char tail[4] = {(char)('0' + i), 0};
    if (format_path(s, path, tail) < 0) continue;
    kzm_fs_remove(path);
    if (i < s->nr_mirror) kzm_fs_mkdir(path, 0755);
  }
  log_warning(kModule, "superblock is broken, NVRAM initialized");
}

void load_store(nv_store *s) {
  if (load_superblock(s, kInfoNew) == 0) {
    if (write_superblock(s, kInfo) == 0) empty_file(s, kInfoNew);
  } else if (load_superblock(s, kInfo) < 0) {
    initialise_store(s);
    return;
  }
  check_mirror_folders(s);
}

int32_t nv_init(void *) { return 0; }

void nv_finish(void *) {}

int32_t mount_store(nv_mount_work *m, const char *mntpoint, const char *fsroot,
                    const char *options) {
  nv_options o;
  int32_t r = parse_options(options, &o);
  if (r < 0) return r;
  nv_store *s = store_create(&o);
  std::memset(o.key, 0, kKeySize);
  if (!s) return kNoMem;
  backing_point(mntpoint, s->backing);
  r = kzm_fs_mount(s->backing, fsroot, s->fstype, nullptr);
  if (r < 0) {
    store_destroy(s);
    return r;
  }
  s->backing_desc = r;
  r = check_backing(s);
  if (r < 0) {
    kzm_fs_umount_by_desc((uint32_t)s->backing_desc);
    store_destroy(s);
    return r;
  }
  load_store(s);
  m->store = s;
  return 0;
}

int32_t nv_mount(void *mw, const char *mntpoint, const char *fsroot, const char *options) {
  nv_mount_work *m = mount_of(mw);
  m->mutex = kzm_mutex_create();
  if (m->mutex <= 0) {
    m->mutex = 0;
    return kNoMem;
  }
  int32_t r = mount_store(m, mntpoint, fsroot, options);
  if (r < 0) {
    kzm_mutex_destroy(m->mutex);
    m->mutex = 0;
  }
  return r;
}

void nv_umount(void *mw) {
  nv_mount_work *m = mount_of(mw);
  if (!m->store) return;
  flush_all(m->store);
  kzm_fs_umount_by_desc((uint32_t)m->store->backing_desc);
  kzm_mutex_destroy(m->mutex);
  store_destroy(m->store);
  m->store = nullptr;
  m->mutex = 0;
}

// ---- names ----

int32_t pseudo_value(const nv_store *s, const char *name, uint32_t *value) {
  if (!std::strcmp(name, "nrblock"))
    *value = (uint32_t)s->nr_block;
  else if (!std::strcmp(name, "nrmirror"))
    *value = (uint32_t)s->nr_mirror;
  else if (!std::strcmp(name, "szblock"))
    *value = (uint32_t)s->sz_block;
  else
    return 0;
  return 1;
}

bool is_pseudo(const nv_store *s, const char *name) {
  uint32_t value;
  return pseudo_value(s, name, &value) != 0;
}

const char *name_of(const char *path) { return path[0] == '/' ? path + 1 : path; }

int32_t nv_conv_path_inner(void *, const char *, const char *rest, char *out, uint32_t size) {
  size_t n = std::strlen(rest);
  if (n + 1 > size) return kNameTooLong;
  std::memcpy(out, rest, n + 1);
  return (int32_t)n;
}

int32_t outer_path(nv_store *s, const char *name, char *out, uint32_t size) {
  if (is_pseudo(s, name)) return kNxio;
  nv_entry *e = find_entry(s, name);
  if (!e) return kNxio;
  for (int32_t i = 0; i < s->nr_mirror; ++i) {
    if (e->state[i] != MIRROR_VALID) continue;
    char path[VFS_PATH_SIZE], host[VFS_PATH_SIZE];
    if (copy_path(s, path, i, e->name) < 0 || !kzm_fs_convert_path(host, path)) return kNxio;
    size_t n = std::strlen(host);
    if (n + 1 > size) return kNameTooLong;
    std::memcpy(out, host, n + 1);
    return (int32_t)n;
  }
  return kNxio;
}

int32_t nv_conv_path_outer(void *mw, const char *, const char *rest, char *out, uint32_t size) {
  nv_mount_work *m = mount_of(mw);
  return locked(m, [&] { return outer_path(m->store, name_of(rest), out, size); });
}

// ---- open ----

int32_t open_data(nv_store *s, nv_file *f, const char *name, uint32_t flags) {
  if (std::strchr(name, '/') || !name[0]) return kNoEnt;
  if (std::strlen(name) > kLongestOpenName) return kNameTooLong;
  if ((flags & KZM_O_ACCMODE) == KZM_O_RDONLY)
    flags &= ~(uint32_t)(KZM_O_CREAT | KZM_O_TRUNC | KZM_O_APPEND);
  nv_entry *e = find_entry(s, name);
  if (e && (flags & KZM_O_EXCL)) return kExist;
  if (!e) {
    if (!(flags & KZM_O_CREAT)) return kNoEnt;
    for (int32_t i = 0; !e && i < s->nr_block; ++i)
      if (!s->entries[i].name[0]) e = &s->entries[i];
    if (!e) return kNoSpc;
    clear_entry(e);
    e->ctime = e->mtime = e->atime = now();
    std::strcpy(e->name, name);
    e->dirty = 1;
  }
  if (flags & KZM_O_TRUNC) {
    int32_t r = resize(s, e, 0);
    if (r < 0) return r;
  }
  f->kind = KIND_DATA;
  f->writable = (flags & KZM_O_WRONLY) != 0;
  f->slot = (int32_t)(e - s->entries);
  f->generation = e->generation;
  f->position = flags & KZM_O_APPEND ? e->size : 0;
  return 0;
}

int32_t nv_open(void *fw, const char *path, uint32_t flags, uint32_t) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  const char *name = name_of(path);
  return locked(m, [&] {
    if (pseudo_value(m->store, name, &f->value)) {
      f->kind = KIND_PSEUDO;
      return 0;
    }
    return open_data(m->store, f, name, flags);
  });
}

// The file behind a handle, or null when it was deleted since it was
// opened (its slot may hold another file by now).
nv_entry *entry_of(nv_store *s, const nv_file *f) {
  nv_entry *e = &s->entries[f->slot];
  return e->generation == f->generation && e->name[0] ? e : nullptr;
}

// ---- file operations ----

int32_t nv_close(void *fw) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  int32_t r = 0;
  if (f->kind == KIND_DATA) {
    r = locked(m, [&] {
      nv_entry *e = entry_of(m->store, f);
      return e ? flush_file(m->store, e) : 0;
    });
  }
  f->kind = 0;
  return r;
}

int64_t data_lseek(nv_store *s, nv_file *f, int64_t offset, int32_t whence) {
  nv_entry *e = entry_of(s, f);
  if (!e) return kNoEnt;
  int64_t base = whence == 1 ? f->position : whence == 2 ? e->size : 0;
  if (whence < 0 || whence > 2 || offset < INT32_MIN || offset > INT32_MAX) return kInval;
  int64_t to = base + offset;
  if (to < 0 || to > INT32_MAX) return kInval;
  f->position = (int32_t)to;
  return to;
}

int64_t nv_lseek(void *fw, int64_t offset, int32_t whence) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  if (f->kind != KIND_DATA) return 0;
  return locked(m, [&] { return data_lseek(m->store, f, offset, whence); });
}

// Every piece is (de)ciphered with the block keystream from its offset.
void cipher_span(nv_store *s, nv_entry *e, int64_t at, uint8_t *plain, uint32_t n, bool store) {
  while (n > 0) {
    uint32_t k = (uint32_t)(at / s->sz_block), off = (uint32_t)(at % s->sz_block);
    uint32_t piece = (uint32_t)s->sz_block - off < n ? (uint32_t)s->sz_block - off : n;
    uint8_t *data = e->blocks[k].data + off;
    const uint8_t *stream = s->keystream + off;
    for (uint32_t i = 0; i < piece; ++i) {
      if (store)
        data[i] = plain[i] ^ stream[i];
      else
        plain[i] = data[i] ^ stream[i];
    }
    if (store) e->blocks[k].dirty = 1;
    at += piece;
    plain += piece;
    n -= piece;
  }
}

int32_t data_read(nv_store *s, nv_file *f, void *buf, uint32_t size) {
  nv_entry *e = entry_of(s, f);
  if (!e) return kNoEnt;
  if (f->position >= e->size) return 0;
  uint32_t n = (uint32_t)(e->size - f->position) < size ? (uint32_t)(e->size - f->position) : size;
  cipher_span(s, e, f->position, static_cast<uint8_t *>(buf), n, false);
  f->position += (int32_t)n;
  e->atime = now();
  return (int32_t)n;
}

int32_t data_write(nv_store *s, nv_file *f, const void *buf, uint32_t size) {
  nv_entry *e = entry_of(s, f);
  if (!e) return kNoEnt;
  if (!f->writable) return kBadF;
  int64_t limit = largest_file(s);
  if (f->position >= limit) return kInval;
  uint32_t n = (int64_t)size > limit - f->position ? (uint32_t)(limit - f->position) : size;
  int64_t end = (int64_t)f->position + n;
  if (end > e->size && resize(s, e, end) < 0) return kPerm;
  cipher_span(s, e, f->position, static_cast<uint8_t *>(const_cast<void *>(buf)), n, true);
  e->mtime = e->atime = now();
  e->dirty = 1;
  f->position += (int32_t)n;
  return (int32_t)n;
}

int32_t pseudo_read(const nv_file *f, void *buf, uint32_t size) {
  uint8_t be[4] = {(uint8_t)(f->value >> 24), (uint8_t)(f->value >> 16), (uint8_t)(f->value >> 8),
                   (uint8_t)f->value};
  uint32_t n = size < 4 ? size : 4;
  std::memcpy(buf, be, n);
  return (int32_t)n;
}

int32_t nv_read(void *fw, void *buf, uint32_t size) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  if (f->kind == KIND_PSEUDO) return pseudo_read(f, buf, size);
  return locked(m, [&] { return data_read(m->store, f, buf, size); });
}

int32_t nv_write(void *fw, const void *buf, uint32_t size) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  if (f->kind == KIND_PSEUDO) return kPerm;
  return locked(m, [&] { return data_write(m->store, f, buf, size); });
}

// Buffer by buffer, stopping after the first short one.
template <typename Op>
int32_t each_buffer(const kzm_iovec *iov, int32_t count, Op op) {
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t want = (uint32_t)iov[i].len;
    int32_t r = op(iov[i].base, want);
    if (r < 0) return total > 0 ? (int32_t)total : r;
    total += r;
    if ((uint32_t)r < want || total >= INT32_MAX) break;
  }
  return (int32_t)(total > INT32_MAX ? INT32_MAX : total);
}

int32_t nv_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  return each_buffer(iov, count, [&](void *base, uint32_t n) { return nv_read(fw, base, n); });
}

int32_t nv_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  return each_buffer(iov, count, [&](void *base, uint32_t n) { return nv_write(fw, base, n); });
}

int32_t nv_fflush(void *fw) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  if (f->kind != KIND_DATA) return 0;
  return locked(m, [&] {
    nv_entry *e = entry_of(m->store, f);
    return e ? flush_file(m->store, e) : kNoEnt;
  });
}

void pseudo_status(kzm_stat *st) {
  std::memset(st, 0, sizeof *st);
  st->st_type = ST_TYPE_NVRAM;
  st->st_mode = 0444;
  st->st_nlink = 1;
}

void data_status(const nv_entry *e, kzm_stat *st) {
  std::memset(st, 0, sizeof *st);
  st->st_ctime = e->ctime;
  st->st_mtime = e->mtime;
  st->st_atime = e->atime;
  st->st_size = (uint64_t)e->size;
  st->st_type = ST_TYPE_NVRAM;
  st->st_mode = 0666;
  st->st_nlink = 1;
}

int32_t nv_fstat(void *fw, kzm_stat *st) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  if (f->kind == KIND_PSEUDO) {
    pseudo_status(st);
    return 1;
  }
  return locked(m, [&] {
    nv_entry *e = entry_of(m->store, f);
    if (!e) return 0;
    data_status(e, st);
    return 1;
  });
}

int64_t nv_ftrunc(void *, int64_t) { return kNoSys; }

int32_t nv_lstat(void *mw, const char *path, kzm_stat *st) {
  nv_mount_work *m = mount_of(mw);
  const char *name = name_of(path);
  return locked(m, [&] {
    if (is_pseudo(m->store, name)) {
      pseudo_status(st);
      return 1;
    }
    nv_entry *e = name[0] ? find_entry(m->store, name) : nullptr;
    if (!e) return 0;
    data_status(e, st);
    return 1;
  });
}

int64_t nv_ltrunc(void *, const char *, int64_t) { return kNoSys; }

int32_t nv_unlink(void *mw, const char *path) {
  nv_mount_work *m = mount_of(mw);
  const char *name = name_of(path);
  return locked(m, [&] {
    if (is_pseudo(m->store, name)) return kPerm;
    nv_entry *e = name[0] ? find_entry(m->store, name) : nullptr;
    if (!e) return kNoEnt;
    delete_entry(m->store, e);
    return 0;
  });
}

int32_t nv_move(void *, const char *, const char *, uint8_t) { return kNoSys; }
int32_t nv_hardlink(void *, const char *, const char *) { return kNoSys; }
int32_t nv_mkdir(void *, const char *, uint32_t) { return kNoSys; }
int32_t nv_rmdir(void *, const char *) { return kNoSys; }

int32_t nv_opendir(void *fw, const char *path) {
  if (std::strcmp(path, "/") != 0) return kPerm;
  nv_file *f = file_of(fw);
  f->kind = KIND_DIR;
  f->slot = 0;
  return 0;
}

const char *nv_readdir(void *fw) {
  nv_mount_work *m = mount_of_file(fw);
  nv_file *f = file_of(fw);
  return locked(m, [&]() -> const char * {
    nv_store *s = m->store;
    while (f->slot < s->nr_block) {
      const nv_entry *e = &s->entries[f->slot++];
      if (!e->name[0]) continue;
      std::memcpy(f->name, e->name, kNameSize);
      return f->name;
    }
    return nullptr;
  });
}

int32_t nv_closedir(void *) { return 0; }

int32_t nv_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kNvramOps = {
    nv_init,    nv_finish,   nv_mount,    nv_umount, nv_conv_path_inner, nv_conv_path_outer,
    nv_open,    nv_close,    nv_lseek,    nv_read,   nv_readv,           nv_write,
    nv_writev,  nv_fflush,   nv_fstat,    nv_ftrunc, nv_lstat,           nv_ltrunc,
    nv_unlink,  nv_move,     nv_hardlink, nv_mkdir,  nv_rmdir,           nv_opendir,
    nv_readdir, nv_closedir, nv_fctrl};

const kzm_filesys kNvram = {"nvram",
                            KZM_FILESYS_MAGIC,
                            &kNvramOps,
                            0,
                            (int32_t)sizeof(nv_mount_work),
                            (int32_t)sizeof(nv_file),
                            0x00F3,
                            0};

}  // namespace

extern "C" {

const kzm_filesys *kzm_fs_old_nvramfs_driver(void) { return &kNvram; }

}  // extern "C"
