// The shop's location region and its display name as the online client
// reports them, for the prefecture achievements and the player's card.
// Read again on every call: the client learns its facility data some time
// after boot.
#include <cstring>

#include "gamehelper-cabinet.h"
#include "ov3-control.h"

namespace {

constexpr uint32_t kRegionQueryFacility = 4;

int32_t online_location_region(char *out, int32_t size) {
  return ov3_query(kRegionQueryFacility, "location/region", out, size);
}

int32_t online_location_region_name(char *out, int32_t size) {
  return ov3_query(kRegionQueryFacility, "location/regionjname", out, size);
}

int32_t (*g_region_source)(char *, int32_t) = online_location_region;
int32_t (*g_region_name_source)(char *, int32_t) = online_location_region_name;

int32_t read_location_text(int32_t (*source)(char *, int32_t), char *out, int32_t size) {
  if (!out || size < 1) return -1;
  std::memset(out, 0, (size_t)size);
  // The query terminates inside the size it is given, so it gets all of it.
  if (source(out, size) < 0) {
    out[0] = '\0';
    return -1;
  }
  out[size - 1] = '\0';
  return (int32_t)std::strlen(out);
}

}  // namespace

void SetLocationRegionSource(int32_t (*source)(char *out, int32_t size)) {
  g_region_source = source ? source : online_location_region;
}

int32_t GetLocationRegion(char *out, int32_t size) { return read_location_text(g_region_source, out, size); }

void SetLocationRegionNameSource(int32_t (*source)(char *out, int32_t size)) {
  g_region_name_source = source ? source : online_location_region_name;
}

int32_t GetLocationRegionName(char *out, int32_t size) { return read_location_text(g_region_name_source, out, size); }
