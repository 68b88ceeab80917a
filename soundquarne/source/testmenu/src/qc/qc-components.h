// The QC board's two long-running blocks: the endless read check of the
// data storage and the IC card reader's block. The QC menu owns both,
// initialises them at attach, updates them once a frame and draws them.
#ifndef TESTMENU_QC_QC_COMPONENTS_H
#define TESTMENU_QC_QC_COMPONENTS_H

#include <cstdint>
#include <memory>

#include "app-menu-component.h"

namespace QCTestSpace {

// Reads the first 1 MB of "/data/graphics/zerofill.bin" once a pass, one
// pass about every five seconds, and counts what went wrong: a file that
// does not open, a short read, a block that is not all zero.
class CDRMRead : public CMenuComponentBase {
 public:
  static constexpr int32_t kBlockSize = 0x100000;
  static constexpr int32_t kPassFrames = 301;

  ~CDRMRead() override { Release(); }
  // Priority as the menu gives it; state 0 and the block buffer.
  bool Initialize(int32_t priority);
  void Release() override;
  bool Update() override;
  void Draw() override;
  // The pass under way ends, then the counts start again at pass 1.
  void RequestRestart() { restart_ = true; }

  int32_t GetReadErrors() const { return read_errors_; }
  int32_t GetDataErrors() const { return data_errors_; }
  int32_t GetOpenErrors() const { return open_errors_; }
  int32_t GetCleanBlocks() const { return clean_blocks_; }
  int32_t GetPass() const { return pass_; }

 private:
  void EndPass();

  std::unique_ptr<uint8_t[]> block_;
  int32_t state_ = 0;
  int32_t wait_ = 0;
  int32_t fd_ = 0;
  int32_t open_errors_ = 0, read_errors_ = 0, data_errors_ = 0, close_errors_ = 0;
  int32_t clean_blocks_ = 0;
  int32_t pass_ = 1;
  bool restart_ = false;
};

// Keeps the card reader reading (mode READ), stopped (STOP) or off (OFF),
// shows the last card's id for 180 frames from its read request and the
// keys pressed on the reader's pad, newest first.
class CCardUnit : public CMenuComponentBase {
 public:
  enum { kModeRead = 0, kModeStop = 1, kModeOff = 2, kModeCount = 3 };
  static constexpr int32_t kIdSize = 20;
  static constexpr int32_t kHistorySize = 12;

  bool Initialize(int32_t priority);
  bool Update() override;
  // The packet counts the QC menu measures of the reader's link.
  void DrawBlock(int32_t sent, int32_t ok, int32_t consecutive_errors) const;
  void StepMode(int32_t delta);
  int32_t GetMode() const { return mode_; }
  static const char *ModeName(int32_t mode);
  bool IsReading() const { return mode_ == kModeRead; }
  const char *GetCardIdText() const { return card_id_; }
  const char *GetHistory() const { return history_; }

 private:
  void TakeKeys();

  int32_t state_ = 0;  // 0 idle, 2 reading, 3 showing
  int32_t frames_ = 0;
  int32_t mode_ = kModeRead;
  bool card_found_ = false;
  char card_id_[kIdSize + 1] = {};
  char history_[kHistorySize + 1] = {};
};

}  // namespace QCTestSpace

#endif
