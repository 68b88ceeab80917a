// The shop's location region as the online client reports it, for the
// prefecture achievements. Read again on every call: the client learns its
// facility data some time after boot.
#include <cstring>

#include "gamehelper-cabinet.h"
#include "ov3-control.h"

namespace {

constexpr uint32_t kRegionQueryFacility = 4;

int32_t online_location_region(char *out, int32_t size) {
  return ov3_query(kRegionQueryFacility, "location/region", out, size);
}

int32_t (*g_region_source)(char *, int32_t) = online_location_region;

}  // namespace

void SetLocationRegionSource(int32_t (*source)(char *out, int32_t size)) {
  g_region_source = source ? source : online_location_region;
}

int32_t GetLocationRegion(char *out, int32_t size) {
  if (!out || size < 1) return -1;
  std::memset(out, 0, (size_t)size);
  int32_t n = g_region_source(out, size - 1);
  if (n < 0) {
    out[0] = '\0';
    return -1;
  }
  out[size - 1] = '\0';
  return (int32_t)std::strlen(out);
}
