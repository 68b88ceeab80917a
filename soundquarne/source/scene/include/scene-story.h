// CStoryComponent: the drama player. It runs a drama script one line at a
// time; each line is "target<TAB>action<TAB>argument<TAB>\"value\"\n" and
// creates or animates layers and texts, plays sounds, and then lets the
// next line run on the next frame, at once, or after a trigger (a label,
// the end of an animation, a fade, a frame wait or the player's input).
// The owner calls Update and Draw each frame and ends when
// IsIdleAndSettled holds. Main thread only.
#ifndef SCENE_STORY_H
#define SCENE_STORY_H

#include <cstdint>
#include <string>
#include <string_view>

#include "app-2d-component.h"

// One line of a drama script, and where the text after it begins.
struct DramaLine {
  std::string_view target, action, argument, value;
  size_t end = 0;
};

// The first complete line of text; false when there is none.
bool FindDramaLine(std::string_view text, DramaLine *line);

struct DramaCharacterRow {
  const char *key, *movie, *package, *name;
};
struct DramaBackgroundRow {
  const char *key, *movie, *package;
  bool attach;
};
// Row 0 when no row has the key.
const DramaCharacterRow &FindDramaCharacter(std::string_view key, int32_t *index = nullptr);
const DramaBackgroundRow &FindDramaBackground(std::string_view key);
// The bank-3 voice of a sound name, -1 for none.
int32_t FindDramaSound(std::string_view name);

class CStoryComponent : public C2DComponent {
 public:
  CStoryComponent() = default;
  ~CStoryComponent() override = default;

  // Runs the next line.
  void Setup() override;
  // Starts the text: every part released, then its first line.
  void PlayScript(const char *text);
  void PlayChat(int32_t chat);
  bool ExecuteNextLine();
  void ExecuteCommand(std::string_view target, std::string_view action, std::string_view argument,
                      std::string_view value);
  // The next line becomes a skippable 300-frame wait.
  void InsertWaitLine();
  void AppendScript(const char *text);
  // Bank 2 released, every part released, idle with the work ended.
  void Finish();
  // The value of the chat's first "drama" line, "" without one.
  const char *GetDramaTitle(int32_t chat);

  const std::string &GetPendingScript() const { return pending_; }
  int32_t GetBackgroundVoiceIndex() const { return background_voice_; }

 private:
  void Drama(std::string_view action, std::string_view argument, std::string_view value);
  void DramaIn(bool second_place, std::string_view argument, std::string_view value);
  void DramaFadeIn(std::string_view argument, std::string_view value);
  void DramaOut();
  void DramaSide(bool top, std::string_view action, std::string_view argument, std::string_view value);
  void DramaBig(std::string_view action, std::string_view argument, std::string_view value);
  void DramaBigText(std::string_view action, std::string_view argument, std::string_view value);
  void BigText(std::string_view argument, std::string_view value);
  void MissionStart(std::string_view action);
  void MissionResult(std::string_view action, std::string_view argument);
  void MissionMessage(std::string_view action, std::string_view argument, std::string_view value);
  void MissionEnd(std::string_view action);
  void MsMission(std::string_view action);
  void Music(std::string_view target, std::string_view action);
  void Sound(std::string_view action, std::string_view argument);
  void System(std::string_view action, std::string_view argument, std::string_view value);

  void TextWait();
  void PutBackground(const DramaBackgroundRow &row);
  void SetText(const char *font, std::string_view text);
  bool IsClipVisible(const char *layer, const char *clip, bool *exists);
  bool IsClipPast(const char *layer, const char *clip, const char *label);
  void ProbeBackgroundVoice(bool music_probe);

  std::string pending_;
  std::string drama_title_;
  int32_t background_voice_ = 0;
};

#endif
