// The operator's id display of the attract loop: with no credit in the
// machine, three START presses within 60 frames, the third held until
// frame 120, darken the screen and print the software, system and
// hardware ids for 1200 frames or until START goes down again. Process
// 100, started and ended by the main flow. Main thread only.
#ifndef UI_SERIAL_NUMBER_H
#define UI_SERIAL_NUMBER_H

#include <cstdint>

#include "app-process.h"
#include "tl2d-primitive.h"

class CDispatcher;

enum { kSerialNumberProcessId = 100 };
enum { kSerialDisplayOff = 0, kSerialDisplayAttract = 1, kSerialDisplayOther = 2 };

class CDispSerialNumber : public CProcess {
 public:
  bool Attach() override;
  void Detach() override;
  void Move() override;
  void Render() override;

  bool IsShown() const { return shown_; }

 private:
  void Close();
  void Watch();

  TL2D::CBoxFillPrim veil_;
  bool shown_ = false;
  int32_t counter_ = 0;
  int32_t step_ = 0;
  int32_t phase_ = 0;
};

// Mode 1 enables the gesture; 0 and 2 disable it.
void SetSerialDisplayMode(int32_t mode);
int32_t GetSerialDisplayMode();
bool IsSerialDisplayEnabled();

CProcess *MakeSerialNumberDisplay();
// A create mail for process 100; a dispose mail when it exists.
void StartSerialNumberDisplay(CDispatcher *dispatcher);
void StopSerialNumberDisplay(CDispatcher *dispatcher);

#endif
