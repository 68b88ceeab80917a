// Names of states and values as trace lines spell them.
#pragma once

#include <string>

#include "d3d9lite/d3d9.h"

namespace d3d9lite {

// "BLENDOP MAX", "ZENABLE 0", "FOGSTART 0.5", "COLORWRITEENABLE 0xf";
// an empty string for a state the device does not know.
std::string RenderStateText(DWORD state, DWORD value);
std::string SamplerStateText(DWORD type, DWORD value);
std::string StageStateText(DWORD type, DWORD value);
// Whether the device knows the state: the test the texts above make,
// without composing one (a frame sets hundreds of states).
bool RenderStateKept(DWORD state);
bool SamplerStateKept(DWORD type);
bool StageStateKept(DWORD type);
const char *PrimitiveName(D3DPRIMITIVETYPE type);
const char *PoolName(D3DPOOL pool);
std::string UsageText(DWORD usage);
std::string Floats(const float *values, unsigned count);
// printf into a string, for trace lines.
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace d3d9lite
