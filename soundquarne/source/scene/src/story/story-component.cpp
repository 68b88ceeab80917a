// The drama player's engine: the line cycle, the end of a script and the
// drama title. The commands are in story-commands.cpp.
#include "scene-story-scripts.h"
#include "scene-story.h"
#include "tlsound-ctrl.h"

void CStoryComponent::Setup() {
  StartWait(0, false);
  if (!ExecuteNextLine()) Finish();
}

void CStoryComponent::PlayScript(const char *text) {
  pending_ = text ? text : "";
  Restart();
}

void CStoryComponent::PlayChat(int32_t chat) { PlayScript(GetChatScript(chat)); }

bool CStoryComponent::ExecuteNextLine() {
  DramaLine line;
  if (!FindDramaLine(pending_, &line)) return false;
  // The fields point into the script that the line drops: copy them first.
  std::string target(line.target), action(line.action), argument(line.argument), value(line.value);
  pending_.erase(0, line.end);
  ExecuteCommand(target, action, argument, value);
  return true;
}

void CStoryComponent::InsertWaitLine() { pending_.insert(0, "system\twait\tframe\t\"300\"\n"); }

void CStoryComponent::AppendScript(const char *text) { pending_ += text ? text : ""; }

void CStoryComponent::Finish() {
  TLSoundLib2017::CtrlSound::Get().ReleaseBank2();
  ResetState();
}

const char *CStoryComponent::GetDramaTitle(int32_t chat) {
  std::string script = GetChatScript(chat);
  std::string_view rest = script;
  DramaLine line;
  while (!rest.empty() && FindDramaLine(rest, &line)) {
    if (line.target == "drama") {
      drama_title_ = line.value;
      return drama_title_.c_str();
    }
    rest.remove_prefix(line.end);
  }
  return "";
}
