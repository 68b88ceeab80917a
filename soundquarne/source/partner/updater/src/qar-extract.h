// The archive inside a package: "QAR", a member count, then each member's
// 144-byte record (name, size) and its bytes, read strictly in order and
// written below the volume's tmp folder.
#ifndef PARTNER_UPDATER_QAR_EXTRACT_H
#define PARTNER_UPDATER_QAR_EXTRACT_H

#include <cstdint>
#include <functional>

namespace MirtOvOnlineUpdater {

class CpkFileStream;
class UpdateWorkVolume;

enum class ExtractOutcome { Complete, Canceled, Failed };

struct ExtractHooks {
  // Asked before each member and after each chunk copied.
  std::function<bool()> canceled;
  // The package's read position after each chunk copied.
  std::function<void(uint64_t position)> progress;
};

// Reads from block 0 of the package.
ExtractOutcome ExtractQarArchive(CpkFileStream &package, UpdateWorkVolume &volume, const ExtractHooks &hooks);

}  // namespace MirtOvOnlineUpdater

#endif
