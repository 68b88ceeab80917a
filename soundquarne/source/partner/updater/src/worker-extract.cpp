// The extraction of the package's archive into tmp, and the commit and
// flush that make tmp the ex folder.
#include <memory>

#include "cpk-file-stream.h"
#include "download-worker.h"
#include "kzm-log.h"
#include "qar-extract.h"
#include "update-work-volume.h"

namespace MirtOvOnlineUpdater {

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
  ExtractHooks hooks;
  hooks.canceled = [this] { return WaitOrCanceled(1); };
  hooks.progress = [this](uint64_t position) {
    extracted_size_ = position;
    SetState(ExtractingPackage);
  };
  switch (ExtractQarArchive(*package, volume, hooks)) {
    case ExtractOutcome::Canceled:
      return {&WorkerImpl::StateFunc_Canceled};
    case ExtractOutcome::Failed:
      return {&WorkerImpl::StateFunc_FatalError};
    case ExtractOutcome::Complete:
      break;
  }
  extracted_size_ = package_size_;
  return {&WorkerImpl::StateFunc_FlushingVolume};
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
