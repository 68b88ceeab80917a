// The module's own file and the ROM-check store's date.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "app-rom-check.h"
#include "kzm-log.h"

namespace {

std::string ModulePath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void *>(&ModulePath), &info) || !info.dli_fname) return "";
  return info.dli_fname;
}

// Any integer node (and bool) as a 64-bit number.
bool ReadNumberNode(property_node node, int64_t *value) {
  union {
    int8_t s8;
    uint8_t u8;
    int16_t s16;
    uint16_t u16;
    int32_t s32;
    uint32_t u32;
    int64_t s64;
    uint64_t u64;
  } number{};
  int32_t type = property_node_type(node);
  if (property_node_read(node, (uint32_t)type, &number, sizeof number) < 0) return false;
  switch (type) {
    case PROP_TYPE_S8: *value = number.s8; return true;
    case PROP_TYPE_U8: case PROP_TYPE_BOOL: *value = number.u8; return true;
    case PROP_TYPE_S16: *value = number.s16; return true;
    case PROP_TYPE_U16: *value = number.u16; return true;
    case PROP_TYPE_S32: *value = number.s32; return true;
    case PROP_TYPE_U32: *value = number.u32; return true;
    case PROP_TYPE_S64: *value = number.s64; return true;
    case PROP_TYPE_U64: *value = (int64_t)number.u64; return true;
    default: return false;
  }
}

}  // namespace

std::string GetModuleFolder() {
  std::string path = ModulePath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool IsModuleFileMissing() {
  static const bool missing = [] {
    std::string folder = GetModuleFolder();
    bool in_modules = folder.size() >= 9 && folder.compare(folder.size() - 9, 9, "/modules/") == 0;
    int fd = in_modules ? open(ModulePath().c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd >= 0) close(fd);
    return fd < 0;
  }();
  return missing;
}

int32_t ReadRomCheckDate(property document, int32_t *value) {
  const char kPath[] = "romcheck/date";
  property_node node = document ? property_search(document, nullptr, kPath) : nullptr;
  if (!node) {
    log_warning("ROM CHECK", "PROPERTY NODE not found. path=%s", kPath);
    return -1;
  }
  int64_t read = 0;
  if (!ReadNumberNode(node, &read)) return -2;
  *value = (int32_t)read;
  return 0;
}
