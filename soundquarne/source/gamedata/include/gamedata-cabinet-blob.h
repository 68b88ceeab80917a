// Stored settings records: one fixed-size record per file, kept whole as the
// binary node "/cabinet/<name>" of "/dev/nvram/rb_<name>.xml". The store
// commits a file at its close, so a write cut short leaves the previous
// document or the new one.
#ifndef GAMEDATA_CABINET_BLOB_H
#define GAMEDATA_CABINET_BLOB_H

#include <cstdint>

// A record and its document fit into this work area, else saving fails.
constexpr uint32_t kCabinetBlobWorkArea = 10240;

// True when the file was written; false (nothing touched) for length 0 or
// a record too large for the work area.
bool SaveCabinetBlob(const char *name, const void *record, uint32_t length);
// True when the record was read; the record is unchanged otherwise. A
// stored record shorter than length fills its first bytes only.
bool LoadCabinetBlob(const char *name, void *record, uint32_t length);
// The "vcoin" record: bytes read, a negative code, or 0 when its file could
// not be opened or parsed.
int32_t LoadVirtualCoinBlob(void *buffer, uint32_t length);

#endif
