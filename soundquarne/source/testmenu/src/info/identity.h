// What the informational menus read of the cabinet's identification: the
// drive kind from the system drive's IDENTIFY DEVICE data, and the
// hardware identifier as the menu shows it.
#ifndef TESTMENU_INFO_IDENTITY_H
#define TESTMENU_INFO_IDENTITY_H

#include <cstdint>

#include "device-drive-identity.h"

constexpr int32_t kGroupedIdSize = 256;

// Word 217 (nominal media rotation rate, little-endian) is 1: the drive
// does not rotate.
bool IsSolidStateIdentity(const uint8_t identify[kDriveIdentitySize]);
// "-" before every fourth character after the first four, unless the id
// starts with "-" (an id the cabinet could not read); cut to fit out.
void GroupHardwareId(const char *id, char out[kGroupedIdSize]);

#endif
