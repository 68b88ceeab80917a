#include "qar-extract.h"

#include <cstring>
#include <memory>
#include <string>

#include "cpk-file-stream.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "update-work-volume.h"

namespace MirtOvOnlineUpdater {

namespace {

constexpr uint32_t kQarCopyStep = 1 << 20;
constexpr size_t kQarRecordBytes = 144;

uint32_t QarLe32(const uint8_t *bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

ExtractOutcome CopyQarMember(CpkFileStream &package, uint32_t size, int32_t destination, const ExtractHooks &hooks) {
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[size < kQarCopyStep ? size + 1 : kQarCopyStep]);
  for (uint32_t left = size; left > 0;) {
    uint32_t step = left < kQarCopyStep ? left : kQarCopyStep;
    if (package.Read(buffer.get(), step) != static_cast<int32_t>(step)) {
      log_warning("OUL", "Failed to read pkg file.");
      return ExtractOutcome::Failed;
    }
    if (kzm_fs_write(destination, buffer.get(), step) != static_cast<int32_t>(step)) {
      log_warning("OUL", "Failed to write dst file.");
      return ExtractOutcome::Failed;
    }
    left -= step;
    if (hooks.canceled()) return ExtractOutcome::Canceled;
    hooks.progress(static_cast<uint64_t>(package.Tell()));
  }
  return ExtractOutcome::Complete;
}

ExtractOutcome ExtractQarMember(CpkFileStream &package, UpdateWorkVolume &volume, const ExtractHooks &hooks) {
  uint8_t record[kQarRecordBytes] = {};
  if (package.Read(record, sizeof record) != static_cast<int32_t>(sizeof record)) {
    log_warning("OUL", "QARFILEINFO can't be read.");
    return ExtractOutcome::Failed;
  }
  char name[kMemberNameBytes];
  std::memcpy(name, record, sizeof name);
  log_info("OUL", "Extracting %s", std::string(name, strnlen(name, sizeof name)).c_str());
  int32_t destination = volume.CreateExtractFile(name);
  if (destination <= 0) {
    log_warning("OUL", "Failed to create dst file.");
    return ExtractOutcome::Failed;
  }
  ExtractOutcome outcome = CopyQarMember(package, QarLe32(record + kMemberNameBytes), destination, hooks);
  kzm_fs_close(destination);
  return outcome;
}

}  // namespace

ExtractOutcome ExtractQarArchive(CpkFileStream &package, UpdateWorkVolume &volume, const ExtractHooks &hooks) {
  uint8_t head[8] = {};
  package.SeekToBlock(0);
  if (package.Read(head, sizeof head) != static_cast<int32_t>(sizeof head) || std::memcmp(head, "QAR", 3) != 0) {
    log_warning("OUL", "FILE IS NOT QAR FORMAT.");
    return ExtractOutcome::Failed;
  }
  auto count = static_cast<int32_t>(QarLe32(head + 4));
  log_info("OUL", "QAR file count = %d", count);
  for (int32_t member = 0; member < count; ++member) {
    if (hooks.canceled()) return ExtractOutcome::Canceled;
    ExtractOutcome outcome = ExtractQarMember(package, volume, hooks);
    if (outcome != ExtractOutcome::Complete) return outcome;
  }
  return ExtractOutcome::Complete;
}

}  // namespace MirtOvOnlineUpdater
