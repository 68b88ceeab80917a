// The MIX ID input: the player types a generated track's twelve-digit code
// on the keypad; a code the player's generated tracks hold is taken at
// once, any other is asked of the game server, whose answer adds the track
// to them. The result is the MIX number of a track the store holds and
// this version can play, or none when the player left.
#ifndef MUSICSELECT_MIX_ID_INPUT_H
#define MUSICSELECT_MIX_ID_INPUT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app-state-func.h"
#include "gamedata-automation.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

class CMessageWindow;
class MenuFrame;

constexpr int32_t kMixIdDigits = 12;
// The texts of the message window by message index; 0 is no message.
constexpr int32_t kMixIdMessageFailed = 1, kMixIdMessageUnknown = 2, kMixIdMessageUnplayable = 3;
extern const char16_t *const kMixIdMessages[6];

namespace MusicSelectComponent {

class CMusicSelectAutomationIDInput {
 public:
  CMusicSelectAutomationIDInput();
  virtual ~CMusicSelectAutomationIDInput();
  CMusicSelectAutomationIDInput(const CMusicSelectAutomationIDInput &) = delete;
  CMusicSelectAutomationIDInput &operator=(const CMusicSelectAutomationIDInput &) = delete;

  // The menu frame's countdown ends the input; none leaves it running.
  void Setup(MenuFrame *menuFrame);
  void Open();
  bool IsFinished() const { return state_.IsState(&CMusicSelectAutomationIDInput::StateFuncIdle); }
  MixId GetResult() const { return result_; }
  void Move();
  void Render();
  void Release();
  // The digits' bitmaps, and the cursor marks at the position (-1 none).
  void DrawDigits(int32_t cursor);

  const std::vector<int32_t> &GetDigits() const { return digits_; }
  int32_t GetCursor() const { return cursor_; }
  int32_t GetMessageIndex() const { return messageIndex_; }
  const CMessageWindow *GetMessageWindow() const { return message_.get(); }
  const CULKazariFont *GetPrompt() const { return prompt_.get(); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  bool IsInput() const { return state_.IsState(&CMusicSelectAutomationIDInput::StateFuncInput); }
  bool IsSubmitting() const { return state_.IsState(&CMusicSelectAutomationIDInput::StateFuncSubmit); }
  bool IsClosing() const { return state_.IsState(&CMusicSelectAutomationIDInput::StateFuncClose); }
  int32_t GetSubmitStep() const { return IsSubmitting() ? state_.GetStep() : -1; }

 private:
  void StateFuncIdle() {}
  void StateFuncOpen();
  void StateFuncInput();
  void StateFuncSubmit();
  void StateFuncClose();
  bool TypeKeys();
  std::string Code() const;
  void Lookup();
  void AwaitAnswer();
  void TakeAnswer();
  void ShowError();
  void Fail(int32_t message);
  bool CloseMessageFirst();

  CStateFuncHolder<CMusicSelectAutomationIDInput> state_;
  GraphicUtility::CLayerSet layers_;
  std::unique_ptr<CULKazariFont> prompt_;
  std::vector<int32_t> digits_;
  int32_t cursor_ = 0;
  std::unique_ptr<CMessageWindow> message_;
  MixId result_;
  int32_t messageIndex_ = 0;
  MenuFrame *menuFrame_ = nullptr;
};

}  // namespace MusicSelectComponent

#endif
