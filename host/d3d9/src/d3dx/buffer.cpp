/*
 * Backs ID3DXBuffer with a vector sized once, at construction, so the address from
 * GetBufferPointer holds until the last reference is released.
 */
#include "d3dx/buffer.h"

#include <cstring>
#include <vector>

#include "core/object.h"

namespace d3d9lite {

namespace {

class Buffer final : public ID3DXBuffer, public Counted {
 public:
  Buffer(const void *data, size_t size) : Counted(1), bytes_(size) {
    // The vector starts as zeros, so null data leaves a cleared buffer; D3DXCreateBuffer relies on
    // this.
    if (data && size) memcpy(bytes_.data(), data, size);
  }
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  void *GetBufferPointer() override { return bytes_.data(); }
  DWORD GetBufferSize() override { return (DWORD)bytes_.size(); }

 protected:
  void OnUnused() override { delete this; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

ID3DXBuffer *MakeBuffer(const void *data, size_t size) { return new Buffer(data, size); }

HRESULT SetMessage(ID3DXBuffer **out, const std::string &text, HRESULT result) {
  // One byte beyond the text takes in its terminating zero: "abc" makes a buffer of 4 bytes.
  if (out) *out = MakeBuffer(text.c_str(), text.size() + 1);
  return result;
}

}  // namespace d3d9lite

HRESULT D3DXCreateBuffer(DWORD numBytes, ID3DXBuffer **ppBuffer) {
  if (!ppBuffer) return D3DERR_INVALIDCALL;
  *ppBuffer = d3d9lite::MakeBuffer(nullptr, numBytes);
  return D3D_OK;
}
