// Parsed paths of the mirrored file system and the names of their copies
// on a mirror: the copies of an entry are named by the SHA-1 of its
// 64-byte path text area.
#include <cstring>

#include "kzm-mdigest.h"
#include "kzm-printf.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

constexpr uint32_t kMaxLength = MIRRORFS_TEXT_SIZE - 1;

void compute_digest(mirrorfs_pristine_path *p) {
  mdigest_calc(MDIGEST_SHA1, p->text, MIRRORFS_TEXT_SIZE, p->digest, sizeof p->digest);
}

void set_length(mirrorfs_pristine_path *p, uint32_t length) {
  std::memset(p->text + length, 0, MIRRORFS_TEXT_SIZE - length);
  p->length = (uint16_t)length;
  compute_digest(p);
}

}  // namespace

extern "C" {

int32_t mirrorfs_pristine_path_parse(mirrorfs_pristine_path *path, const char *text) {
  if (!text || text[0] != '/') return kInval;
  size_t length = strnlen(text, kMaxLength + 1);
  if (length > kMaxLength) return kNameTooLong;
  mirrorfs_pristine_path p{};
  std::memcpy(p.text, text, length);
  p.ends[0] = 1;
  for (size_t i = 1; i < length; ++i) {
    bool closes = text[i] == '/' || i + 1 == length;
    if (!closes) continue;
    if (p.components + 1 >= MIRRORFS_MAX_ENDS) return kNameTooLong;
    p.ends[++p.components] = (uint8_t)(i + 1);
  }
  set_length(&p, (uint32_t)length);
  *path = p;
  return (int32_t)length;
}

int mirrorfs_pristine_path_is_dir(const mirrorfs_pristine_path *path) {
  return path->length > 0 && path->text[path->length - 1] == '/';
}

int32_t mirrorfs_pristine_path_toggle(mirrorfs_pristine_path *path) {
  if (path->components == 0) return 0;
  uint32_t length = path->length;
  if (mirrorfs_pristine_path_is_dir(path)) {
    --length;
  } else {
    if (length + 1 > kMaxLength) return kNoEnt;
    path->text[length++] = '/';
  }
  path->ends[path->components] = (uint8_t)length;
  set_length(path, length);
  return (int32_t)length;
}

int32_t mirrorfs_pristine_path_parent(mirrorfs_pristine_path *path) {
  if (path->components == 0) return 0;
  --path->components;
  uint32_t length = path->ends[path->components];
  set_length(path, length);
  return (int32_t)length;
}

int32_t mirrorfs_pristine_path_host_name(const mirrorfs_device *mirror,
                                         const mirrorfs_pristine_path *path, int alternate,
                                         char *out, uint32_t size) {
  int n = std_snprintf(out, (int)size, "%s/%02x/%{sha1}", mirror->root, path->digest[0],
                       path->digest);
  if (n <= 0 || (uint32_t)n >= size) return kNameTooLong;
  if (alternate) out[n - 40] = (char)('G' + (path->digest[0] >> 4));
  return n;
}

}  // extern "C"
