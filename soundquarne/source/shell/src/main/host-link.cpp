// Looked up by name so the module links without a launcher.
#include "host-link.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

const kzm_host_interface *GetHostInterface() {
  typedef const kzm_host_interface *(*getter)();
  auto get = reinterpret_cast<getter>(dlsym(RTLD_DEFAULT, KZM_HOST_INTERFACE_SYMBOL));
  return get ? get() : nullptr;
}

void ExitThroughHost(int32_t code) {
  const kzm_host_interface *host = GetHostInterface();
  if (host && host->HostExit) host->HostExit(code);
  std::fflush(nullptr);
  std::exit(code);
}
