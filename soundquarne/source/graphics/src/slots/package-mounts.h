// The mounts a package load makes and undoes: the package image itself,
// and the copies of image files in memory (a RAM file system holding the
// bytes, linked under the name the image is mounted from).
#ifndef TL2D_SLOTS_PACKAGE_MOUNTS_H
#define TL2D_SLOTS_PACKAGE_MOUNTS_H

#include <cstdint>

#include "tl2d-package.h"

namespace TL2D {

constexpr int32_t kMountNameBytes = 256;

struct MountRecord {
  int32_t descriptor;
  char name[kMountNameBytes];
};

struct RamImageRecord {
  int32_t ramDescriptor;
  char ramName[kMountNameBytes];
  int32_t linkDescriptor;
  char linkName[kMountNameBytes];
  uint8_t *contents;
  uint32_t size;
};

void InitMountRecord(MountRecord *record);
// Mounts `source` at `name` with the file-system type and options; the
// descriptor, or the platform's result when it is not positive.
int32_t MountPackagePath(MountRecord *record, const char *name, const char *source,
                         const char *type, const char *options);
void UnmountRecord(MountRecord *record);

void InitRamImage(RamImageRecord *record);
// Copies the file at `path` into memory and links the copy at
// `linkName`: the link's descriptor, or a negative or zero result.
int32_t LoadRamImage(RamImageRecord *record, const char *linkName, const char *path);
// Unmounts the link and the RAM file system, then frees the copy.
void DestroyRamImage(RamImageRecord *record);

// Appends "/image.bin" to a mount point; the length of the whole text,
// capped at size (size: the text was cut to fit).
int32_t MakeImagePath(char *buffer, int32_t size, const char *mountPoint);
// "base=%p,size=0x%x,mode=ro" for a RAM file system over the bytes.
void MakeRamOptions(char *buffer, int32_t size, const void *data, uint32_t bytes);

}  // namespace TL2D

#endif
