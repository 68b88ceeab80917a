// The system drive's ATA IDENTIFY DEVICE data (256 16-bit words), from
// which the operator menu tells a hard disk from a solid-state drive.
#ifndef DEVICE_DRIVE_IDENTITY_H
#define DEVICE_DRIVE_IDENTITY_H

#include <cstdint>

enum { kDriveIdentitySize = 512 };

// The first disk (default "/dev/sda"); null puts the default back. A
// regular file of 512 bytes is read as the identity data itself, which
// lets tests stand in for a disk.
void SetSystemDrivePath(const char *path);
// ATA PASS-THROUGH(16) IDENTIFY DEVICE, else the kernel's copy of the
// identity; false when neither answers (NVMe, no permission, no disk).
bool QuerySystemDriveIdentity(uint8_t identify[kDriveIdentitySize]);

#endif
