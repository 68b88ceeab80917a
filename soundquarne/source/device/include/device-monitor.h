// The cabinet's LCD monitor: its model, told by the ids of the attached
// displays, and backlight, brightness and contrast through the monitor's
// serial control. The game never opens that control, so the setters do
// nothing there.
#ifndef DEVICE_MONITOR_H
#define DEVICE_MONITOR_H

#include <cstddef>
#include <cstdint>

#include "device-base.h"
#include "lcdctrl.h"

// Types: 1 "KTD2102", 2 "KTD3202", 3 "TOS0162", 4 "YTE0002", 5 "RGB2101";
// 0 unknown.
enum { kMonitorTypeCount = 6, kMonitorIdsSize = 128, kMonitorInfoSize = 64 };

// Where the displays' connectors are listed (default "/sys/class/drm");
// null puts the default back.
void SetMonitorDrmFolder(const char *folder);

class CMonitorDevice : public CIODeviceBase {
 public:
  ~CMonitorDevice() override;
  // Detects the type from the attached displays, configures type 3;
  // answers false, as the device does not count as initialised.
  bool Init() override;
  void Term() override;

  int32_t GetMonitorType() const;
  // The model name of the type in use ("" when unknown).
  const char *GetMonitorName() const;
  int32_t GetConfiguredType() const { return configured_type_; }
  int32_t GetDetectedType() const { return detected_type_; }
  const char *GetIdsText() const { return ids_text_; }
  const char *GetInfoText() const { return info_text_; }
  bool IsPortOpen() const { return port_open_; }
  // Opens the serial control on the named port ("COM1"); true once open.
  // The game never calls it (Init leaves the control closed): the operator
  // menus' tests do, over a simulated monitor, to reach the level rows.
  bool OpenControl(const char *port);
  // "info / ids", for the operator menu.
  const char *GetMonitorText() const;

  // Levels 0 to 4 (higher ones read 4); nothing while the port is closed.
  void SetBrightness(int32_t level);
  void SetContrast(int32_t level);
  void SetBacklight(bool on);
  // One model query; echo_ok tells whether the echo matched. The
  // transaction's result, or -1 when the reply holds no value.
  int32_t QueryMonitorModel(char *text, size_t size, bool *echo_ok);

  // The ids of the attached displays joined by "&"; their count.
  static int32_t EnumerateMonitorIds(char ids[kMonitorIdsSize]);

 private:
  bool port_open_ = false;
  LcdCtrlDevice lcd_;
  char info_text_[kMonitorInfoSize] = {};
  int32_t configured_type_ = 0;
  char ids_text_[kMonitorIdsSize] = {};
  int32_t detected_type_ = 0;
};

#endif
