// The system drive's identity on Linux: a SCSI generic ATA pass-through
// first, as it reaches SATA disks behind libata; the older IDE ioctl for
// the rest.
#include "device-drive-identity.h"

#include <fcntl.h>
#include <linux/hdreg.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

const char kDefaultDrive[] = "/dev/sda";
const unsigned kIdentifyTimeoutMs = 3000;
const uint8_t kAtaPassThrough16 = 0x85;
const uint8_t kAtaIdentifyDevice = 0xEC;

std::string g_drive_path = kDefaultDrive;

bool ReadIdentityFile(int fd, uint8_t identify[kDriveIdentitySize]) {
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_size != kDriveIdentitySize) return false;
  return pread(fd, identify, kDriveIdentitySize, 0) == kDriveIdentitySize;
}

bool AtaPassThrough(int fd, uint8_t identify[kDriveIdentitySize]) {
  uint8_t cdb[16] = {};
  cdb[0] = kAtaPassThrough16;
  cdb[1] = 4 << 1;  // PIO data in
  cdb[2] = 0x0E;    // from the device, count in sectors, the count in the sector count field
  cdb[6] = 1;
  cdb[14] = kAtaIdentifyDevice;
  uint8_t sense[32] = {};
  sg_io_hdr_t request = {};
  request.interface_id = 'S';
  request.dxfer_direction = SG_DXFER_FROM_DEV;
  request.cmd_len = sizeof cdb;
  request.mx_sb_len = sizeof sense;
  request.dxfer_len = kDriveIdentitySize;
  request.dxferp = identify;
  request.cmdp = cdb;
  request.sbp = sense;
  request.timeout = kIdentifyTimeoutMs;
  if (ioctl(fd, SG_IO, &request) != 0) return false;
  return request.status == 0 && request.host_status == 0 && request.driver_status == 0 &&
         request.resid == 0;
}

bool KernelIdentity(int fd, uint8_t identify[kDriveIdentitySize]) {
  uint8_t words[kDriveIdentitySize] = {};
  if (ioctl(fd, HDIO_GET_IDENTITY, words) != 0) return false;
  std::memcpy(identify, words, sizeof words);
  return true;
}

}  // namespace

void SetSystemDrivePath(const char *path) { g_drive_path = path ? path : kDefaultDrive; }

bool QuerySystemDriveIdentity(uint8_t identify[kDriveIdentitySize]) {
  if (!identify) return false;
  int fd = open(g_drive_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fd = open(g_drive_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool found = false;
  uint8_t data[kDriveIdentitySize] = {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    found = ReadIdentityFile(fd, data);
  } else if (fstat(fd, &info) == 0 && S_ISBLK(info.st_mode)) {
    found = AtaPassThrough(fd, data) || KernelIdentity(fd, data);
  }
  close(fd);
  if (found) std::memcpy(identify, data, sizeof data);
  return found;
}
