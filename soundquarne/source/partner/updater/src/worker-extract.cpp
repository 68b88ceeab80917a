// The extraction of the package's archive into tmp, and the commit and
// flush that make tmp the ex folder. Member names are checked before any
// file is made, so nothing is written outside tmp.
#include <cstring>
#include <memory>
#include <string>

#include "cpk-file-stream.h"
#include "download-worker.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "update-work-volume.h"

namespace MirtOvOnlineUpdater {

namespace {

constexpr uint32_t kCopyStep = 1 << 20;
constexpr size_t kMemberRecordBytes = 144;

uint32_t MemberSize(const uint8_t *record) {
  const uint8_t *size = record + kMemberNameBytes;
  return uint32_t{size[0]} | uint32_t{size[1]} << 8 | uint32_t{size[2]} << 16 | uint32_t{size[3]} << 24;
}

}  // namespace

StateStep WorkerImpl::StateFunc_ExtractFiles() {
  log_info("OUL", "StateFunc_ExtractFiles");
  extracted_size_ = 0;
  SetState(ExtractingPackage);
  if (WaitOrCanceled(1)) return {&WorkerImpl::StateFunc_Canceled};
  UpdateWorkVolume volume(settings_);
  std::shared_ptr<CpkFileStream> package = CpkFileStream::Open(cache_file_path_);
  if (!package) {
    log_warning("OUL", "FILE IS NOT CPK FORMAT.");
    return {&WorkerImpl::StateFunc_FatalError};
  }
  uint8_t head[8] = {};
  package->SeekToBlock(0);
  if (package->Read(head, sizeof head) != static_cast<int32_t>(sizeof head) || std::memcmp(head, "QAR", 3) != 0) {
    log_warning("OUL", "FILE IS NOT QAR FORMAT.");
    return {&WorkerImpl::StateFunc_FatalError};
  }
  int32_t count = static_cast<int32_t>(uint32_t{head[4]} | uint32_t{head[5]} << 8 | uint32_t{head[6]} << 16 |
                                       uint32_t{head[7]} << 24);
  log_info("OUL", "QAR file count = %d", count);
  StateStep failed = ExtractMembers(*package, count, volume);
  if (failed.next) return failed;
  extracted_size_ = package_size_;
  return {&WorkerImpl::StateFunc_FlushingVolume};
}

StateStep WorkerImpl::ExtractMembers(CpkFileStream &package, int32_t count, UpdateWorkVolume &volume) {
  for (int32_t member = 0; member < count; ++member) {
    if (WaitOrCanceled(1)) return {&WorkerImpl::StateFunc_Canceled};
    uint8_t record[kMemberRecordBytes] = {};
    if (package.Read(record, sizeof record) != static_cast<int32_t>(sizeof record)) {
      log_warning("OUL", "QARFILEINFO can't be read.");
      return {&WorkerImpl::StateFunc_FatalError};
    }
    char name[kMemberNameBytes];
    std::memcpy(name, record, sizeof name);
    log_info("OUL", "Extracting %s", std::string(name, strnlen(name, sizeof name)).c_str());
    int32_t destination = volume.CreateExtractFile(name);
    if (destination <= 0) {
      log_warning("OUL", "Failed to create dst file.");
      return {&WorkerImpl::StateFunc_FatalError};
    }
    StateStep failed = CopyMember(package, MemberSize(record), destination);
    kzm_fs_close(destination);
    if (failed.next) return failed;
  }
  return {};
}

StateStep WorkerImpl::CopyMember(CpkFileStream &package, uint32_t size, int32_t destination) {
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[size < kCopyStep ? size + 1 : kCopyStep]);
  for (uint32_t left = size; left > 0;) {
    uint32_t step = left < kCopyStep ? left : kCopyStep;
    if (package.Read(buffer.get(), step) != static_cast<int32_t>(step)) {
      log_warning("OUL", "Failed to read pkg file.");
      return {&WorkerImpl::StateFunc_FatalError};
    }
    if (kzm_fs_write(destination, buffer.get(), step) != static_cast<int32_t>(step)) {
      log_warning("OUL", "Failed to write dst file.");
      return {&WorkerImpl::StateFunc_FatalError};
    }
    left -= step;
    if (WaitOrCanceled(1)) return {&WorkerImpl::StateFunc_Canceled};
    extracted_size_ = static_cast<uint64_t>(package.Tell());
    SetState(ExtractingPackage);
  }
  return {};
}

StateStep WorkerImpl::StateFunc_FlushingVolume() {
  log_info("OUL", "FlushingVolume");
  SetState(FlushingVolume);
  {
    UpdateWorkVolume volume(settings_);
    volume.CommitExtractDir();
    FlushVolume(volume, true);
  }
  if (WaitOrCanceled(0)) return {&WorkerImpl::StateFunc_Canceled};
  return {&WorkerImpl::StateFunc_Complete};
}

}  // namespace MirtOvOnlineUpdater
