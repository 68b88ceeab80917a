// The last-boot record: the major version and software id code of the
// software that booted the cabinet before, in "/dev/nvram/qn_lb.xml". The
// record read first stays as read for the whole run, so later readers see
// the previous boot even after the file was rewritten with this one.
#ifndef GAMEDATA_LAST_BOOT_H
#define GAMEDATA_LAST_BOOT_H

#include <cstdint>

constexpr int32_t kSoftwareMajorVersion = 4;

struct LastBootRecord {
  int32_t major_version;  // -1 when there is none
  char soft_id_code[24];  // or "NOEXIST" (no file), "ERROR" (no readable code)
};

// The record of one process: loaded on first use, then kept.
class CLastBootRecordCache {
 public:
  const LastBootRecord &Load();
  // Loads first, then writes this software's version and the environment's
  // "/env/profile/soft_id_code"; nothing is written without that value.
  void Save();

 private:
  LastBootRecord record_{-1, {}};
  bool loaded_ = false;
};

void ClearLastBootRecord(LastBootRecord *record);

// The process's record.
const LastBootRecord &LoadLastBootRecord();
void SaveLastBootRecord();

#endif
