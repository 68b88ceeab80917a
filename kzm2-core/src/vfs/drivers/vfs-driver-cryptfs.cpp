// Encrypted file system "cryptfs": shows the tree below a path of the file
// system with every file's contents enciphered in the store. Each 32-byte
// cell has its own RC4 key, derived from the cell's position, so any byte
// range can be read or rewritten alone and a stored file is exactly as long
// as its plain contents. Names, folders, sizes and times pass through.
//
// The four constants of the key derivation are a setting of the mount
// ("key=" and 64 hex digits); without it the built-in ones apply, which
// every existing store was written with.
#include <cstring>

#include "kzm-cipher.h"
#include "kzm-param.h"
#include "kzm-thread.h"
#include "crypto/arcfour.h"
#include "vfs/vfs.h"

namespace {

const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);
const int32_t kNxio = VFS_ERR(SC_NXIO);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kFBig = VFS_ERR(SC_FBIG);
const int32_t kNoSys = VFS_ERR(SC_NOSYS);

constexpr int64_t kBlockSize = 512;
constexpr uint32_t kCellSize = 32;
constexpr int64_t kNoBlock = -1;
constexpr uint32_t kKeyDigits = 64;
// A cell's keystream depends on its position alone, so the mount keeps the
// keystream of the first bytes of every file: a settings file is enciphered
// without an RC4 key set-up per 32 bytes.
constexpr uint32_t kKeptKeystream = 8192;

struct cell_constants {
  uint64_t mask1, addend1, mask2, addend2;
};

const cell_constants kDefaultConstants = {0x1017c929488b6229ull, 0x02df8905596e9c6full,
                                          0x020ca22b9984b91dull, 0xc9648807d6af5b22ull};

struct crypt_mount {
  int32_t root_length;
  char root[VFS_PATH_SIZE];
  cell_constants constants;
  uint8_t keystream[kKeptKeystream];
};

struct crypt_file {
  uint8_t block[kBlockSize];
  int64_t block_offset;
  int32_t block_length;
  int32_t store;
  int64_t size;
  int64_t position;
  int32_t lock;
  uint32_t flags;
  cell_constants constants;
  const uint8_t *keystream;  // the mount's, which outlives its open files
};

struct crypt_dir {
  int32_t store;
};

crypt_mount *mount_of(void *mw) { return static_cast<crypt_mount *>(mw); }
crypt_file *file_of(void *fw) { return static_cast<crypt_file *>(fw); }
crypt_dir *dir_of(void *fw) { return static_cast<crypt_dir *>(fw); }

// The file system keeps the mount work area pointer just before a file's.
const crypt_mount *mount_of_file(void *fw) {
  return static_cast<const crypt_mount *>(static_cast<void **>(fw)[-1]);
}

// ---- cell keys ----

void put_be32(uint8_t *to, uint64_t value) {
  to[0] = (uint8_t)(value >> 24);
  to[1] = (uint8_t)(value >> 16);
  to[2] = (uint8_t)(value >> 8);
  to[3] = (uint8_t)value;
}

void cell_key(const cell_constants &c, uint64_t n, uint8_t key[16]) {
  uint64_t u = ((n + 1) ^ c.mask1) + c.addend1;
  uint64_t v = (~n ^ c.mask2) + c.addend2;
  put_be32(key, u >> 32);
  put_be32(key + 4, v >> 32);
  put_be32(key + 8, u);
  put_be32(key + 12, v);
}

uint64_t cell_index(uint64_t offset) { return (offset >> 5) + ((offset >> 9) << 4); }

// XORs the keystream of the file bytes [offset, offset + length) over from
// into to; a null from stands for zeros.
void compute_keystream(const cell_constants &c, uint64_t offset, uint8_t *to, const uint8_t *from,
                       uint32_t length) {
  static const uint8_t kZeros[kCellSize] = {};
  while (length > 0) {
    uint32_t at = (uint32_t)(offset % kCellSize);
    uint32_t n = kCellSize - at < length ? kCellSize - at : length;
    uint8_t key[16];
    cell_key(c, cell_index(offset), key);
    arc4_state state;
    arc4_init(&state, key, sizeof key);
    arc4_skip(&state, at);
    arc4_crypt(&state, to, from ? from : kZeros, (int32_t)n);
    offset += n;
    to += n;
    if (from) from += n;
    length -= n;
  }
}

void apply_keystream(const crypt_file *f, uint64_t offset, uint8_t *to, const uint8_t *from,
                     uint32_t length) {
  uint32_t kept = offset < kKeptKeystream ? (uint32_t)(kKeptKeystream - offset) : 0;
  if (kept > length) kept = length;
  for (uint32_t i = 0; i < kept; ++i) to[i] = (from ? from[i] : 0) ^ f->keystream[offset + i];
  if (kept < length)
    compute_keystream(f->constants, offset + kept, to + kept, from ? from + kept : nullptr,
                      length - kept);
}

// ---- the key setting ----

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint8_t set_key(void *target, uint32_t, const char *value, const param_key *) {
  if (std::strlen(value) != kKeyDigits) return 0;
  uint64_t words[4] = {};
  for (uint32_t i = 0; i < kKeyDigits; ++i) {
    int v = hex_value(value[i]);
    if (v < 0) return 0;
    words[i / 16] = words[i / 16] << 4 | (uint64_t)v;
  }
  *static_cast<cell_constants *>(target) = cell_constants{words[0], words[1], words[2], words[3]};
  return 1;
}

const param_key kMountOptions[] = {
    {"key", reinterpret_cast<param_handler>(set_key), PARAM_TYPE_TEXT, 0},
    {nullptr, nullptr, 0, 0},
};

const param_settings kMountOptionSettings = {nullptr, 128, ",", nullptr};

// ---- blocks of the store ----

int32_t seek_store(const crypt_file *f, int64_t offset) {
  int64_t r = kzm_fs_lseek64(f->store, offset, 0);
  if (r == offset) return 0;
  return r < 0 ? (int32_t)r : kIo;
}

void drop_block(crypt_file *f) {
  f->block_offset = kNoBlock;
  f->block_length = 0;
}

// Makes the block at offset the cached one with at least need bytes.
int32_t load_block(crypt_file *f, int64_t offset, uint32_t need) {
  if (f->block_offset == offset && (uint32_t)f->block_length >= need) return 0;
  drop_block(f);
  int32_t r = seek_store(f, offset);
  if (r < 0) return r;
  r = kzm_fs_read(f->store, f->block, (uint32_t)kBlockSize);
  if (r < 0) return r;
  if ((uint32_t)r < need) return kIo;
  f->block_offset = offset;
  f->block_length = r;
  return 0;
}

// The block at offset as the cached one, for a span that rewrites it whole:
// nothing of the stored block survives, so it is not read.
void fresh_block(crypt_file *f, int64_t offset) {
  f->block_offset = offset;
  f->block_length = 0;
}

// A block that did not reach the store is not kept as if it had.
int32_t write_back(crypt_file *f) {
  int32_t r = seek_store(f, f->block_offset);
  if (r >= 0) r = kzm_fs_write(f->store, f->block, (uint32_t)f->block_length);
  if (r >= 0 && r != f->block_length) r = kIo;
  if (r < 0) drop_block(f);
  return r < 0 ? r : 0;
}

// ---- reading and writing ----

int32_t read_span(crypt_file *f, int64_t offset, uint8_t *to, uint32_t length) {
  while (length > 0) {
    int64_t block = offset & ~(kBlockSize - 1);
    uint32_t at = (uint32_t)(offset - block);
    uint32_t n = (uint32_t)kBlockSize - at < length ? (uint32_t)kBlockSize - at : length;
    int32_t r = load_block(f, block, at + n);
    if (r < 0) return r;
    apply_keystream(f, (uint64_t)offset, to, f->block + at, n);
    offset += n;
    to += n;
    length -= n;
  }
  return 0;
}

// Enciphers into the cached blocks; a block is written back as soon as the
// span leaves it, the last one by the caller (dirty tells).
int32_t write_span(crypt_file *f, int64_t offset, const uint8_t *from, int64_t length,
                   bool *dirty) {
  while (length > 0) {
    int64_t block = offset & ~(kBlockSize - 1);
    uint32_t at = (uint32_t)(offset - block);
    uint32_t n = kBlockSize - at < length ? (uint32_t)kBlockSize - at : (uint32_t)length;
    int32_t r = 0;
    if (n == kBlockSize) fresh_block(f, block);
    else r = load_block(f, block, at);
    if (r < 0) return r;
    apply_keystream(f, (uint64_t)offset, f->block + at, from, n);
    if ((uint32_t)f->block_length < at + n) f->block_length = (int32_t)(at + n);
    *dirty = true;
    if (at + n == kBlockSize) {
      r = write_back(f);
      if (r < 0) return r;
      *dirty = false;
    }
    offset += n;
    if (from) from += n;
    length -= n;
  }
  return 0;
}

uint32_t piece_length(const kzm_iovec &v, int64_t total) {
  uint32_t n = (uint32_t)v.len;
  return (int64_t)n > INT32_MAX - total ? (uint32_t)(INT32_MAX - total) : n;
}

int32_t read_locked(crypt_file *f, const kzm_iovec *iov, int32_t count) {
  int64_t p = f->position, total = 0;
  for (int32_t i = 0; i < count && p < f->size; ++i) {
    uint32_t n = piece_length(iov[i], total);
    if (n > f->size - p) n = (uint32_t)(f->size - p);
    int32_t r = read_span(f, p, static_cast<uint8_t *>(iov[i].base), n);
    if (r < 0) return r;
    p += n;
    total += n;
  }
  f->position = p;
  return (int32_t)total;
}

int32_t write_locked(crypt_file *f, const kzm_iovec *iov, int32_t count) {
  int64_t start = f->flags & KZM_O_APPEND ? f->size : f->position;
  int64_t p = start, total = 0;
  bool dirty = false;
  int32_t r = start > f->size ? write_span(f, f->size, nullptr, start - f->size, &dirty) : 0;
  for (int32_t i = 0; i < count && r >= 0; ++i) {
    uint32_t n = piece_length(iov[i], total);
    if (n > INT64_MAX - p) r = kFBig;
    if (r >= 0) r = write_span(f, p, static_cast<const uint8_t *>(iov[i].base), n, &dirty);
    p += r < 0 ? 0 : n;
    total += n;
  }
  if (r >= 0 && dirty) r = write_back(f);
  if (r < 0) {
    drop_block(f);
    return r;
  }
  f->position = p;
  if (f->size < p) f->size = p;
  return (int32_t)total;
}

template <typename Op>
auto locked(crypt_file *f, Op op) {
  kzm_mutex_lock(f->lock);
  auto r = op();
  kzm_mutex_unlock(f->lock);
  return r;
}

// ---- operations ----

int32_t c_init(void *) { return 0; }

void c_finish(void *) {}

int32_t c_mount(void *mw, const char *, const char *fsroot, const char *options) {
  crypt_mount *m = mount_of(mw);
  int32_t r = kzm_fs_normalize_path(fsroot, m->root, sizeof m->root, 0);
  if (r <= 0) return kInval;
  m->root_length = r == 1 ? 0 : r;
  m->root[m->root_length] = 0;
  m->constants = kDefaultConstants;
  const char *texts[] = {options};
  if (options && parse_param(kMountOptions, &kMountOptionSettings, &m->constants, 1, texts) < 0)
    return kInval;
  compute_keystream(m->constants, 0, m->keystream, nullptr, kKeptKeystream);
  return 0;
}

void c_umount(void *) {}

int32_t c_conv_path_inner(void *mw, const char *, const char *rest, char *out, uint32_t size) {
  const crypt_mount *m = mount_of(mw);
  size_t n = std::strlen(rest);
  if ((size_t)m->root_length + n + 1 > size) return kNameTooLong;
  std::memcpy(out, m->root, (size_t)m->root_length);
  std::memcpy(out + m->root_length, rest, n + 1);
  return (int32_t)(m->root_length + n);
}

int32_t c_conv_path_outer(void *mw, const char *fsroot, const char *rest, char *out,
                          uint32_t size) {
  int32_t r = c_conv_path_inner(mw, fsroot, rest, out, size);
  kzm_stat st;
  if (r >= 0 && !kzm_fs_lstat(out, &st)) return kNxio;
  return r;
}

// The store is always readable too: every write first loads its block.
int32_t c_open(void *fw, const char *path, uint32_t flags, uint32_t mode) {
  crypt_file *f = file_of(fw);
  f->lock = kzm_mutex_create();
  if (f->lock <= 0) {
    f->lock = 0;
    return kNoMem;
  }
  int32_t store = kzm_fs_open(path, (flags & ~(uint32_t)KZM_O_APPEND) | KZM_O_RDONLY, mode);
  int64_t size = store < 0 ? store : kzm_fs_lseek64(store, 0, 2);
  if (size < 0) {
    if (store >= 0) kzm_fs_close(store);
    kzm_mutex_destroy(f->lock);
    f->lock = 0;
    return (int32_t)size;
  }
  f->store = store;
  f->size = size;
  f->position = 0;
  f->flags = flags;
  f->constants = mount_of_file(fw)->constants;
  f->keystream = mount_of_file(fw)->keystream;
  drop_block(f);
  return store;
}

int32_t c_close(void *fw) {
  crypt_file *f = file_of(fw);
  if (!f->lock) return kBadF;
  int32_t r = kzm_fs_close(f->store);
  kzm_mutex_destroy(f->lock);
  f->lock = 0;
  return r;
}

int64_t c_lseek(void *fw, int64_t offset, int32_t whence) {
  crypt_file *f = file_of(fw);
  return locked(f, [&]() -> int64_t {
    int64_t base = whence == 1 ? f->position : whence == 2 ? f->size : 0;
    int64_t to = 0;
    if (whence < 0 || whence > 2 || __builtin_add_overflow(base, offset, &to) || to < 0)
      return kInval;
    return f->position = to;
  });
}

int32_t c_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  crypt_file *f = file_of(fw);
  if (!(f->flags & KZM_O_RDONLY)) return kBadF;
  if (count <= 0) return 0;
  return locked(f, [&] { return read_locked(f, iov, count); });
}

int32_t c_read(void *fw, void *buf, uint32_t size) {
  kzm_iovec v{buf, size};
  return c_readv(fw, &v, 1);
}

int32_t c_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  crypt_file *f = file_of(fw);
  if (!(f->flags & KZM_O_WRONLY)) return kBadF;
  if (count <= 0) return 0;
  return locked(f, [&] { return write_locked(f, iov, count); });
}

int32_t c_write(void *fw, const void *buf, uint32_t size) {
  kzm_iovec v{const_cast<void *>(buf), size};
  return c_writev(fw, &v, 1);
}

int32_t c_fflush(void *fw) {
  crypt_file *f = file_of(fw);
  return locked(f, [&] { return kzm_fs_fflush(f->store); });
}

int32_t c_fstat(void *fw, kzm_stat *st) {
  crypt_file *f = file_of(fw);
  return locked(f, [&] { return kzm_fs_fstat(f->store, st); });
}

int64_t c_ftrunc(void *, int64_t) { return kNoSys; }

int32_t c_lstat(void *, const char *path, kzm_stat *st) { return kzm_fs_lstat(path, st); }

int64_t c_ltrunc(void *, const char *, int64_t) { return kNoSys; }

int32_t c_unlink(void *, const char *path) { return kzm_fs_unlink(path); }

int32_t c_move(void *, const char *old_path, const char *new_path, uint8_t) {
  return kzm_fs_move(old_path, new_path, 1);
}

int32_t c_hardlink(void *, const char *, const char *) { return kNoSys; }

int32_t c_mkdir(void *, const char *path, uint32_t mode) { return kzm_fs_mkdir(path, mode); }

int32_t c_rmdir(void *, const char *path) { return kzm_fs_rmdir(path); }

int32_t c_opendir(void *fw, const char *path) {
  int32_t r = kzm_fs_opendir(path);
  if (r >= 0) dir_of(fw)->store = r;
  return r;
}

const char *c_readdir(void *fw) { return kzm_fs_readdir(dir_of(fw)->store); }

int32_t c_closedir(void *fw) { return kzm_fs_closedir(dir_of(fw)->store); }

int32_t c_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kCryptOps = {
    c_init,    c_finish,  c_mount,    c_umount,   c_conv_path_inner, c_conv_path_outer,
    c_open,    c_close,   c_lseek,    c_read,     c_readv,           c_write,
    c_writev,  c_fflush,  c_fstat,    c_ftrunc,   c_lstat,           c_ltrunc,
    c_unlink,  c_move,    c_hardlink, c_mkdir,    c_rmdir,           c_opendir,
    c_readdir, c_closedir, c_fctrl};

const kzm_filesys kCryptfs = {"cryptfs",
                              KZM_FILESYS_MAGIC,
                              &kCryptOps,
                              0,
                              (int32_t)sizeof(crypt_mount),
                              (int32_t)sizeof(crypt_file),
                              0x00F3,
                              0};

}  // namespace

extern "C" {

const kzm_filesys *kzm_fs_cryptfs_driver(void) { return &kCryptfs; }

}  // extern "C"
