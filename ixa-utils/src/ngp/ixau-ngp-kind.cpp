// What a package directory holds: its 4-byte magic tells a plain package
// from a package list and the writer's byte order from the other; a
// package list names its packages one a line.
#include <string.h>

#include "heap/ixau-heap.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp.h"

namespace {

// Each swapped value is the other with its four bytes reversed (4E 47 50 46 against 46 50 47 4E).
// The file's bytes are copied unconverted, so the reversed form shows a writer of the opposite
// byte order.
enum : uint32_t {
  MAGIC_PLAIN = 0x4E475046,
  MAGIC_PLAIN_SWAPPED = 0x4650474E,
  MAGIC_LIST = 0x4E475050,
  MAGIC_LIST_SWAPPED = 0x5050474E
};

// The magic's value, or -1 without a magic file of exactly 4 bytes.
bool read_magic(const char *dir, uint32_t *magic) {
  ixau_ngp_path path;
  ixau_ngp_path_init(&path, dir);
  uint8_t bytes[8];
  // A non-null pointer makes the read fill the local bytes, so there is no heap block to free.
  uint8_t *buffer = bytes;
  const char *file = ixau_ngp_path_at(&path, "magic");
  kzm_stat st;
  bool ok = kzm_fs_lstat(file, &st) && st.st_size == 4 && ixau_ngp_read_binary(&buffer, sizeof bytes, file, 4, true) == 4;
  ixau_ngp_path_free(&path);
  if (ok) memcpy(magic, bytes, 4);
  return ok;
}

}  // namespace

// Returns 1 only for a plain package in the opposite byte order. A missing magic gives 0 silently;
// any other value, list magics included, gives 0 with a warning.
int32_t ixau_ngp_swap_of(const char *dir) {
  uint32_t magic = 0;
  if (!read_magic(dir, &magic)) return 0;
  if (magic == MAGIC_PLAIN) return 0;
  if (magic == MAGIC_PLAIN_SWAPPED) return 1;
  ixau_log_warning(ixau_module_swap, "ngp data magic error[%x]\n", magic);
  return 0;
}

extern "C" {

int32_t ixau_ngp_get_kind(const char *dir) {
  uint32_t magic = 0;
  if (!dir || !read_magic(dir, &magic)) return IXAU_E_FILE;
  switch (magic) {
    case MAGIC_PLAIN:
    case MAGIC_PLAIN_SWAPPED:
      return IXAU_NGP_PLAIN;
    case MAGIC_LIST:
    case MAGIC_LIST_SWAPPED:
      return IXAU_NGP_LIST;
    default:
      ixau_log_warning(ixau_module_ngp, "ngp data magic error[%x]\n", magic);
      return IXAU_E_MAGIC;
  }
}

int32_t ixau_ngp_get_list_size(const char *dir) {
  if (!dir) return IXAU_E_FILE;
  ixau_ngp_path path;
  ixau_ngp_path_init(&path, dir);
  kzm_stat st;
  // The limit keeps the size positive as an int32_t, with room left to add a terminator.
  bool ok = kzm_fs_lstat(ixau_ngp_path_at(&path, "packagelist.lst"), &st) && st.st_size <= 0x7FFFFFF0;
  ixau_ngp_path_free(&path);
  return ok ? (int32_t)st.st_size : IXAU_E_FILE;
}

// Returns the bytes read or a negative error. No terminator is added here, yet ixau_ngp_split_list
// needs one.
int32_t ixau_ngp_read_list(void *buffer, int32_t size, const char *dir) {
  if (!buffer || !dir || size < 1) return IXAU_E_ARG;
  ixau_ngp_path path;
  ixau_ngp_path_init(&path, dir);
  uint8_t *into = static_cast<uint8_t *>(buffer);
  int32_t rc = ixau_ngp_read_binary(&into, size, ixau_ngp_path_at(&path, "packagelist.lst"), -1, false);
  ixau_ngp_path_free(&path);
  return rc;
}

// Counts newlines while turning them into terminators: "a\nb\n" gives 2.
int32_t ixau_ngp_split_list(char *text) {
  int32_t count = 0;
  for (char *c = text; c && *c; c++)
    if (*c == '\n') {
      *c = '\0';
      count++;
    }
  return count;
}

// Steps over n terminators, so n must stay below the count from ixau_ngp_split_list; the end of
// the text is not checked.
const char *ixau_ngp_list_entry(const char *text, int32_t n) {
  if (!text || n < 0) return nullptr;
  while (n-- > 0) text += strlen(text) + 1;
  return text;
}

}  // extern "C"
