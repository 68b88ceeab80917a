// The common base of every cabinet device. A device is initialised once,
// updated once a frame and switched into and out of the operator test mode
// together with the others; what the base does in each slot is the neutral
// answer of a device that has nothing to drive. Devices never throw: on
// hardware that is not active an operation does nothing and a query
// answers its neutral value.
#ifndef DEVICE_BASE_H
#define DEVICE_BASE_H

class CIODeviceBase {
 public:
  CIODeviceBase() = default;
  CIODeviceBase(const CIODeviceBase &) = delete;
  CIODeviceBase &operator=(const CIODeviceBase &) = delete;
  // Clears both flags, as the base Term does.
  virtual ~CIODeviceBase();
  // Marks the device initialized and answers true.
  virtual bool Init();
  // Clears both flags.
  virtual void Term();
  virtual bool IsAvailable();
  virtual bool IsInitialized();
  virtual void Update() {}
  virtual void Start() {}
  virtual void EnterTestMode() {}
  virtual void LeaveTestMode() {}
  virtual void SetAvailable(bool available);

 private:
  bool initialized_ = false;
  bool available_ = false;
};

#endif
