// Network console device: every open file is its own TCP connection to the
// log and console server, introduced by a short text handshake and then
// handed over as a plain byte stream.
#include <cstddef>
#include <cstring>

#include "kzm-net-ifinfo.h"
#include "kzm-net-resolve.h"
#include "kzm-net.h"
#include "kzm-printf.h"
#include "vfs/vfs.h"

namespace {

constexpr int32_t kNxio = VFS_ERR(SC_NXIO);
constexpr int32_t kInval = VFS_ERR(SC_INVAL);
constexpr int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);
constexpr int32_t kNoSys = VFS_ERR(SC_NOSYS);
constexpr int32_t kRefused = VFS_ERR(SC_CONNREFUSED);
constexpr int32_t kReset = VFS_ERR(SC_CONNRESET);

constexpr uint16_t kDefaultPort = 42197;
constexpr uint32_t kHandshakeTimeout = 1000;
constexpr size_t kFsrootLimit = 256;
constexpr size_t kNameLimit = 8;
constexpr size_t kRequestLimit = 256;
constexpr int32_t kMacBufferSize = 192;
constexpr char kGreeting[] = "220 VEXLO Lobby Server\r\n";
constexpr char kAccepted[] = "251 OK\r\n";

struct vexlo_driver_work {
  uint8_t mac[6];
};

struct vexlo_mount {
  uint32_t address; /* network order */
  uint32_t timeout;
  uint16_t port;
  char mac_text[18];
};

struct vexlo_file {
  int32_t socket;
};

// The file system keeps the driver work area pointer just before a mount's
// work area, and the mount's just before a file's.
const vexlo_driver_work *driver_of_mount(void *mw) {
  return static_cast<const vexlo_driver_work *>(static_cast<void **>(mw)[-1]);
}
vexlo_mount *mount_of(void *mw) { return static_cast<vexlo_mount *>(mw); }
const vexlo_mount *mount_of_file(void *fw) {
  return static_cast<const vexlo_mount *>(static_cast<void **>(fw)[-1]);
}
vexlo_file *file_of(void *fw) { return static_cast<vexlo_file *>(fw); }

// Both vector forms are a pointer and a length whose low 32 bits count.
static_assert(sizeof(kzm_iovec) == sizeof(kzm_net_iovec));
static_assert(offsetof(kzm_iovec, len) == offsetof(kzm_net_iovec, len));
const kzm_net_iovec *net_iov(const kzm_iovec *iov) {
  return reinterpret_cast<const kzm_net_iovec *>(iov);
}

bool is_zero_mac(const uint8_t *mac) {
  for (int i = 0; i < 6; ++i)
    if (mac[i]) return false;
  return true;
}

int32_t vexlo_init(void *dw) {
  uint8_t macs[kMacBufferSize];
  int32_t r = kzm_net_get_info(KZM_NET_INFO_MAC, macs, sizeof macs, nullptr);
  if (r < 0) return KZM_ERROR(KZM_EMOD_VFS, KZM_ERROR_CODE(r));
  const int32_t width = (int32_t)sizeof(vexlo_driver_work::mac);
  if (r < width) return kNxio;
  // The host lists its loopback adapter too, whose address is all zeros: a
  // cabinet introduces itself by its first real adapter.
  int32_t at = 0;
  while (at + 2 * width <= r && is_zero_mac(macs + at)) at += width;
  std::memcpy(static_cast<vexlo_driver_work *>(dw)->mac, macs + at, (size_t)width);
  return 0;
}

void vexlo_finish(void *) {}

// Digits only, never above 65535 on the way, never 0 at the end.
int32_t parse_port(const char *text, uint16_t *port) {
  uint32_t value = 0;
  if (!*text) return kInval;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return kInval;
    value = value * 10 + (uint32_t)(*text - '0');
    if (value > 65535) return kInval;
  }
  if (value == 0) return kInval;
  *port = (uint16_t)value;
  return 0;
}

int32_t vexlo_mount_op(void *mw, const char *, const char *fsroot, const char *) {
  vexlo_mount *m = mount_of(mw);
  size_t length = std::strlen(fsroot);
  if (length >= kFsrootLimit) return kInval;
  const char *colon = std::strchr(fsroot, ':');
  size_t host_length = colon ? (size_t)(colon - fsroot) : length;
  char host[kFsrootLimit];
  std::memcpy(host, fsroot, host_length);
  host[host_length] = 0;
  m->port = kDefaultPort;
  if (colon && parse_port(colon + 1, &m->port) < 0) return kInval;
  if (!kzm_net_addrinfobyname(host, &m->address, 0)) return kInval;
  m->timeout = kHandshakeTimeout;
  const uint8_t *mac = driver_of_mount(mw)->mac;
  std_snprintf(m->mac_text, sizeof m->mac_text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1],
               mac[2], mac[3], mac[4], mac[5]);
  return 0;
}

void vexlo_umount(void *) {}

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

int32_t vexlo_conv_path_inner(void *, const char *, const char *rest, char *out,
                              uint32_t out_size) {
  const char *name = rest[0] == '/' ? rest + 1 : rest;
  size_t n = 0;
  for (; name[n]; ++n)
    if (!is_name_char(name[n])) return kNxio;
  if (n == 0) return kNxio;
  if (n > kNameLimit) return kNameTooLong;
  if (n >= out_size) return kNameTooLong;
  std::memcpy(out, name, n + 1);
  return (int32_t)n;
}

int32_t vexlo_conv_path_outer(void *, const char *, const char *, char *, uint32_t) {
  return kNxio;
}

int32_t set_timeouts(int32_t s, uint64_t ms) {
  int32_t r = kzm_net_setsockopt(s, KZM_NET_SO_SNDTIMEO, &ms, sizeof ms);
  return r < 0 ? r : kzm_net_setsockopt(s, KZM_NET_SO_RCVTIMEO, &ms, sizeof ms);
}

// Takes exactly the expected text off the stream, piece by piece, so that
// nothing after it is consumed. A peer that closes early ends the wait.
int32_t check_server_response(int32_t s, const char *expected) {
  size_t want = std::strlen(expected);
  char piece[sizeof kGreeting];
  for (size_t got = 0; got < want;) {
    int32_t r = kzm_net_recv(s, piece, (uint32_t)(want - got));
    if (r < 0) return r;
    if (r == 0) return kReset;
    if (std::memcmp(piece, expected + got, (size_t)r) != 0) return kRefused;
    got += (size_t)r;
  }
  return 0;
}

int32_t send_all(int32_t s, const char *data, size_t size) {
  while (size > 0) {
    int32_t r = kzm_net_send(s, data, (uint32_t)size);
    if (r < 0) return r;
    if (r == 0) return kReset;
    data += r;
    size -= (size_t)r;
  }
  return 0;
}

int32_t send_request(int32_t s, const vexlo_mount *m, const char *name) {
  char request[kRequestLimit];
  int n = std_snprintf(request, sizeof request, "PCB %s %s\r\n", m->mac_text, name);
  if (n < 0 || (size_t)n >= sizeof request) return kInval;
  return send_all(s, request, (size_t)n);
}

int32_t handshake(int32_t s, const vexlo_mount *m, const char *name) {
  int32_t r = set_timeouts(s, m->timeout);
  if (r >= 0) r = kzm_net_connect(s, m->address, m->port);
  if (r >= 0) r = check_server_response(s, kGreeting);
  if (r >= 0) r = send_request(s, m, name);
  if (r >= 0) r = check_server_response(s, kAccepted);
  if (r >= 0) r = set_timeouts(s, 0);
  return r < 0 ? r : 0;
}

int32_t vexlo_open(void *fw, const char *name, uint32_t, uint32_t) {
  vexlo_file *f = file_of(fw);
  int32_t s = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  if (s < 0) return s;
  f->socket = s;
  int32_t r = handshake(s, mount_of_file(fw), name);
  if (r < 0) {
    kzm_net_close(s);
    f->socket = 0;
  }
  return r;
}

int32_t vexlo_close(void *fw) {
  vexlo_file *f = file_of(fw);
  if (f->socket) kzm_net_close(f->socket);
  f->socket = 0;
  return 0;
}

int32_t vexlo_read(void *fw, void *buf, uint32_t size) {
  return kzm_net_recv(file_of(fw)->socket, buf, size);
}

int32_t vexlo_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  return kzm_net_recvv(file_of(fw)->socket, net_iov(iov), count);
}

int32_t vexlo_write(void *fw, const void *buf, uint32_t size) {
  return kzm_net_send(file_of(fw)->socket, buf, size);
}

int32_t vexlo_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  return kzm_net_sendv(file_of(fw)->socket, net_iov(iov), count);
}

int32_t vexlo_fflush(void *) { return 0; }
int32_t vexlo_fstat(void *, kzm_stat *) { return 0; }
int32_t vexlo_lstat(void *, const char *, kzm_stat *) { return 0; }
const char *vexlo_readdir(void *) { return nullptr; }

int64_t vexlo_lseek(void *, int64_t, int32_t) { return kNoSys; }
int64_t vexlo_ftrunc(void *, int64_t) { return kNoSys; }
int64_t vexlo_ltrunc(void *, const char *, int64_t) { return kNoSys; }
int32_t vexlo_unlink(void *, const char *) { return kNoSys; }
int32_t vexlo_move(void *, const char *, const char *, uint8_t) { return kNoSys; }
int32_t vexlo_hardlink(void *, const char *, const char *) { return kNoSys; }
int32_t vexlo_mkdir(void *, const char *, uint32_t) { return kNoSys; }
int32_t vexlo_rmdir(void *, const char *) { return kNoSys; }
int32_t vexlo_opendir(void *, const char *) { return kNoSys; }
int32_t vexlo_closedir(void *) { return kNoSys; }
int32_t vexlo_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kVexloOps = {
    .init = vexlo_init,
    .finish = vexlo_finish,
    .mount = vexlo_mount_op,
    .umount = vexlo_umount,
    .conv_path_inner = vexlo_conv_path_inner,
    .conv_path_outer = vexlo_conv_path_outer,
    .open = vexlo_open,
    .close = vexlo_close,
    .lseek = vexlo_lseek,
    .read = vexlo_read,
    .readv = vexlo_readv,
    .write = vexlo_write,
    .writev = vexlo_writev,
    .fflush = vexlo_fflush,
    .fstat = vexlo_fstat,
    .ftrunc = vexlo_ftrunc,
    .lstat = vexlo_lstat,
    .ltrunc = vexlo_ltrunc,
    .unlink = vexlo_unlink,
    .move = vexlo_move,
    .hardlink = vexlo_hardlink,
    .mkdir = vexlo_mkdir,
    .rmdir = vexlo_rmdir,
    .opendir = vexlo_opendir,
    .readdir = vexlo_readdir,
    .closedir = vexlo_closedir,
    .fctrl = vexlo_fctrl,
};

const kzm_filesys kVexloDriver = {
    .name = "vexlo",
    .magic = KZM_FILESYS_MAGIC,
    .ops = &kVexloOps,
    .filesys_worksize = (int32_t)sizeof(vexlo_driver_work),
    .mountpoint_worksize = (int32_t)sizeof(vexlo_mount),
    .filedesc_worksize = (int32_t)sizeof(vexlo_file),
    .open_flags = KZM_O_RDWR,
    .deny_flags = 0,
};

}  // namespace

extern "C" const kzm_filesys *kzm_fs_vexlo_driver(void) { return &kVexloDriver; }
