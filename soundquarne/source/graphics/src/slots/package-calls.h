// The slots' calls into the utility library, one function each; every one
// checks that it runs on the main thread.
#ifndef TL2D_SLOTS_PACKAGE_CALLS_H
#define TL2D_SLOTS_PACKAGE_CALLS_H

#include <cstdint>

#include "ixa-utils.h"

namespace TL2D {

// The package id, or a negative status; the images prepared off the main
// thread (or null) stand in for their files.
int32_t ReadPackage(const char *name, const char *mountPoint, const ixau_ngp_prepared *prepared);
int32_t ReleasePackage(uint32_t id);
int32_t EnterPackageStreams(uint32_t id);
int32_t QueryPackage(uint32_t id, int32_t type);
bool GetPackageTexture(uint32_t id, int32_t index, ixau_texture_record *record);
bool GetPackageImage(uint32_t id, int32_t index, ixau_image_info *info);
bool GetPackageAnimation(uint32_t id, int32_t index, ixau_ixa_info *info);
bool FindImageInPackage(uint32_t id, const char *name, ixau_image_info *info);

}  // namespace TL2D

#endif
