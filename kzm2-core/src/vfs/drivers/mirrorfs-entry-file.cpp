// Entry files: a directory's list of 64-byte path records, streamed in
// chunks of 8. A change is written as a new list into the alternate copy
// on the reader's mirror, committed, spread to the other mirrors and then
// promoted, so the old list stays in force until the new one is complete.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "vfs/drivers/sysdep-fs.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);

constexpr uint32_t kRecord = MIRRORFS_RECORD_SIZE;
constexpr uint32_t kChunkRecords = MIRRORFS_CHUNK_RECORDS;
// Repairs of one opening: a list that a repair could not store is not
// repaired for ever.
constexpr int kMaxRepairs = 3;
constexpr uint32_t kNoLink = 0xFFFFFFFFu;

// Names already seen, in the order they were added, chained by the first
// byte of their digest.
struct duplicate_set {
  uint32_t capacity;
  uint32_t count;
  uint32_t heads[256];
  uint32_t *links;
  uint8_t *records;
};

bool set_create(duplicate_set *set, uint32_t capacity) {
  uint32_t size = capacity * (kRecord + 4);
  uint8_t *memory = static_cast<uint8_t *>(kzm_heap_alloc(nullptr, size, 0));
  if (!memory) return false;
  set->capacity = capacity;
  set->count = 0;
  std::memset(set->heads, 0xFF, sizeof set->heads);
  set->records = memory;
  set->links = reinterpret_cast<uint32_t *>(memory + capacity * kRecord);
  return true;
}

void set_destroy(duplicate_set *set) { kzm_heap_free(set->records); }

uint8_t chain_of(const uint8_t *record) {
  uint8_t digest[20];
  mdigest_calc(MDIGEST_SHA1, record, kRecord, digest, sizeof digest);
  return digest[0];
}

bool set_has(const duplicate_set *set, const uint8_t *record, uint8_t chain) {
  for (uint32_t i = set->heads[chain]; i != kNoLink; i = set->links[i])
    if (std::memcmp(set->records + i * kRecord, record, kRecord) == 0) return true;
  return false;
}

void set_add(duplicate_set *set, const uint8_t *record, uint8_t chain) {
  uint32_t i = set->count++;
  std::memcpy(set->records + i * kRecord, record, kRecord);
  set->links[i] = set->heads[chain];
  set->heads[chain] = i;
}

void log_duplicate(const mirrorfs_mount *mount, const uint8_t *record) {
  if (!mount->log) return;
  char text[MIRRORFS_TEXT_SIZE + 1];
  std::memcpy(text, record, kRecord);
  text[kRecord] = 0;
  log_warning(MIRRORFS_MODULE, "duplicated entry %s detected. remove it.", text);
}

// Copies the reader's remaining chunks unchanged, starting with the rest
// of the current one.
int32_t copy_rest(mirrorfs_entry_update *u, const uint8_t *chunk, uint32_t from, uint32_t count) {
  int32_t r = mirrorfs_entry_file_write_records(u, chunk + from * kRecord, count - from);
  uint8_t next[MIRRORFS_CHUNK_SIZE];
  while (r >= 0 && count == kChunkRecords) {
    r = mirrorfs_entry_file_read_chunk(u->reader.fd, next);
    if (r < 0) break;
    count = (uint32_t)r;
    r = mirrorfs_entry_file_write_records(u, next, count);
  }
  return r;
}

int32_t repair_with(mirrorfs_entry_update *u, duplicate_set *set) {
  uint8_t chunk[MIRRORFS_CHUNK_SIZE];
  uint32_t count = kChunkRecords;
  while (count == kChunkRecords) {
    int32_t r = mirrorfs_entry_file_read_chunk(u->reader.fd, chunk);
    if (r < 0) return r;
    count = (uint32_t)r;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t *record = chunk + i * kRecord;
      uint8_t chain = chain_of(record);
      if (set_has(set, record, chain)) {
        log_duplicate(u->mount, record);
        continue;
      }
      if (set->count == set->capacity) {
        r = mirrorfs_entry_file_write_records(u, set->records, set->count);
        return r < 0 ? r : copy_rest(u, chunk, i, count);
      }
      set_add(set, record, chain);
    }
  }
  return mirrorfs_entry_file_write_records(u, set->records, set->count);
}

int32_t repair(mirrorfs_entry_update *u) {
  duplicate_set set;
  if (!set_create(&set, u->mount->nr_entry)) return kNoMem;
  int32_t r = mirrorfs_pristine_file_seek(&u->reader, 0) < 0 ? kIo : 0;
  if (r >= 0) r = mirrorfs_entry_file_open_writer(u);
  if (r >= 0) r = repair_with(u, &set);
  set_destroy(&set);
  u->modified = r >= 0;
  return r;
}

void discard_writer(mirrorfs_entry_update *u, mirrorfs_device *mirror) {
  if (u->writer_open) mirrorfs_pristine_file_release(&u->writer);
  u->writer_open = 0;
  mirrorfs_pristine_file_delete(mirror, &u->reader.path, 1);
}

// 1 listed, 0 not listed, or the error of the seek or read.
int32_t is_listed(mirrorfs_entry_update *u, const mirrorfs_pristine_path *path) {
  int32_t r = mirrorfs_pristine_file_seek(&u->reader, 0);
  if (r < 0) return r;
  uint8_t chunk[MIRRORFS_CHUNK_SIZE];
  for (;;) {
    int32_t count = mirrorfs_entry_file_read_chunk(u->reader.fd, chunk);
    if (count < 0) return count;
    if (mirrorfs_entry_file_find_record(chunk, (uint32_t)count, path) >= 0) return 1;
    if ((uint32_t)count < kChunkRecords) return 0;
  }
}

}  // namespace

extern "C" {

int32_t mirrorfs_entry_file_find_record(const uint8_t *records, uint32_t count,
                                        const mirrorfs_pristine_path *path) {
  for (uint32_t i = 0; i < count; ++i)
    if (std::memcmp(records + i * kRecord, path->text, kRecord) == 0) return (int32_t)i;
  return -1;
}

int32_t mirrorfs_entry_file_read_chunk(int32_t fd, uint8_t *chunk) {
  uint32_t got = 0;
  while (got < MIRRORFS_CHUNK_SIZE) {
    int32_t r = kzm_fs_read(fd, chunk + got, MIRRORFS_CHUNK_SIZE - got);
    if (r < 0) return r;
    if (r == 0) break;
    got += (uint32_t)r;
  }
  return got % kRecord ? kIo : (int32_t)(got / kRecord);
}

int32_t mirrorfs_entry_file_write_records(mirrorfs_entry_update *update, const uint8_t *records,
                                          uint32_t count) {
  if (count == 0) return 0;
  return mirrorfs_pristine_file_write(&update->writer, records, count * kRecord);
}

int32_t mirrorfs_entry_file_open_writer(mirrorfs_entry_update *update) {
  if (update->writer_open) return 0;
  int32_t r = mirrorfs_pristine_file_create(&update->writer, update->mount,
                                            update->reader.mirror, &update->reader.path,
                                            KZM_O_RDWR, 1);
  if (r >= 0) update->writer_open = 1;
  return r;
}

int32_t mirrorfs_entry_file_open(mirrorfs_entry_update *update, mirrorfs_mount *mount,
                                 const mirrorfs_pristine_path *dir) {
  for (int repairs = 0;; ++repairs) {
    update->mount = mount;
    int32_t r = mirrorfs_mirror_open_pristine_file(&update->reader, mount, dir, KZM_O_RDWR);
    if (r < 0) return r;
    update->writer_open = 0;
    update->modified = 0;
    if (update->reader.deduplicated) return 0;
    if (repairs == kMaxRepairs) {
      mirrorfs_entry_file_close(update);
      return kIo;
    }
    r = repair(update);
    int32_t closed = mirrorfs_entry_file_close(update);
    if (r < 0) return r;
    if (closed < 0) return closed;
  }
}

int32_t mirrorfs_entry_file_open_parent(mirrorfs_entry_update *update, mirrorfs_mount *mount,
                                        const mirrorfs_pristine_path *path) {
  mirrorfs_pristine_path parent = *path;
  mirrorfs_pristine_path_parent(&parent);
  return mirrorfs_entry_file_open(update, mount, &parent);
}

int32_t mirrorfs_entry_file_lookup(mirrorfs_entry_update *update,
                                   const mirrorfs_pristine_path *path) {
  int32_t r = is_listed(update, path);
  return r < 0 ? kIo : r;
}

// A list that already says what the change asks for is left alone without
// a writer: a new copy written only to be deleted again would cost the
// store host syncs for nothing.
int32_t mirrorfs_entry_file_add(mirrorfs_entry_update *update,
                                const mirrorfs_pristine_path *path) {
  int32_t r = is_listed(update, path);
  if (r != 0) return r < 0 ? r : 0;
  r = mirrorfs_pristine_file_seek(&update->reader, 0);
  if (r >= 0) r = mirrorfs_entry_file_open_writer(update);
  if (r < 0) return r;
  uint8_t chunk[MIRRORFS_CHUNK_SIZE + kRecord];
  for (;;) {
    int32_t count = mirrorfs_entry_file_read_chunk(update->reader.fd, chunk);
    if (count < 0) return count;
    if (mirrorfs_entry_file_find_record(chunk, (uint32_t)count, path) >= 0) return 0;
    if ((uint32_t)count < kChunkRecords) {
      std::memcpy(chunk + count * kRecord, path->text, kRecord);
      r = mirrorfs_entry_file_write_records(update, chunk, (uint32_t)count + 1);
      if (r < 0) return r;
      update->modified = 1;
      return 1;
    }
    r = mirrorfs_entry_file_write_records(update, chunk, (uint32_t)count);
    if (r < 0) return r;
  }
}

int32_t mirrorfs_entry_file_remove(mirrorfs_entry_update *update,
                                   const mirrorfs_pristine_path *path) {
  int32_t r = is_listed(update, path);
  if (r <= 0) return r;
  r = mirrorfs_pristine_file_seek(&update->reader, 0);
  if (r >= 0) r = mirrorfs_entry_file_open_writer(update);
  if (r < 0) return r;
  uint8_t chunk[MIRRORFS_CHUNK_SIZE];
  bool removed = false;
  for (;;) {
    int32_t count = mirrorfs_entry_file_read_chunk(update->reader.fd, chunk);
    if (count < 0) return count;
    if (count == 0) break;
    int32_t at = removed ? -1 : mirrorfs_entry_file_find_record(chunk, (uint32_t)count, path);
    if (at >= 0) {
      std::memcpy(chunk + at * kRecord, chunk + (count - 1) * kRecord, kRecord);
      --count;
      removed = true;
    }
    r = mirrorfs_entry_file_write_records(update, chunk, (uint32_t)count);
    if (r < 0) return r;
  }
  update->modified = removed;
  return removed ? 1 : 0;
}

int32_t mirrorfs_entry_file_close(mirrorfs_entry_update *update) {
  mirrorfs_device *mirror = update->reader.mirror;
  mirrorfs_pristine_file_release(&update->reader);
  if (!update->modified) {
    discard_writer(update, mirror);
    return 0;
  }
  update->modified = 0;
  int32_t r = mirrorfs_pristine_file_commit(&update->writer);
  if (r < 0) {
    discard_writer(update, mirror);
    return r;
  }
  uint32_t others = mirrorfs_mirror_copy_to_others(update->mount, &update->writer);
  // The new list's name and the rename over the old one: one folder flush.
  sysdep_fs_hold_folder_flushes();
  mirrorfs_pristine_file_release(&update->writer);
  update->writer_open = 0;
  int32_t promoted = mirrorfs_pristine_file_promote(mirror, &update->reader.path);
  int32_t flushed = sysdep_fs_release_folder_flushes();
  if (promoted >= 0) promoted = flushed;
  return others || promoted >= 0 ? 1 : kIo;
}

int32_t mirrorfs_entry_file_create(mirrorfs_mount *mount, const mirrorfs_pristine_path *dir,
                                   int exclusive) {
  uint32_t flags = KZM_O_RDWR | KZM_O_CREAT | (exclusive ? KZM_O_EXCL : KZM_O_TRUNC);
  mirrorfs_pristine_file h;
  int32_t r = mirrorfs_mirror_open_pristine_file(&h, mount, dir, flags);
  if (r < 0) return r;
  r = mirrorfs_pristine_file_commit(&h);
  if (r > 0) mirrorfs_mirror_copy_to_others(mount, &h);
  mirrorfs_pristine_file_release(&h);
  return r;
}

}  // extern "C"
