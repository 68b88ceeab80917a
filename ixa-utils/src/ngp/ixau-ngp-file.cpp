/*
 * Builds paths below a fixed directory and loads whole files, either as raw bytes or as property
 * documents. A path object keeps one buffer with a rewritable tail, so a string it returns lasts
 * only until the next one is built from it. Binary reads try the prepared in-memory files first
 * and then the file system, and both routes share one set of buffer rules. Documents are measured,
 * rewound and parsed into a single block, which ixau_ngp_free_xml releases together with the
 * document.
 */
#include "ngp/ixau-ngp-file.h"

#include <string.h>

#include "heap/ixau-heap.h"
#include "kzm-fs.h"
#include "kzm-mdigest.h"
#include "kzm-printf.h"
#include "kzm-vfs.h"
#include "log/ixau-log.h"

namespace {


enum { XML_CREATE_FLAGS = 0x11, XML_LONG_DOCUMENT = 0x1000, XML_SHORT_NODES = 65535 };

// Adapts kzm_fs_read to the reader callback of the property calls; the sizing pass and the parse
// both use it.
int32_t read_part(uint32_t fd, void *buffer, uint32_t size, void *) { return kzm_fs_read((int32_t)fd, buffer, size); }

// The memory a document of the file needs and the create flags, or -1.
int32_t document_size(int32_t fd, uint32_t *flags) {
  uint32_t nodes = 0, values = 0, names = 0;
  int32_t size = property_read_query_memsize(read_part, (uint32_t)fd, &nodes, &values);
  *flags = XML_CREATE_FLAGS;
  // A failed first query or more than 65535 nodes switches to the long form. The first query has
  // moved the file position, so the file is rewound and measured again; size and flags must
  // describe the same form.
  if (size < 0 || nodes > XML_SHORT_NODES) {
    kzm_fs_lseek(fd, 0, 0);
    size = property_read_query_memsize_long(read_part, (uint32_t)fd, &nodes, &values, &names);
    *flags |= XML_LONG_DOCUMENT;
  }
  return size;
}

}  // namespace

void ixau_ngp_path_init(ixau_ngp_path *path, const char *dir) {
  size_t length = strlen(dir);
  // The 2 covers an added slash and the terminator. For "a/b" the text becomes "a/b/" with the
  // tail at offset 4.
  path->text = static_cast<char *>(ixau_malloc((int32_t)(length + 2 + IXAU_NGP_TAIL_ROOM)));
  memcpy(path->text, dir, length);
  // The empty test comes first because dir[length - 1] would read before the string; an empty
  // directory becomes "/".
  if (length == 0 || dir[length - 1] != '/') path->text[length++] = '/';
  path->tail = path->text + length;
  *path->tail = '\0';
}

const char *ixau_ngp_path_at(ixau_ngp_path *path, const char *relative) {
  // Strictly less, so the terminator fits in the tail room as well.
  IXAU_ASSERT(strlen(relative) < IXAU_NGP_TAIL_ROOM);
  strcpy(path->tail, relative);
  return path->text;
}

const char *ixau_ngp_path_item(ixau_ngp_path *path, const char *folder, const char *name) {
  char md5[IXAU_NGP_MD5_NAME];
  ixauloc_ngp_md5_name(name, md5, sizeof md5);
  // The name enters the path only as its digest, so its length and characters do not affect the
  // tail.
  std_snprintf(path->tail, IXAU_NGP_TAIL_ROOM, "%s/%s", folder, md5);
  return path->text;
}

void ixau_ngp_path_free(ixau_ngp_path *path) {
  ixau_free(path->text);
  *path = {};
}

void ixauloc_ngp_md5_name(const char *name, char *out, int32_t size) {
  uint8_t digest[16];
  mdigest_calc(MDIGEST_MD5, name, (uint32_t)strlen(name), digest, sizeof digest);
  std_snprintf(out, size, "%{md5}", digest);
}

namespace {

// The buffer rules of a binary read over a file of `length` bytes (-1:
// too long to read), whose first bytes `read` copies (bytes it got).
template <typename Read>
int32_t read_counted(uint8_t **buffer, int32_t size, const char *path, int32_t count, int32_t length, Read read) {
  // A negative count asks for the whole file. If length is also -1, the count stays negative and
  // is refused below.
  if (count < 0) count = length;
  bool own = *buffer == nullptr;
  if (count < 0 || (!own && count > size)) {
    ixau_log_warning(ixau_module_ngp, "binary file[%s] read buf size error(%d/%d).", path, count, size);
    return IXAU_E_FILE;
  }
  if (own) {
    // Leaves at least four zero bytes after the data, rounded to 4: count 5 allocates 12 and count
    // 0 allocates 4, so an empty file still yields a buffer.
    int32_t allocated = (count + 4 + 3) & ~3;
    *buffer = static_cast<uint8_t *>(ixau_malloc(allocated));
    memset(*buffer, 0, (size_t)allocated);
  } else {
    memset(*buffer, 0, (size_t)size);
  }
  int32_t got = count ? read(*buffer, count) : 0;
  // A short read counts as a failure. A buffer allocated here is then freed and the caller's
  // pointer reset, while a buffer the caller supplied stays with the caller, already overwritten.
  if (got == count) return count;
  ixau_log_warning(ixau_module_ngp, "binary file[%s] read failed[%#x].", path, (unsigned)got);
  if (own) {
    ixau_free(*buffer);
    *buffer = nullptr;
  }
  return IXAU_E_FILE;
}

}  // namespace

int32_t ixau_ngp_read_binary(uint8_t **buffer, int32_t size, const char *path, int32_t count, bool quiet) {
  if (const std::vector<uint8_t> *bytes = ixau_ngp_find_prepared_file(path)) {
    const int32_t length = (int32_t)bytes->size();
    return read_counted(buffer, size, path, count, length, [&](uint8_t *to, int32_t wanted) {
      // Copies no more than the prepared file holds. A larger request comes back short and
      // read_counted reports it as failed.
      const int32_t got = wanted < length ? wanted : length;
      memcpy(to, bytes->data(), (size_t)got);
      return got;
    });
  }
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd <= 0) {
    if (!quiet) ixau_log_warning(ixau_module_ngp, "binary file[%s] open failed[%#x].", path, (unsigned)fd);
    return IXAU_E_NOT_FOUND;
  }
  int32_t length = 0;
  kzm_stat st;
  // The file size is needed only when no count was given; otherwise length stays 0 and goes
  // unused.
  if (count < 0) {
    if (!kzm_fs_fstat(fd, &st)) {
      ixau_log_warning(ixau_module_ngp, "binary file[%s] get stat failed.", path);
      kzm_fs_close(fd);
      return IXAU_E_FILE;
    }
    // The limit keeps the padding added in read_counted within 32 bits: 0x7FFFFFF0 plus 7 still
    // fits.
    length = st.st_size > 0x7FFFFFF0 ? -1 : (int32_t)st.st_size;
  }
  int32_t result = read_counted(buffer, size, path, count, length,
                                [fd](uint8_t *to, int32_t wanted) { return kzm_fs_read(fd, to, (uint32_t)wanted); });
  kzm_fs_close(fd);
  return result;
}

property ixau_ngp_read_xml(const char *path, bool quiet) {
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd <= 0) {
    if (!quiet) ixau_log_warning(ixau_module_ngp, "xml file[%s] open failed[%#x].", path, (unsigned)fd);
    return nullptr;
  }
  uint32_t flags;
  int32_t size = document_size(fd, &flags);
  property prop = nullptr;
  if (size <= 0) {
    ixau_log_warning(ixau_module_ngp, "xml file[%s] size check failed[%#x].", path, (unsigned)size);
  } else {
    // The sizing pass has consumed the file, so the parse must start again from the beginning.
    kzm_fs_lseek(fd, 0, 0);
    void *memory = ixau_malloc(size);
    prop = property_create(flags, memory, (uint32_t)size);
    if (!prop) {
      ixau_log_warning(ixau_module_ngp, "xml file[%s] create failed.", path);
      // Without a document nothing else holds the block, so it is freed directly. After a failed
      // parse the document exists, and ixau_ngp_free_xml releases both.
      ixau_free(memory);
    } else {
      int32_t rc = property_read(prop, nullptr, read_part, (uint32_t)fd);
      if (rc <= 0) {
        ixau_log_warning(ixau_module_ngp, "xml file[%s] read failed[%#x].", path, (unsigned)rc);
        ixau_ngp_free_xml(prop);
        prop = nullptr;
      }
    }
  }
  kzm_fs_close(fd);
  return prop;
}

void ixau_ngp_free_xml(property prop) {
  if (!prop) return;
  // Fetched before the destroy call, since the document cannot be asked for its buffer afterwards.
  void *memory = property_get_buffer(prop);
  property_destroy(prop);
  ixau_free(memory);
}
