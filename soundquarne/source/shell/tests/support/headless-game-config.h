// The game configuration the shell's in-process runs start with: the null
// sound output, the recording executor and the game's three folders of the
// working directory.
#ifndef APP_TESTS_HEADLESS_GAME_CONFIG_H
#define APP_TESTS_HEADLESS_GAME_CONFIG_H

namespace app_test {

inline constexpr char kHeadlessGameConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <sound><backend __type="str">null</backend></sound>
  <device><executor __type="str">recording</executor></device>
  <mounttable>
    <vfs name="game" fstype="fs" dst="/data" src="data" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/prop" src="prop" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/mnt/g_drive" src="g_drive" opt="posix=1"/>
  </mounttable>
</config>
)";

}  // namespace app_test

#endif
