/*
 * Each wrapper hands CheckPlayerThread the name of the library function it is about to use, then
 * makes that one call with the engine's unsigned id turned into the signed id the library takes.
 * Reading, releasing, entering streams and querying return the library's own number unchanged. The
 * lookups fill the caller's record and reduce the status to true for IXAU_OK alone, so a record is
 * meant to be read only after true. Callers on other threads go through RunOnPlayerThread first.
 */
#include "slots/package-calls.h"

#include "jobs/player-jobs.h"

namespace TL2D {
namespace {

constexpr int32_t kReleaseOneLevel = 6;
constexpr int32_t kSharedStreams = 1;

// The value is unchanged for ids up to INT32_MAX, the range in which ReadPackage can return a
// valid id.
int32_t AsId(uint32_t id) { return static_cast<int32_t>(id); }

}  // namespace

int32_t ReadPackage(const char *name, const char *mountPoint, const ixau_ngp_prepared *prepared) {
  CheckPlayerThread("ixau_ngp_read");
  return ixau_ngp_read_prepared(name, mountPoint, 0, prepared);
}

int32_t ReleasePackage(uint32_t id) {
  CheckPlayerThread("ixau_package_control");
  return ixau_package_control(kReleaseOneLevel, AsId(id), nullptr);
}

int32_t EnterPackageStreams(uint32_t id) {
  CheckPlayerThread("ixau_package_entry_streams");
  return ixau_package_entry_streams(AsId(id), kSharedStreams);
}

int32_t QueryPackage(uint32_t id, int32_t type) {
  CheckPlayerThread("ixau_package_query");
  return ixau_package_query(AsId(id), type);
}

bool GetPackageTexture(uint32_t id, int32_t index, ixau_texture_record *record) {
  CheckPlayerThread("ixau_ftexture_get_by_index");
  return ixau_ftexture_get_by_index(record, AsId(id), index) == IXAU_OK;
}

bool GetPackageImage(uint32_t id, int32_t index, ixau_image_info *info) {
  CheckPlayerThread("ixau_image_get_by_index");
  return ixau_image_get_by_index(info, AsId(id), index) == IXAU_OK;
}

bool GetPackageAnimation(uint32_t id, int32_t index, ixau_ixa_info *info) {
  CheckPlayerThread("ixau_ixa_get_by_index");
  return ixau_ixa_get_by_index(info, AsId(id), index) == IXAU_OK;
}

bool FindImageInPackage(uint32_t id, const char *name, ixau_image_info *info) {
  CheckPlayerThread("ixau_image_get_in_package");
  return ixau_image_get_in_package(info, AsId(id), name) == IXAU_OK;
}

}  // namespace TL2D
