// The platform core the command-line tools run their work in: a heap of its
// own, log lines from log_level up (warnings by default) to stderr, and no
// log file, vexlo or network log, so that a tool run at build time leaves
// nothing behind but what it writes.
#pragma once

#include <functional>

// Boots the core, runs work and shuts the core down again. Returns work's
// result, or 1 (after a line naming tool) when the heap cannot be mapped.
int RunInPlatformCore(const char *tool, const std::function<int()> &work,
                      const char *log_level = "warning");
