// Path records: absolute paths without ".", ".." or repeated "/", with the
// running component hash of every depth, and the one current directory.
#include <cstring>

#include "vfs/vfs.h"

namespace {

const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

char g_cwd[VFS_PATH_SIZE] = "/";

bool in_alphabet(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return c && std::strchr(" $+-./:@_~", c) != nullptr;
}

// The base, one "/", then the path, read as one run of characters.
struct path_stream {
  const char *base;
  size_t base_length;
  const char *path;

  char at(size_t k) const {
    if (k < base_length) return base[k];
    if (base_length == 0) return path[k];
    return k == base_length ? '/' : path[k - base_length - 1];
  }
};

struct normalized {
  char *text;
  uint32_t size;
  uint32_t *hash;
  uint16_t length;
  uint16_t depth;
};

// Reads the character at k, failing on one outside the alphabet.
bool take(const path_stream &s, size_t k, char *c) {
  *c = s.at(k);
  return *c == 0 || in_alphabet(*c);
}

int32_t normalize(const path_stream &s, normalized *out) {
  uint16_t start_length[VFS_MAX_DEPTH + 1];
  uint32_t len = 0, depth = 0, h = 0;
  size_t k = 0;
  char c, c1, c2;
  for (;;) {
    if (!take(s, k, &c)) return kInval;
    if (c == 0) break;
    if (c == '/') {
      ++k;
      continue;
    }
    uint32_t lead = 1;
    if (c == '.') {
      if (!take(s, k + 1, &c1)) return kInval;
      if (c1 == '/') {
        k += 2;
        continue;
      }
      if (c1 == 0) break;
      lead = 2;
      if (c1 == '.') {
        if (!take(s, k + 2, &c2)) return kInval;
        if (c2 == '/' || c2 == 0) {
          if (depth > 0) {
            --depth;
            len = start_length[depth];
            h = out->hash[depth];
          }
          k += 2;
          continue;
        }
        lead = 3;
      }
    }
    if (len + lead + 1 >= out->size || depth >= VFS_MAX_DEPTH) return kNameTooLong;
    start_length[depth] = (uint16_t)len;
    out->hash[depth] = h;
    out->text[len++] = '/';
    for (uint32_t i = 0; i < lead; ++i, ++k) {
      out->text[len++] = s.at(k);
      h = vfs_hash_step(h, s.at(k));
    }
    ++depth;
    for (;;) {
      if (!take(s, k, &c)) return kInval;
      if (c == 0 || c == '/') break;
      if (len + 1 >= out->size) return kNameTooLong;
      out->text[len++] = c;
      h = vfs_hash_step(h, c);
      ++k;
    }
  }
  if (len == 0) out->text[len++] = '/';
  out->hash[depth] = h;
  out->text[len] = 0;
  out->length = (uint16_t)len;
  out->depth = (uint16_t)depth;
  return (int32_t)len;
}

path_stream stream_of(const char *base, const char *path) {
  if (!base || !base[0] || path[0] == '/') return path_stream{"", 0, path};
  return path_stream{base, std::strlen(base), path};
}

int32_t parse_against(vfs_path *record, const char *base, const char *path) {
  vfs_path parsed;
  normalized out{parsed.text, VFS_PATH_SIZE, parsed.hash, 0, 0};
  int32_t r = normalize(stream_of(base, path), &out);
  if (r < 0) return r;
  parsed.length = out.length;
  parsed.depth = out.depth;
  vfs_path_copy(record, &parsed);
  return r;
}

void read_cwd(char (&cwd)[VFS_PATH_SIZE]) {
  vfs_lock();
  std::memcpy(cwd, g_cwd, sizeof cwd);
  vfs_unlock();
}

}  // namespace

extern "C" {

int32_t vfs_path_parse(vfs_path *record, const char *base, const char *path) {
  char cwd[VFS_PATH_SIZE];
  if (!base) {
    read_cwd(cwd);
    base = cwd;
  }
  return parse_against(record, base, path);
}

int32_t vfs_path_parse_two(vfs_path *first, const char *path1, vfs_path *second,
                           const char *path2) {
  char cwd[VFS_PATH_SIZE];
  read_cwd(cwd);
  int32_t r = parse_against(first, cwd, path1);
  return r < 0 ? r : parse_against(second, cwd, path2);
}

int32_t vfs_path_parse_key(vfs_mount_key *key, const char *path) {
  char text[VFS_MOUNT_KEY_SIZE];
  uint32_t hash[VFS_MAX_DEPTH + 1];
  normalized out{text, VFS_MOUNT_KEY_SIZE, hash, 0, 0};
  int32_t r = normalize(stream_of("", path), &out);
  if (r < 0) return r;
  key->hash = hash[out.depth];
  key->length = out.length;
  key->depth = out.depth;
  std::memcpy(key->text, text, out.length + 1u);
  return r;
}

int32_t vfs_path_append(vfs_path *record, const char *name) {
  size_t n = std::strlen(name);
  if (record->depth >= VFS_MAX_DEPTH || record->length >= VFS_PATH_SIZE - 2) return kNameTooLong;
  if (n == 0) return 0;
  uint32_t at = record->depth == 0 ? 1 : record->length + 1u;
  if (at + n > VFS_PATH_SIZE - 1) return kNameTooLong;
  record->text[at - 1] = '/';
  std::memcpy(record->text + at, name, n + 1);
  uint32_t h = record->hash[record->depth];
  for (size_t i = 0; i < n; ++i) h = vfs_hash_step(h, name[i]);
  int32_t appended = (int32_t)(at + n - record->length);
  record->length = (uint16_t)(at + n);
  record->hash[++record->depth] = h;
  return appended;
}

const char *vfs_path_remove_last(vfs_path *record) {
  if (record->depth <= 1) {
    std::strcpy(record->text, "/");
    record->length = 1;
    record->depth = 0;
    return "/";
  }
  char *slash = std::strrchr(record->text, '/');
  *slash = 0;
  record->length = (uint16_t)(slash - record->text);
  record->depth--;
  return slash + 1;
}

void vfs_path_copy(vfs_path *to, const vfs_path *from) {
  std::memcpy(to->text, from->text, from->length + 1u);
  to->length = from->length;
  to->depth = from->depth;
  std::memcpy(to->hash, from->hash, (from->depth + 1u) * sizeof from->hash[0]);
}

void vfs_path_set_cwd_root(void) {
  vfs_lock();
  std::strcpy(g_cwd, "/");
  vfs_unlock();
}

int32_t vfs_path_chdir(const vfs_path *record) {
  vfs_lock();
  std::memcpy(g_cwd, record->text, record->length + 1u);
  vfs_unlock();
  return record->length;
}

}  // extern "C"
