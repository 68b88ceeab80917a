// The ROM check's data checks over the shell's checkers: the data-file
// checker over the outside check library and the data-store checker over
// the store's file list.
#include "app-rom-check.h"
#include "testmenu-data-checks.h"

namespace {

class ShellDataChecks : public TestMenuDataChecks {
 public:
  ShellDataChecks(const char *root, const char *library_path) : store_(root) {
    files_.Init(library_path);
  }

  void StepFiles() override { files_.Step(); }
  uint64_t GetFilesTotal() const override { return files_.GetTotal(); }
  uint64_t GetFilesChecked() const override { return files_.GetChecked(); }
  bool AreFilesInProgress() const override { return files_.IsInProgress(); }
  void FinishFiles() override { files_.Finish(); }
  bool DidFilesSucceed() const override { return files_.IsSuccess(); }
  void StartStore() override { store_.Start(1); }
  void AbortStore() override { store_.Abort(); }
  uint64_t GetStoreTotal() const override { return store_.GetTotalBytes(); }
  uint64_t GetStoreChecked() const override { return store_.GetCheckedBytes(); }
  int32_t GetStoreState() const override { return store_.GetState(); }

 private:
  CRomFileChecker files_;
  CExtDrmFSChecker store_;
};

}  // namespace

TestMenuDataChecks *CreateShellDataChecks(const char *root, const char *library_path) {
  return new ShellDataChecks(root, library_path);
}
