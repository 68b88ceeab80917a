// The launcher's host interface, when the module runs under one.
#ifndef APP_MAIN_HOST_LINK_H
#define APP_MAIN_HOST_LINK_H

#include "kzm-host.h"

// Null when the program offers none.
const kzm_host_interface *GetHostInterface();
// HostExit when there is a host, else exit().
[[noreturn]] void ExitThroughHost(int32_t code);

#endif
