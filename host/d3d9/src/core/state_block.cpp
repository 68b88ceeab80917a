// State blocks of D3DSBT_ALL: every state but the targets, with a hold on
// each object captured so that it outlives its public references.
#include "core/device.h"
#include "core/names.h"

namespace d3d9lite {

namespace {

// A snapshot of the device's State with its own holds. The state is replaced or dropped only after
// the holds on its objects are given up, so the counts stay balanced.
class StateBlock final : public IDirect3DStateBlock9, public Counted {
 public:
  explicit StateBlock(Device *device) : Counted(1), device_(device), id_(device->NextId()) {
    device_->Hold();
    Take();
  }
  ~StateBlock() override {
    UnholdObjects(state_);
    // Comes last, because dropping this hold may be what ends the device.
    device_->Unhold();
  }
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override {
    if (!ppDevice) return device_->Refuse("GetDevice", "no place for the answer", "null");
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
  }
  HRESULT Capture() override {
    std::lock_guard<std::recursive_mutex> guard(device_->mutex());
    if (!device_->OnRenderThread("Capture")) return D3DERR_INVALIDCALL;
    // Must precede Take, which overwrites the pointers needed to drop the old holds. An object
    // that only this block held goes away here; what the device has bound is kept by the device's
    // own holds.
    UnholdObjects(state_);
    Take();
    return D3D_OK;
  }
  unsigned Id() const { return id_; }
  HRESULT Apply() override {
    std::lock_guard<std::recursive_mutex> guard(device_->mutex());
    if (!device_->OnRenderThread("Apply")) return D3DERR_INVALIDCALL;
    device_->ApplyState(state_);
    device_->executor().Note(Format("ApplyStateBlock #%u", id_));
    return D3D_OK;
  }

 protected:
  void OnUnused() override { delete this; }

 private:
  // Callers hold the device's mutex, so no binding changes between the copy and the holds.
  void Take() {
    state_ = device_->state();
    HoldObjects(state_);
  }
  Device *device_;
  unsigned id_;
  State state_;
};

}  // namespace

HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9 **ppSB) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!OnRenderThread("CreateStateBlock")) return D3DERR_INVALIDCALL;
  if (!ppSB || type != D3DSBT_ALL)
    return Refuse("CreateStateBlock", "not a block of all state, or no place for the answer", Format("%d", (int)type));
  // Asked after the argument checks, so a refused call does not use up an injected failure.
  if (ConsumeInjectedFailure(CreationKind::StateBlock)) return E_OUTOFMEMORY;
  // The block starts with one public reference, which passes to the caller.
  auto *block = new StateBlock(this);
  executor_->Note(Format("CreateStateBlock #%u ALL", block->Id()));
  *ppSB = block;
  return D3D_OK;
}

}  // namespace d3d9lite
