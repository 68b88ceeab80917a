// Byte buffers handed out by the helpers (byte code, messages, files).
#pragma once

#include <string>

#include "d3d9lite/d3dx9.h"

namespace d3d9lite {

// A buffer holding `size` bytes copied from `data` (zeros when null).
ID3DXBuffer *MakeBuffer(const void *data, size_t size);
// Stores a buffer with the text (and its terminating zero) when `out` is
// given; returns `result` for a one-line failure path.
HRESULT SetMessage(ID3DXBuffer **out, const std::string &text, HRESULT result);

}  // namespace d3d9lite
