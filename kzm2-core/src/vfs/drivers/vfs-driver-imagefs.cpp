// Image file system "imagefs": mounts one read-only package file (header,
// file tree as a property document, data area) and up to eight further
// "super" images beside it that hold the bytes of some of its files. The
// images are read through the file interface, so they may lie on any mount.
//
// Everything inside a package is outside input: super names must be plain
// file names of the package's own folder, listed names must be plain names,
// and every file entry must lie inside its image before it is opened, so a
// read never leaves the image.
#include <cstring>

#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "kzm-property.h"
#include "sysdep/sysdep.h"
#include "vfs/vfs.h"

namespace {

const char kModule[] = "imagefs";

const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kNxio = VFS_ERR(SC_NXIO);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kNotDir = VFS_ERR(SC_NOTDIR);
const int32_t kIsDir = VFS_ERR(SC_ISDIR);
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);
const int32_t kNoSys = VFS_ERR(SC_NOSYS);

constexpr uint32_t kMagic = 0x6cad8f89u;
constexpr uint16_t kFlagFingerprint = 0x0002;
constexpr uint16_t kFlagExtendedTree = 0x0004;
constexpr uint32_t kHeaderSize = 20;
constexpr uint32_t kMd5Size = 16;
constexpr uint32_t kNrSlots = 9;
constexpr uint8_t kNrSuperIndex = 8;
constexpr uint32_t kTreeFlags = PROP_FLAG_READ | PROP_FLAG_APPEND;
constexpr uint32_t kZeroPiece = 256;
constexpr uint32_t kCheckPiece = 4096;
constexpr uint32_t kNameSize = VFS_PATH_SIZE;
// Node type of a pair of s32 (the header names the first vector types only).
constexpr uint32_t kType2s32 = 20;
const char kRootPath[] = "/imgfs";
const char kSuperName[] = "_super_";

struct image_slot {
  int32_t fd; /* 0 while the slot is empty */
  uint16_t flags;
  int32_t timestamp;
  uint32_t tree_worksize;
  uint32_t data_offset;
  int64_t file_size;
  uint8_t fingerprint[kMd5Size];
};

struct imagefs_mount {
  image_slot slots[kNrSlots];
  void *tree_buffer;
  property tree;
  property_node root;
  sysdep_lock lock;
  uint8_t has_lock;
  char path[VFS_PATH_SIZE];
};

struct imagefs_entry {
  int32_t base_offset;
  int32_t size;
  int32_t timestamp;
  uint8_t super_index;
  uint8_t is_dir;
};

struct imagefs_file {
  image_slot *slot;
  imagefs_entry entry;
  int64_t position;
};

struct imagefs_dir {
  property_node next;
  char name[kNameSize];
};

constexpr int32_t kFileWorkSize =
    (int32_t)(sizeof(imagefs_file) > sizeof(imagefs_dir) ? sizeof(imagefs_file)
                                                         : sizeof(imagefs_dir));

struct filetree_istream {
  int32_t fd;
  uint32_t start;
  uint32_t end;
  uint32_t unread;
  mdigest_ctx *digest;
  uint8_t *buffer; /* checking variant only */
};

imagefs_mount *mount_of(void *mw) { return static_cast<imagefs_mount *>(mw); }

// The file system keeps the mount work area pointer just before a file's.
imagefs_mount *mount_of_file(void *fw) {
  return static_cast<imagefs_mount *>(static_cast<void **>(fw)[-1]);
}

uint32_t be32(const uint8_t *p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

uint16_t be16(const uint8_t *p) { return (uint16_t)(p[0] << 8 | p[1]); }

uint32_t header_size(const image_slot *slot) {
  return slot->flags & kFlagFingerprint ? kHeaderSize + kMd5Size : kHeaderSize;
}

// Reads until size bytes, the end of the file or an error.
int32_t read_full(int32_t fd, void *buffer, uint32_t size) {
  uint32_t done = 0;
  while (done < size) {
    int32_t n = kzm_fs_read(fd, static_cast<uint8_t *>(buffer) + done, size - done);
    if (n < 0) return n;
    if (n == 0) break;
    done += (uint32_t)n;
  }
  return (int32_t)done;
}

int32_t seek_to(int32_t fd, int64_t offset) {
  int64_t r = kzm_fs_lseek64(fd, offset, 0);
  if (r < 0) return (int32_t)r;
  return r == offset ? 0 : kIo;
}

void close_slot(image_slot *slot) {
  if (slot->fd > 0) kzm_fs_close(slot->fd);
  std::memset(slot, 0, sizeof *slot);
}

int32_t read_header(image_slot *slot) {
  uint8_t header[kHeaderSize];
  int32_t n = read_full(slot->fd, header, sizeof header);
  if (n < (int32_t)sizeof header) {
    log_warning(kModule, "bad image size(%x)", (uint32_t)n);
    return n < 0 ? n : kIo;
  }
  if (be32(header) != kMagic) {
    log_warning(kModule, "bad magic(%08x/%08x)", be32(header), kMagic);
    return kIo;
  }
  uint16_t flags = be16(header + 4), check = be16(header + 6);
  if ((flags ^ check) != 0xffff) {
    log_warning(kModule, "bad flag(%04x/%04x)", flags, check);
    return kIo;
  }
  slot->flags = flags;
  slot->timestamp = (int32_t)be32(header + 8);
  slot->tree_worksize = be32(header + 12);
  slot->data_offset = be32(header + 16);
  if (!(flags & kFlagFingerprint)) return 0;
  n = read_full(slot->fd, slot->fingerprint, kMd5Size);
  if (n < (int32_t)kMd5Size) {
    log_warning(kModule, "bad fingerprint size(%x)", (uint32_t)n);
    return n < 0 ? n : kIo;
  }
  return 0;
}

// A node takes 48 bytes of work and at least two bytes of the tree; the
// slack covers the document's own records. A header asking for more than
// this is broken, and is refused before anything is allocated for it.
constexpr uint64_t kTreeWorkPerByte = 64;
constexpr uint64_t kTreeWorkSlack = 0x10000;

// The file size bounds every entry of the image, and the tree region bounds
// the work its reading may ask for.
int32_t measure_image(image_slot *slot) {
  int64_t end = kzm_fs_lseek64(slot->fd, 0, 2);
  if (end < 0) return (int32_t)end;
  slot->file_size = end;
  if (slot->data_offset > (uint64_t)end) {
    log_warning(kModule, "broken header: data offset %08x beyond the image", slot->data_offset);
    return kIo;
  }
  if (slot->tree_worksize > slot->data_offset * kTreeWorkPerByte + kTreeWorkSlack) {
    log_warning(kModule, "broken header: tree work size %08x for a tree of %08x bytes",
                slot->tree_worksize, slot->data_offset);
    return kIo;
  }
  return seek_to(slot->fd, slot->data_offset);
}

int32_t open_image(image_slot *slot, const char *path) {
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd == 0) return kNoMem;
  if (fd < 0) return fd;
  slot->fd = fd;
  int32_t r = read_header(slot);
  if (r >= 0) r = measure_image(slot);
  if (r < 0) close_slot(slot);
  return r;
}

// ---- file-tree input stream ----

int32_t destroy_istream(void *object) {
  filetree_istream *s = static_cast<filetree_istream *>(object);
  if (s->digest) mdigest_destroy(s->digest);
  kzm_heap_free(s);
  return 0;
}

// The tree region of slot as a stream named by a descriptor id, digesting
// what it delivers when with_digest is set; 0 on failure.
uint32_t filetree_istream_open(const image_slot *slot, bool with_digest, bool checking) {
  uint32_t size = sizeof(filetree_istream) + (checking ? kCheckPiece : 0);
  filetree_istream *s = static_cast<filetree_istream *>(kzm_heap_alloc(nullptr, size, 8));
  if (!s) return 0;
  std::memset(s, 0, sizeof *s);
  s->fd = slot->fd;
  s->start = header_size(slot);
  s->end = slot->data_offset;
  s->unread = s->end > s->start ? s->end - s->start : 0;
  s->buffer = checking ? reinterpret_cast<uint8_t *>(s + 1) : nullptr;
  if (with_digest) s->digest = mdigest_create(MDIGEST_MD5);
  uint32_t id = 0;
  if ((!with_digest || s->digest) && seek_to(s->fd, s->start) == 0)
    id = kzm_desc_alloc(KZM_DTYPE_ISTREAM, destroy_istream, s);
  if (!id) destroy_istream(s);
  return id;
}

filetree_istream *istream_of(uint32_t id) {
  void *object = nullptr;
  if (KZM_DESC_TYPE(id) != KZM_DTYPE_ISTREAM || !kzm_desc_lookup(id, &object)) return nullptr;
  return static_cast<filetree_istream *>(object);
}

int32_t filetree_istream_read(uint32_t id, void *buffer, uint32_t size, void *) {
  filetree_istream *s = istream_of(id);
  if (!s) return kInval;
  uint32_t want = size < s->unread ? size : s->unread;
  if (want == 0) return 0;
  int32_t n = kzm_fs_read(s->fd, buffer, want);
  if (n <= 0) return n;
  if (s->digest) mdigest_update(s->digest, buffer, (uint32_t)n);
  s->unread -= (uint32_t)n;
  return n;
}

// Bytes of the region that were never pulled count as zeros: the filler
// after the document is zeros.
void digest_unread_as_zeros(filetree_istream *s) {
  static const uint8_t zeros[kZeroPiece] = {};
  while (s->unread > 0) {
    uint32_t n = s->unread < kZeroPiece ? s->unread : kZeroPiece;
    mdigest_update(s->digest, zeros, n);
    s->unread -= n;
  }
}

int32_t filetree_istream_finish(uint32_t id, uint8_t md5[kMd5Size]) {
  filetree_istream *s = istream_of(id);
  if (!s || !s->digest) return kIo;
  digest_unread_as_zeros(s);
  return mdigest_finish(s->digest, md5, kMd5Size) == kMd5Size ? 0 : kIo;
}

void log_md5_pair(const uint8_t *real, const uint8_t *expected) {
  log_warning(kModule, "MD5(real)     : %{md5}", real);
  log_warning(kModule, "MD5(expetcted): %{md5}", expected);
}

// ---- mount ----

int32_t create_tree(imagefs_mount *m) {
  const image_slot *slot = &m->slots[0];
  uint32_t flags = kTreeFlags | (slot->flags & kFlagExtendedTree ? PROP_FLAG_MODE_EXTEND : 0);
  m->tree_buffer = kzm_heap_alloc(nullptr, slot->tree_worksize, 8);
  if (m->tree_buffer) m->tree = property_create(flags, m->tree_buffer, slot->tree_worksize);
  if (m->tree) return 0;
  log_warning(kModule, "cannot alloc memory(%08x)", slot->tree_worksize);
  return kNoMem;
}

// Reads the document and answers the bytes the reader consumed; the
// digest of the whole region goes to md5 when the image has a fingerprint.
int32_t read_tree(imagefs_mount *m, uint8_t md5[kMd5Size]) {
  const image_slot *slot = &m->slots[0];
  bool with_digest = slot->flags & kFlagFingerprint;
  uint32_t id = filetree_istream_open(slot, with_digest, false);
  if (!id) return kNoMem;
  int32_t r = property_read(m->tree, nullptr, filetree_istream_read, id);
  if (r >= 0 && with_digest) {
    int32_t d = filetree_istream_finish(id, md5);
    if (d < 0) r = d;
  }
  kzm_desc_free(id);
  return r;
}

int32_t check_tree(imagefs_mount *m) {
  const image_slot *slot = &m->slots[0];
  uint8_t md5[kMd5Size];
  int32_t r = read_tree(m, md5);
  if (r < 0) {
    log_warning(kModule, "cannot read filetree(%08x)", (uint32_t)r);
    return r;
  }
  m->root = property_search(m->tree, nullptr, kRootPath);
  if (!m->root) {
    log_warning(kModule, "broken filetree: no %s", kRootPath);
    return kIo;
  }
  uint64_t used = (uint64_t)header_size(slot) + (uint32_t)r;
  if (slot->data_offset < used) {
    log_warning(kModule, "broken filetree: bad data offset(%x<%x)", slot->data_offset,
                (uint32_t)used);
    return kIo;
  }
  if ((slot->flags & kFlagFingerprint) && std::memcmp(md5, slot->fingerprint, kMd5Size) != 0) {
    log_md5_pair(md5, slot->fingerprint);
    log_warning(kModule, "broken filetree: missmatch fingerprint");
    return kIo;
  }
  return 0;
}

int32_t build_tree(imagefs_mount *m) {
  int32_t r = create_tree(m);
  if (r >= 0) r = check_tree(m);
  if (r < 0) log_warning(kModule, "cannot build tree(%08x)", (uint32_t)r);
  return r;
}

int32_t set_image_folder(imagefs_mount *m, const char *source) {
  int32_t n = kzm_fs_normalize_path(source, m->path, (int32_t)sizeof m->path, 2);
  if (n < 0) return kNameTooLong;
  size_t len = std::strlen(m->path);
  if (len > 0 && m->path[len - 1] == '/') return 0;
  if (len + 1 >= sizeof m->path) return kNameTooLong;
  m->path[len] = '/';
  m->path[len + 1] = 0;
  return 0;
}

// A super image is a file of the package's own folder: no folder part,
// and neither "." nor "..".
bool plain_file_name(const char *name) {
  if (!name[0] || std::strchr(name, '/')) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Copies the super's name behind the folder in the path buffer.
int32_t super_path(imagefs_mount *m, property_node node, size_t folder_len) {
  uint32_t type = (uint32_t)property_node_type(node) & PROP_TYPE_MASK;
  if (type != PROP_TYPE_STR) {
    log_warning(kModule, "broken super: bad name node type(%02x)", type);
    return kIo;
  }
  char *name = m->path + folder_len;
  uint32_t room = (uint32_t)(sizeof m->path - folder_len);
  int32_t n = room > 1 ? property_node_read(node, PROP_TYPE_STR, name, room - 1) : -1;
  if (n <= 0) {
    log_warning(kModule, "broken super: cannot get name");
    return kIo;
  }
  name[n] = 0;
  if (!plain_file_name(name)) {
    log_warning(kModule, "broken super: bad name '%s'", name);
    return kIo;
  }
  return 0;
}

// 1 with the expected fingerprint in md5, 0 without one, or an error.
int32_t super_md5(property_node node, const char *name, uint8_t md5[kMd5Size]) {
  property_node child = property_search(nullptr, node, "md5");
  if (!child) return 0;
  uint32_t type = (uint32_t)property_node_type(child) & PROP_TYPE_MASK;
  if (type != PROP_TYPE_BIN) {
    log_warning(kModule, "broken super: %s: bad MD5 node type(%02x)", name, type);
    return kIo;
  }
  if (property_node_datasize(child) != (int32_t)kMd5Size ||
      property_node_read(child, PROP_TYPE_BIN, md5, kMd5Size) != (int32_t)kMd5Size) {
    log_warning(kModule, "broken super: %s: cannot get MD5", name);
    return kIo;
  }
  return 1;
}

int32_t digest_region(const image_slot *slot, uint8_t md5[kMd5Size]) {
  uint32_t id = filetree_istream_open(slot, true, true);
  if (!id) return kNoMem;
  filetree_istream *s = istream_of(id);
  int32_t n;
  do n = filetree_istream_read(id, s->buffer, kCheckPiece, nullptr);
  while (n > 0);
  int32_t r = n < 0 ? n : filetree_istream_finish(id, md5);
  kzm_desc_free(id);
  return r;
}

int32_t check_super(const image_slot *slot, const uint8_t expected[kMd5Size]) {
  if ((slot->flags & kFlagFingerprint) && std::memcmp(slot->fingerprint, expected, kMd5Size) != 0) {
    log_md5_pair(slot->fingerprint, expected);
    return kIo;
  }
  uint8_t md5[kMd5Size];
  int32_t r = digest_region(slot, md5);
  if (r < 0) return r;
  if (std::memcmp(md5, expected, kMd5Size) != 0) {
    log_md5_pair(md5, expected);
    return kIo;
  }
  return seek_to(slot->fd, slot->data_offset);
}

int32_t open_super(imagefs_mount *m, property_node node, image_slot *slot, size_t folder_len) {
  int32_t r = super_path(m, node, folder_len);
  if (r < 0) return r;
  const char *name = m->path + folder_len;
  uint8_t expected[kMd5Size];
  int32_t pinned = super_md5(node, name, expected);
  if (pinned < 0) return pinned;
  r = open_image(slot, m->path);
  if (r < 0) {
    log_warning(kModule, "broken super: cannot open '%s'(%08x)", m->path, (uint32_t)r);
    return r;
  }
  if (pinned && (r = check_super(slot, expected)) < 0)
    log_warning(kModule, "broken super: missmatch fingerprint '%s'(%08x)", m->path, (uint32_t)r);
  return r;
}

int32_t open_supers(imagefs_mount *m) {
  size_t folder_len = std::strlen(m->path);
  uint32_t index = 1;
  for (property_node node = property_search(nullptr, m->root, kSuperName); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME), ++index) {
    if (index >= kNrSlots) {
      log_warning(kModule, "too many super");
      return kIo;
    }
    int32_t r = open_super(m, node, &m->slots[index], folder_len);
    if (r < 0) return r;
  }
  return 0;
}

void set_host_path(imagefs_mount *m, const char *source) {
  if (kzm_fs_convert_path(m->path, source) != 1) m->path[0] = 0;
}

void release_mount(imagefs_mount *m) {
  for (image_slot &slot : m->slots) close_slot(&slot);
  if (m->tree_buffer) kzm_heap_free(m->tree_buffer);
  m->tree_buffer = nullptr;
  m->tree = nullptr;
  m->root = nullptr;
  if (m->has_lock) sysdep_lock_delete(&m->lock);
  m->has_lock = 0;
}

int32_t mount_image(imagefs_mount *m, const char *source) {
  int32_t r = open_image(&m->slots[0], source);
  if (r < 0) {
    log_warning(kModule, "cannot open '%s'(%08x)", source, (uint32_t)r);
    return r;
  }
  r = build_tree(m);
  if (r >= 0) r = set_image_folder(m, source);
  if (r >= 0) r = open_supers(m);
  if (r >= 0) set_host_path(m, source);
  return r;
}

// ---- names and entries ----

const char kEscaped[] = " $+-.:@~";

bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Appends the node-name form of c; false for a character outside the alphabet.
bool encode_char(char c, bool first, char *out, size_t *at) {
  if (is_alpha(c) || (is_digit(c) && !first)) {
    out[(*at)++] = c;
    return true;
  }
  char escape;
  if (is_digit(c)) {
    escape = c;
  } else if (c == '_') {
    escape = '_';
  } else {
    const char *hit = c ? std::strchr(kEscaped, c) : nullptr;
    if (!hit) return false;
    escape = (char)('A' + (hit - kEscaped));
  }
  out[(*at)++] = '_';
  out[(*at)++] = escape;
  return true;
}

// Path inside the mount to node path: "/" kept, components encoded.
int32_t encode_path(const char *path, char *out, uint32_t size) {
  if (size == 0) return kNameTooLong;
  out[0] = 0;
  if (!path[0]) return 0;
  if (path[0] != '/') return kInval;
  char buffer[2 * VFS_PATH_SIZE + 2];
  size_t at = 0;
  bool first = true;
  for (const char *p = path; *p && at + 2 < sizeof buffer; ++p) {
    if (*p == '/') {
      buffer[at++] = '/';
      first = true;
    } else if (!encode_char(*p, first, buffer, &at)) {
      return kInval;
    } else {
      first = false;
    }
  }
  if (at + 1 > size || at + 2 >= sizeof buffer) return kNameTooLong;
  std::memcpy(out, buffer, at);
  out[at] = 0;
  return 0;
}

enum decode_result { DECODE_OK, DECODE_SKIP, DECODE_END };

// Decodes a node name in place. A name that begins with an invalid escape
// (such as "_super_") is skipped; one later ends the listing. Names that
// could reach outside a folder when joined to it ("." and "..") and raw
// characters outside the node alphabet are skipped too.
decode_result decode_name(char *name) {
  size_t out = 0;
  for (size_t in = 0; name[in]; ++in) {
    char c = name[in];
    if (is_alpha(c) || is_digit(c)) {
      name[out++] = c;
      continue;
    }
    if (c != '_') return DECODE_SKIP;
    char e = name[++in];
    if (is_digit(e) || e == '_') {
      name[out++] = e;
    } else if (e >= 'A' && e < 'A' + (char)(sizeof kEscaped - 1)) {
      name[out++] = kEscaped[e - 'A'];
    } else {
      return in == 1 ? DECODE_SKIP : DECODE_END;
    }
  }
  name[out] = 0;
  if (out == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return DECODE_SKIP;
  return DECODE_OK;
}

bool is_root_path(const char *node_path) {
  while (*node_path == '/') ++node_path;
  return *node_path == 0;
}

property_node find_node(imagefs_mount *m, const char *node_path) {
  if (is_root_path(node_path)) return m->root;
  return property_search(nullptr, m->root, node_path);
}

int32_t read_values(property_node node, uint32_t type, int32_t *values, uint32_t count,
                    const char *what) {
  int32_t want = (int32_t)(count * sizeof(int32_t));
  if (property_node_read(node, type, values, (uint32_t)want) == want) return 0;
  log_warning(kModule, "broken filetree: cannot get %s", what);
  return kIo;
}

int32_t read_super_index(property_node node, imagefs_entry *entry) {
  property_node child = property_search(nullptr, node, "i");
  if (!child) return 0;
  uint8_t index = 0;
  if (property_node_read(child, PROP_TYPE_U8, &index, 1) != 1) {
    log_warning(kModule, "broken filetree: cannot get super index");
    return kIo;
  }
  if (index >= kNrSuperIndex) {
    log_warning(kModule, "broken filetree: bad super index(%x/%x)", index, kNrSuperIndex);
    return kIo;
  }
  entry->super_index = index;
  return 0;
}

int32_t decode_file(property_node node, uint32_t type, imagefs_entry *entry) {
  int32_t values[3] = {0, 0, entry->timestamp};
  int32_t r = type == PROP_TYPE_3S32
                  ? read_values(node, type, values, 3, "base_offset/size/timestamp")
                  : read_values(node, type, values, 2, "base_offset/size");
  if (r < 0) return r;
  if (values[0] < 0 || values[1] < 0) {
    log_warning(kModule, "broken filetree: bad base_offset/size(%x/%x)", (uint32_t)values[0],
                (uint32_t)values[1]);
    return kIo;
  }
  entry->base_offset = values[0];
  entry->size = values[1];
  entry->timestamp = values[2];
  return read_super_index(node, entry);
}

int32_t decode_entry(imagefs_mount *m, property_node node, imagefs_entry *entry) {
  std::memset(entry, 0, sizeof *entry);
  entry->timestamp = m->slots[0].timestamp;
  if (node == m->root) {
    entry->is_dir = 1;
    return 0;
  }
  uint32_t type = (uint32_t)property_node_type(node) & PROP_TYPE_MASK;
  switch (type) {
    case PROP_TYPE_VOID:
      entry->is_dir = 1;
      return 0;
    case PROP_TYPE_S32:
      entry->is_dir = 1;
      return read_values(node, type, &entry->timestamp, 1, "timestamp");
    case kType2s32:
    case PROP_TYPE_3S32:
      return decode_file(node, type, entry);
    default:
      log_warning(kModule, "broken filetree: bad entry type(%02x)", type);
      return kIo;
  }
}

int32_t look_up(imagefs_mount *m, const char *node_path, property_node *node,
                imagefs_entry *entry) {
  *node = find_node(m, node_path);
  if (!*node) return kNoEnt;
  return decode_entry(m, *node, entry);
}

// A file's bytes must lie inside the data area of its image.
int32_t check_extent(const image_slot *slot, const imagefs_entry *entry) {
  int64_t end = (int64_t)slot->data_offset + entry->base_offset + entry->size;
  if (end <= slot->file_size) return 0;
  log_warning(kModule, "broken filetree: out of image(%x+%x/%llx)", (uint32_t)entry->base_offset,
              (uint32_t)entry->size, (unsigned long long)slot->file_size);
  return kIo;
}

void fill_status(const imagefs_entry *entry, kzm_stat *st) {
  st->st_ctime = entry->timestamp;
  st->st_mtime = entry->timestamp;
  st->st_atime = entry->timestamp;
  st->st_nlink = 1;
  st->st_type = entry->is_dir ? KZM_ST_TYPE_DIR : KZM_ST_TYPE_FILE;
  st->st_mode = entry->is_dir ? 0555 : 0444;
  st->st_size = entry->is_dir ? 0 : (uint64_t)entry->size;
}

// ---- operations ----

int32_t imagefs_init(void *) { return 0; }

void imagefs_finish(void *) {}

int32_t imagefs_mount_op(void *mw, const char *, const char *fsroot, const char *) {
  imagefs_mount *m = mount_of(mw);
  std::memset(m, 0, sizeof *m);
  if (!fsroot) return kInval;
  if (sysdep_lock_init(&m->lock) != 0) return kNoMem;
  m->has_lock = 1;
  int32_t r = mount_image(m, fsroot);
  if (r < 0) release_mount(m);
  return r < 0 ? r : 0;
}

void imagefs_umount(void *mw) { release_mount(mount_of(mw)); }

int32_t imagefs_conv_path_inner(void *, const char *, const char *rest, char *out, uint32_t size) {
  return rest && out ? encode_path(rest, out, size) : kInval;
}

int32_t imagefs_conv_path_outer(void *mw, const char *, const char *rest, char *out,
                                uint32_t size) {
  imagefs_mount *m = mount_of(mw);
  if (!m->path[0]) return kNxio;
  char node_path[VFS_PATH_SIZE];
  int32_t r = imagefs_conv_path_inner(mw, nullptr, rest, node_path, sizeof node_path);
  if (r < 0) return r;
  if (!find_node(m, node_path)) return kNoEnt;
  size_t len = std::strlen(m->path);
  if (len + 1 > size) return kNameTooLong;
  std::memcpy(out, m->path, len + 1);
  return 0;
}

int32_t imagefs_open(void *fw, const char *path, uint32_t, uint32_t) {
  imagefs_mount *m = mount_of_file(fw);
  imagefs_file *f = static_cast<imagefs_file *>(fw);
  property_node node;
  int32_t r = look_up(m, path, &node, &f->entry);
  if (r < 0) return r;
  if (f->entry.is_dir) return kIsDir;
  image_slot *slot = &m->slots[f->entry.super_index];
  if (slot->fd <= 0) return kIo;
  r = check_extent(slot, &f->entry);
  if (r < 0) return r;
  f->slot = slot;
  f->position = 0;
  return 0;
}

int32_t imagefs_close(void *) { return 0; }

int64_t imagefs_lseek(void *fw, int64_t offset, int32_t whence) {
  imagefs_mount *m = mount_of_file(fw);
  imagefs_file *f = static_cast<imagefs_file *>(fw);
  sysdep_lock_enter(&m->lock);
  int64_t base = whence == 0 ? 0 : whence == 1 ? f->position : f->entry.size;
  int64_t to = 0;
  bool bad = whence < 0 || whence > 2 || __builtin_add_overflow(base, offset, &to) || to < 0;
  if (!bad) f->position = to;
  sysdep_lock_leave(&m->lock);
  return bad ? (int64_t)kInval : to;
}

// One seek and at most two reads of the image: the buffers that fit the
// rest of the file whole with one gather read, then the part of the next.
int32_t read_locked(imagefs_file *f, const kzm_iovec *iov, int32_t count) {
  int64_t remaining = (int64_t)f->entry.size - f->position;
  if (remaining > INT32_MAX) remaining = INT32_MAX;
  int32_t whole = 0;
  int64_t whole_bytes = 0;
  while (whole < count && remaining > 0 && (int64_t)(uint32_t)iov[whole].len <= remaining) {
    remaining -= (uint32_t)iov[whole].len;
    whole_bytes += (uint32_t)iov[whole].len;
    ++whole;
  }
  if (whole_bytes == 0 && (whole == count || remaining <= 0)) return 0;
  int64_t at = (int64_t)f->slot->data_offset + f->entry.base_offset + f->position;
  int32_t r = seek_to(f->slot->fd, at);
  if (r < 0) return r;
  int32_t done = 0;
  if (whole > 0) {
    done = kzm_fs_readv(f->slot->fd, iov, whole);
    if (done < 0) return done;
  }
  if (done == whole_bytes && whole < count && remaining > 0) {
    int32_t n = kzm_fs_read(f->slot->fd, iov[whole].base, (uint32_t)remaining);
    if (n < 0) return n;
    done += n;
  }
  f->position += done;
  return done;
}

int32_t imagefs_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  imagefs_mount *m = mount_of_file(fw);
  if (count < 0 || (count > 0 && !iov)) return kInval;
  sysdep_lock_enter(&m->lock);
  int32_t r = read_locked(static_cast<imagefs_file *>(fw), iov, count);
  sysdep_lock_leave(&m->lock);
  return r;
}

int32_t imagefs_read(void *fw, void *buf, uint32_t size) {
  kzm_iovec one = {buf, size};
  return imagefs_readv(fw, &one, 1);
}

int32_t imagefs_write(void *, const void *, uint32_t) { return kNoSys; }
int32_t imagefs_writev(void *, const kzm_iovec *, int32_t) { return kNoSys; }
int32_t imagefs_fflush(void *) { return 0; }

int32_t imagefs_fstat(void *fw, kzm_stat *st) {
  fill_status(&static_cast<imagefs_file *>(fw)->entry, st);
  return 1;
}

int64_t imagefs_ftrunc(void *, int64_t) { return kNoSys; }

int32_t imagefs_lstat(void *mw, const char *path, kzm_stat *st) {
  property_node node;
  imagefs_entry entry;
  if (!st || look_up(mount_of(mw), path, &node, &entry) < 0) return 0;
  fill_status(&entry, st);
  return 1;
}

int64_t imagefs_ltrunc(void *, const char *, int64_t) { return kNoSys; }
int32_t imagefs_unlink(void *, const char *) { return kNoSys; }
int32_t imagefs_move(void *, const char *, const char *, uint8_t) { return kNoSys; }
int32_t imagefs_hardlink(void *, const char *, const char *) { return kNoSys; }
int32_t imagefs_mkdir(void *, const char *, uint32_t) { return kNoSys; }
int32_t imagefs_rmdir(void *, const char *) { return kNoSys; }

int32_t imagefs_opendir(void *fw, const char *path) {
  imagefs_mount *m = mount_of_file(fw);
  imagefs_dir *d = static_cast<imagefs_dir *>(fw);
  property_node node;
  imagefs_entry entry;
  int32_t r = look_up(m, path, &node, &entry);
  if (r < 0) return r;
  if (!entry.is_dir) return kNotDir;
  d->next = property_node_traversal(node, PROP_TRAVERSE_CHILD);
  return 0;
}

const char *imagefs_readdir(void *fw) {
  imagefs_dir *d = static_cast<imagefs_dir *>(fw);
  while (property_node node = d->next) {
    if (property_node_name(node, d->name, sizeof d->name) < 0) break;
    d->next = property_node_traversal(node, PROP_TRAVERSE_NEXT);
    decode_result r = decode_name(d->name);
    if (r == DECODE_OK) return d->name;
    if (r == DECODE_END) break;
  }
  d->next = nullptr;
  return nullptr;
}

int32_t imagefs_closedir(void *) { return 0; }

int32_t imagefs_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kImagefsOps = {
    .init = imagefs_init,
    .finish = imagefs_finish,
    .mount = imagefs_mount_op,
    .umount = imagefs_umount,
    .conv_path_inner = imagefs_conv_path_inner,
    .conv_path_outer = imagefs_conv_path_outer,
    .open = imagefs_open,
    .close = imagefs_close,
    .lseek = imagefs_lseek,
    .read = imagefs_read,
    .readv = imagefs_readv,
    .write = imagefs_write,
    .writev = imagefs_writev,
    .fflush = imagefs_fflush,
    .fstat = imagefs_fstat,
    .ftrunc = imagefs_ftrunc,
    .lstat = imagefs_lstat,
    .ltrunc = imagefs_ltrunc,
    .unlink = imagefs_unlink,
    .move = imagefs_move,
    .hardlink = imagefs_hardlink,
    .mkdir = imagefs_mkdir,
    .rmdir = imagefs_rmdir,
    .opendir = imagefs_opendir,
    .readdir = imagefs_readdir,
    .closedir = imagefs_closedir,
    .fctrl = imagefs_fctrl,
};

const kzm_filesys kImagefsDriver = {
    .name = "imagefs",
    .magic = KZM_FILESYS_MAGIC,
    .ops = &kImagefsOps,
    .filesys_worksize = 0,
    .mountpoint_worksize = (int32_t)sizeof(imagefs_mount),
    .filedesc_worksize = kFileWorkSize,
    .open_flags = 0x8001,
    .deny_flags = 0x00f2,
};

}  // namespace

extern "C" const kzm_filesys *kzm_fs_imagefs_driver(void) { return &kImagefsDriver; }
