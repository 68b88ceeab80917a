// QCTestSpace::CDRMRead: the storage read check of the QC board.
#include "kzm-vfs.h"
#include "qc/qc-components.h"
#include "testmenu-base.h"

namespace QCTestSpace {

namespace {

const char kZeroFile[] = "/data/graphics/zerofill.bin";
constexpr uint32_t kReadOnly = 1;
constexpr uint32_t kFileMode = 420;
constexpr int32_t kLineX = 896, kLineY = 1080;

}  // namespace

bool CDRMRead::Initialize(int32_t priority) {
  Create(priority);
  state_ = 0;
  block_ = std::make_unique<uint8_t[]>(kBlockSize);
  return true;
}

void CDRMRead::Release() {
  if (fd_ > 0) kzm_fs_close(fd_);
  fd_ = 0;
  block_.reset();
}

void CDRMRead::EndPass() {
  ++pass_;
  if (fd_ > 0 && kzm_fs_close(fd_) != 0) ++close_errors_;
  fd_ = 0;
  wait_ = 0;
  state_ = restart_ ? 0 : 1;
  restart_ = false;
}

bool CDRMRead::Update() {
  if (!block_) return false;
  switch (state_) {
    case 0:
      wait_ = open_errors_ = read_errors_ = data_errors_ = close_errors_ = clean_blocks_ = 0;
      pass_ = 1;
      state_ = 1;
      break;
    case 1:
      fd_ = kzm_fs_open(kZeroFile, kReadOnly, kFileMode);
      if (fd_ < 1) {
        fd_ = 0;
        ++open_errors_;
        state_ = 4;
      } else {
        wait_ = 0;
        state_ = 2;
      }
      break;
    case 2:
      if (kzm_fs_read(fd_, block_.get(), kBlockSize) == kBlockSize) {
        wait_ = 0;
        state_ = 3;
      } else {
        ++read_errors_;
        state_ = 4;
      }
      break;
    case 3: {
      bool clean = true;
      for (int32_t i = 0; i < kBlockSize && clean; ++i) clean = block_[i] == 0;
      if (clean)
        ++clean_blocks_;
      else
        ++data_errors_;
      state_ = 4;
      break;
    }
    default:
      if (++wait_ >= kPassFrames) EndPass();
      break;
  }
  return true;
}

void CDRMRead::Draw() {
  bool clean = read_errors_ <= 0 && data_errors_ <= 0;
  PrintTextEx(kLineX, kLineY, clean ? kTestMenuGreen : kTestMenuRed, 5, kTestMenuAlignLeft,
              "%d,%d/%d", read_errors_, data_errors_, pass_);
}

}  // namespace QCTestSpace
