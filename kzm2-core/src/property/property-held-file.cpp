// A document file read whole before its XML is read in place: one read
// call for the file instead of one per ring fill, and the reader scans
// contiguous bytes.
#include "property/property-held-file.h"

#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-vfs.h"

namespace {

const int32_t kSeekSet = 0;
const int32_t kSeekCur = 1;

// Where the file stands and how many bytes it has from there, or false when
// either is unknown.
bool measure(int32_t fd, int64_t *at, uint64_t *left) {
  kzm_stat st;
  if (!kzm_fs_fstat(fd, &st)) return false;
  *at = kzm_fs_lseek64(fd, 0, kSeekCur);
  if (*at < 0 || (uint64_t)*at > st.st_size) return false;
  *left = st.st_size - (uint64_t)*at;
  return true;
}

// Reads up to the end of the file into room bytes: the number read, or -1
// when a read fails or the file has room bytes or more.
int64_t read_to_end(int32_t fd, uint8_t *bytes, uint32_t room) {
  uint32_t done = 0;
  for (;;) {
    int32_t got = kzm_fs_read(fd, bytes + done, room - done);
    if (got < 0) return -1;
    if (got == 0) return done;
    done += (uint32_t)got;
    if (done >= room) return -1;
  }
}

}  // namespace

extern "C" {

int32_t property_held_file_take(property_istream *in, int32_t fd, property_held_file *held) {
  int64_t at = 0;
  uint64_t left = 0;
  if (!measure(fd, &at, &left) || left == 0) return 0;
  if (in->count + left > PROPERTY_HELD_FILE_BOUND) return 0;
  // One byte more than the size says tells a file that grew since.
  uint32_t room = (uint32_t)left + 1;
  auto *bytes = static_cast<uint8_t *>(kzm_heap_alloc(nullptr, in->count + room, 0));
  if (!bytes) return 0;
  if (in->count) property_istream_peek(in, bytes, in->count);
  int64_t got = read_to_end(fd, bytes + in->count, room);
  if (got < 0) {
    kzm_heap_free(bytes);
    return kzm_fs_lseek64(fd, at, kSeekSet) == at ? 0 : KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_IO);
  }
  *held = {bytes, in->count + (uint32_t)got};
  return 1;
}

void property_held_file_release(int32_t fd, property_held_file *held, uint32_t taken) {
  kzm_fs_lseek64(fd, (int64_t)taken - (int64_t)held->size, kSeekCur);
  kzm_heap_free(held->bytes);
}

}  // extern "C"
