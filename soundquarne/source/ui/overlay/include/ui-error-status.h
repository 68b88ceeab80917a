// The box that tells the operator why the cabinet cannot run: a device
// that failed at boot, or a network or service condition the credit
// library reports. One instance for the whole run, created by the
// application at start, filled by the boot scene and drawn by the scenes
// that show it. Main thread only.
#ifndef UI_ERROR_STATUS_H
#define UI_ERROR_STATUS_H

#include <cstdint>

#include "app-menu-component.h"
#include "ui-font-string.h"

enum { kErrorLayout = 0, kNoticeLayout = 1 };
enum { kHintNone = 0, kHintTest = 1, kHintOffline = 2, kHintStandby = 3 };
// kStatusProcessFault: a process the game asked for cannot be created; the
// number is its id.
enum { kStatusNone = 0, kStatusBlank = 16, kStatusOtherNetwork = 17, kStatusProcessFault = 33, kLastStatus = 33 };

constexpr int32_t kErrorStatusDetailLines = 6;

class CErrorStatus : public CMenuComponentBase {
 public:
  ~CErrorStatus() override = default;

  // The ten lines set up (font 4, white, the priority, empty, hidden) at
  // (186, 581).
  bool Create(int32_t priority) override;
  void Release() override {}
  bool Update() override { return IsActive(); }
  void Draw() override;
  void Reset() override {}
  void SetVisible(bool visible) override;

  // The status a credit-library name stands for, with the number.
  bool SetStatusByName(const char *name, int32_t number);
  void RaiseUsbIoError() { SetStatus(1, 0); }
  void RaiseTouchPanelError() { SetStatus(3, 0); }
  void RaiseBackupDataError() { SetStatus(4, 0); }
  void RaiseCardUnitError() { SetStatus(5, 0); }
  void RaisePwioError() { SetStatus(6, 0); }
  void RaisePrinterError() { SetStatus(30, 0); }
  void RaiseCameraError() { SetStatus(31, 0); }
  void RaiseNetworkDeviceError(int32_t number) { SetStatus(32, number); }
  void RaiseProcessFault(int32_t process_id) { SetStatus(kStatusProcessFault, process_id); }

  // False when the status is already shown; an out-of-range status is
  // ignored (true). A status with a code tells the partner board.
  bool SetStatus(int32_t status, int32_t number);
  int32_t GetStatus() const { return status_; }
  int32_t GetLayout() const { return layout_; }
  // The hints of the shown status in the region's table; 0 above 33.
  int32_t GetFirstHint() const;
  int32_t GetSecondHint() const;
  const CFontString &GetLine(int32_t line) const { return lines_[line]; }

  enum { kTitleLine, kCodeLine, kFirstDetailLine, kFirstHintLine = 8, kSecondHintLine, kLineCount };

 private:
  void DrawLine(int32_t line, int32_t extraY);

  int32_t layout_ = kErrorLayout;
  int32_t status_ = kStatusNone;
  int32_t detailCount_ = 0;
  CFontString lines_[kLineCount];
};

CErrorStatus *GetErrorStatus();
// The status of a credit-library name: the fixed names, else 16 when the
// online service's status word 1 is 2012, else 17.
int32_t StatusFromName(const char *name);

#endif
