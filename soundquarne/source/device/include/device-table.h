// The device table: every cabinet device in one fixed table, built once,
// initialised, updated, started and switched into and out of test mode in
// table order:
//   1 input switch, 2 tower LED, 3 card unit, 4 game I/O board, 5 monitor,
//   6 card printer (its single static instance, never deleted here),
//   7 RGB camera, 8 partner interface device.
// Main thread only; CreateIODevices is also called by the device boot just
// before its thread starts. The accessors answer null while the table is
// not created.
#ifndef DEVICE_TABLE_H
#define DEVICE_TABLE_H

class CInputSwitchDevice;
class CTowerLEDDevice;
class CCardUnitDevice;
class CJRMADevice;
class CMonitorDevice;
class CCardPrinterDevice;
class CRgbCameraDevice;
class MirtINTRDevice;

// Builds and initialises the devices (Init results are the devices' own
// business); a second call keeps the devices it built. Always true.
bool CreateIODevices();
// Deletes the devices but the printer, empties the table. Always true.
bool DestroyIODevices();
bool AreIODevicesCreated();
// Once a frame; nothing while the table is not created.
void UpdateIODevices();
// The next three are called only while the table is created.
void StartIODevices();
void EnterTestModeIODevices();
void LeaveTestModeIODevices();

CInputSwitchDevice *GetInputSwitchDevice();
CTowerLEDDevice *GetTowerLEDDevice();
CCardUnitDevice *GetCardUnitDevice();
CJRMADevice *GetJRMADevice();
CMonitorDevice *GetMonitorDevice();
CCardPrinterDevice *GetCardPrinterDevice();
CRgbCameraDevice *GetRgbCameraDevice();
MirtINTRDevice *GetMirtINTRDevice();

#endif
