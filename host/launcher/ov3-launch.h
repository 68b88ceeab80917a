// Boots the online-service client after the platform core and shuts it
// down before the core.
#ifndef KZM_LAUNCHER_OV3_LAUNCH_H
#define KZM_LAUNCHER_OV3_LAUNCH_H

#include <string>

// False after a message on stderr when the configuration cannot be read.
bool ov3_launch_boot();
void ov3_launch_shutdown();
// The cabinet's model identifier from the configuration's "soft" node,
// "model:dest:spec:rev:ext", or "" when a field is missing.
std::string ov3_launch_model();

#endif
