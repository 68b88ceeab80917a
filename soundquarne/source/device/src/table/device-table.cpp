// The device table. Invariant: the created flag is set exactly while every
// entry holds its device; entries are visited in table order, which is
// also the order of construction except that the RGB camera is built
// before the printer entry is filled and the partner device comes last.
#include "device-table.h"

#include "device-card-printer.h"
#include "device-card-unit.h"
#include "device-input-switch.h"
#include "device-jrma.h"
#include "device-mirtintr.h"
#include "device-monitor.h"
#include "device-rgb-camera.h"
#include "device-tower-led.h"

namespace {

enum {
  kEntryInputSwitch,
  kEntryTowerLed,
  kEntryCardUnit,
  kEntryJrma,
  kEntryMonitor,
  kEntryCardPrinter,
  kEntryRgbCamera,
  kEntryMirtINTR,
  kEntryCount
};

CIODeviceBase *g_devices[kEntryCount];
bool g_devices_created;

template <typename Device>
Device *Entry(int entry) {
  return static_cast<Device *>(g_devices[entry]);
}

// An empty table has no device to call.
void ForEachDevice(void (CIODeviceBase::*operation)()) {
  if (!g_devices_created) return;
  for (CIODeviceBase *device : g_devices) (device->*operation)();
}

}  // namespace

bool CreateIODevices() {
  if (g_devices_created) return true;
  g_devices[kEntryInputSwitch] = new CInputSwitchDevice;
  g_devices[kEntryTowerLed] = new CTowerLEDDevice;
  g_devices[kEntryCardUnit] = new CCardUnitDevice;
  g_devices[kEntryJrma] = new CJRMADevice;
  g_devices[kEntryMonitor] = new CMonitorDevice;
  g_devices[kEntryRgbCamera] = new CRgbCameraDevice;
  g_devices[kEntryCardPrinter] = CCardPrinterDevice::GetInstance();
  g_devices[kEntryMirtINTR] = new MirtINTRDevice;
  for (CIODeviceBase *device : g_devices) device->Init();
  g_devices_created = true;
  return true;
}

bool DestroyIODevices() {
  for (int entry = 0; entry < kEntryCount; ++entry) {
    if (entry != kEntryCardPrinter) delete g_devices[entry];
    g_devices[entry] = nullptr;
  }
  g_devices_created = false;
  return true;
}

bool AreIODevicesCreated() { return g_devices_created; }

void UpdateIODevices() { ForEachDevice(&CIODeviceBase::Update); }

void StartIODevices() { ForEachDevice(&CIODeviceBase::Start); }

void EnterTestModeIODevices() { ForEachDevice(&CIODeviceBase::EnterTestMode); }

void LeaveTestModeIODevices() { ForEachDevice(&CIODeviceBase::LeaveTestMode); }

CInputSwitchDevice *GetInputSwitchDevice() { return Entry<CInputSwitchDevice>(kEntryInputSwitch); }
CTowerLEDDevice *GetTowerLEDDevice() { return Entry<CTowerLEDDevice>(kEntryTowerLed); }
CCardUnitDevice *GetCardUnitDevice() { return Entry<CCardUnitDevice>(kEntryCardUnit); }
CJRMADevice *GetJRMADevice() { return Entry<CJRMADevice>(kEntryJrma); }
CMonitorDevice *GetMonitorDevice() { return Entry<CMonitorDevice>(kEntryMonitor); }
CCardPrinterDevice *GetCardPrinterDevice() { return Entry<CCardPrinterDevice>(kEntryCardPrinter); }
CRgbCameraDevice *GetRgbCameraDevice() { return Entry<CRgbCameraDevice>(kEntryRgbCamera); }
MirtINTRDevice *GetMirtINTRDevice() { return Entry<MirtINTRDevice>(kEntryMirtINTR); }
