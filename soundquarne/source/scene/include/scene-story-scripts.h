// The story script table: one script text per drama chat, read once from
// the story script file and kept until the process ends. Chats are
// numbered from 0 in file order across all episodes. Main thread only.
#ifndef SCENE_STORY_SCRIPTS_H
#define SCENE_STORY_SCRIPTS_H

#include <cstdint>
#include <string>
#include <vector>

constexpr const char kStoryScriptPath[] = "/data/others/story/story_scripts.xml";

struct StoryScriptTable {
  std::string path = kStoryScriptPath;
  std::vector<std::string> chats;
};

// The table; the first call reads the file.
StoryScriptTable *GetStoryScriptTable();
// The same; with reload the chats are emptied and the file read again,
// *ok (when given) telling whether it was read.
StoryScriptTable *AccessStoryScriptTable(bool reload, bool *ok);
bool ReloadStoryScripts();
// The chat's script, "" for an index outside the table. Valid until the
// next reload.
const char *GetChatScript(int32_t index);
// Appends the chats of one file to the table; false (with a warning) when
// the file cannot be read or has no "/story".
bool LoadStoryScripts(const char *path);
// The memory a document read from the file needs, negative on failure.
int32_t GetPropertyFileMemSize(const char *path);

#endif
