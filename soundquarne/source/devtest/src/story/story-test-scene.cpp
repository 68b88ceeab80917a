// STORY TEST: every chat of the story graph as a menu, one line a story,
// played through the drama player over the menu background. The graph is
// walked breadth-first without a visited set, as the story data promises
// no cycles; a chat reached along two branches is listed twice, which is
// what the developer wants to see.
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "app-menu-bg2.h"
#include "app-state-func.h"
#include "device-input.h"
#include "devtest-scenes.h"
#include "gamehelper-story.h"
#include "scene-story.h"
#include "testmenu-base.h"

namespace {

// Shows a menu of stories, each with its list of chats, and plays the selected chat. BuildMenu
// collects the chats by walking the node graph and turns them into items, followed by a reload
// line and an exit line. OnMove steps a two-state machine: StateMenu handles the buttons and runs
// the item's action, and Play switches to StatePlay, which returns to the menu once the player has
// settled. OnRender asks the same machine what to draw, so input and picture stay in step.
constexpr int32_t kStoryTestStories = 34;
constexpr int32_t kStoryTestLastNode = 292;
constexpr int32_t kStoryTestBackground = 79;
constexpr int32_t kStoryTestListX = 45, kStoryTestChatX = 590, kStoryTestHeaderY = 100;
constexpr int32_t kStoryTestFont = 4;
const char *const kStoryTestReloadLabels[] = {"Reload", "Reload [Now Processing...]",
                                              "Reload [Finished successfully]", "Reload [Failed!!]"};

class CStoryTestScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  // Two kinds share this type: story items have chats and no label, the others a label and no
  // chats. Empty chats is what drawing and playing test for, and a null action means start does
  // nothing.
  struct MenuItem {
    const char *label = nullptr;
    void (CStoryTestScene::*action)(MenuItem &) = nullptr;
    std::vector<int32_t> chats;
    int32_t chat_index = 0;
  };

  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  void OnDetach() override;

 private:
  void BuildMenu();
  void StateMenu();
  void StatePlay();
  void Play(MenuItem &item);
  void Leave(MenuItem &) { ReturnProcess(0); }
  void DrawList();

  // Kept across attaches, which is sound because BuildMenu makes the same number of items each
  // time. The chat chosen in each story is not kept, as the items are made anew.
  int32_t cursor_ = 0;
  // May be null when opening gave nothing, so uses are guarded. It is released through
  // CMenuBG2::Close, not deleted here.
  CMenuBG2 *background_ = nullptr;
  CStoryComponent story_;
  CStateFuncHolder<CStoryTestScene> states_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  int32_t reload_state_ = 0;
  std::shared_ptr<MenuItem> reload_item_;
};

// Returns node numbers, not chat ids, nearest to the start first. Nodes that are not chats are
// left out but still followed. If 1 leads to 2 and 3 and both lead to 4, all being chats, the
// result is 1, 2, 3, 4, 4.
std::vector<int32_t> StoryTestChats(int32_t story) {
  std::vector<int32_t> chats;
  std::deque<int32_t> queue = {GetStoryFirstNode(story)};
  while (!queue.empty()) {
    const int32_t node = queue.front();
    queue.pop_front();
    // A number outside 1..292 ends that branch, which also covers a story without a valid first
    // node.
    if (node < 1 || node > kStoryTestLastNode) continue;
    if (IsStoryChatNode(node)) chats.push_back(node);
    for (int32_t branch = 0; branch < CountStoryNodeNext(node); ++branch)
      queue.push_back(GetStoryNodeNext(node, branch));
  }
  return chats;
}

bool CStoryTestScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  background_ = CMenuBG2::Open(kStoryTestBackground);
  if (background_) background_->Show(false);
  BuildMenu();
  // Needs BuildMenu to have run, as that creates the item.
  reload_item_->label = kStoryTestReloadLabels[reload_state_];
  SetTitle("STORY TEST");
  states_.Init(this, &CStoryTestScene::StateMenu);
  return true;
}

void CStoryTestScene::BuildMenu() {
  std::map<int32_t, std::vector<int32_t>> stories;
  for (int32_t story = 0; story < kStoryTestStories; ++story) {
    std::vector<int32_t> chats = StoryTestChats(story);
    // Story 0 gets no item, so stories 1 to 33 land at indices 0 to 32 and DrawList can print the
    // index plus one as the story number.
    if (story > 0) stories[story] = std::move(chats);
  }
  items_.clear();
  for (auto &[story, chats] : stories) {
    auto item = std::make_shared<MenuItem>();
    item->action = &CStoryTestScene::Play;
    item->chats = chats;
    items_.push_back(item);
  }
  reload_item_ = std::make_shared<MenuItem>();
  // Shared with reload_item_, so a label set through that pointer shows in the list.
  items_.push_back(reload_item_);
  auto exit = std::make_shared<MenuItem>();
  exit->label = "Exit";
  exit->action = &CStoryTestScene::Leave;
  items_.push_back(exit);
}

void CStoryTestScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  states_.Step();
}

void CStoryTestScene::StateMenu() {
  if (IsBothFxHeld()) {
    ReturnProcess(0);
    return;
  }
  const int32_t count = (int32_t)items_.size();
  if (IsButtonPressed(kInputBtA)) cursor_ = (cursor_ - 1 + count) % count;
  if (IsButtonPressed(kInputBtA + 1)) cursor_ = (cursor_ + 1) % count;
  // Fetched after the cursor has moved, so the chat buttons and start act on the newly selected
  // line.
  MenuItem &item = *items_[cursor_];
  const int32_t chats = (int32_t)item.chats.size();
  // The count check avoids a remainder by zero on lines without chats. Adding the count wraps
  // backwards: with 4 chats, 0 goes to 3.
  if (chats > 0 && IsButtonPressed(kInputBtA + 2)) item.chat_index = (item.chat_index - 1 + chats) % chats;
  if (chats > 0 && IsButtonPressed(kInputBtA + 3)) item.chat_index = (item.chat_index + 1) % chats;
  if (IsButtonPressed(kInputStart) && item.action) (this->*item.action)(item);
}

// Translates the chosen node into its chat id and starts it. A story without chats, or a failed
// Reset, leaves the menu state in place.
void CStoryTestScene::Play(MenuItem &item) {
  if (item.chats.empty()) return;
  const int32_t chat = GetStoryChatId(item.chats[item.chat_index]);
  if (!story_.Reset()) return;
  story_.PlayChat(chat);
  states_.SetNextState(&CStoryTestScene::StatePlay);
}

// Shows the background on the first frame and hides it on the last, so it is visible only during
// playback.
void CStoryTestScene::StatePlay() {
  if (states_.IsFirstFrame() && background_) background_->Show(true);
  story_.Update();
  if (background_) background_->Update();
  bool all_bt = true;
  for (int32_t button = kInputBtA; button < kInputBtA + 4; ++button) all_bt = all_bt && IsButtonHeld(button);
  // Holding all four buttons asks the player to finish, but the state changes only when the check
  // below reports it settled.
  if (all_bt) story_.Finish();
  if (!story_.IsIdleAndSettled()) return;
  if (background_) background_->Show(false);
  states_.SetNextState(&CStoryTestScene::StateMenu);
}

void CStoryTestScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  if (states_.IsState(&CStoryTestScene::StateMenu)) {
    DrawList();
    return;
  }
  if (background_) background_->Draw();
  story_.Draw();
}

void CStoryTestScene::DrawList() {
  PrintTextEx(kStoryTestListX, kStoryTestHeaderY, kTestMenuWhite, kStoryTestFont, kTestMenuAlignLeft,
              "   No.  \x83\x5e\x83\x43\x83\x67\x83\x8b");
  PrintTextEx(kStoryTestChatX, kStoryTestHeaderY, kTestMenuWhite, kStoryTestFont, kTestMenuAlignLeft, "ChatID");
  for (int32_t i = 0; i < (int32_t)items_.size(); ++i) {
    const MenuItem &item = *items_[i];
    const PrintColor colour = i == cursor_ ? kTestMenuRed : kTestMenuWhite;
    const char *mark = i == cursor_ ? "->" : "  ";
    if (item.chats.empty()) {
      // Lines without chats start 20 lower than story lines, which sets the final entries apart:
      // story 33 is at 912 and the reload line at 956 instead of 936.
      PrintTextEx(kStoryTestListX, i * 24 + 164, colour, kStoryTestFont, kTestMenuAlignLeft, "%s %s", mark,
                  item.label ? item.label : "");
      continue;
    }
    const int32_t chat = GetStoryChatId(item.chats[item.chat_index]);
    PrintTextEx(kStoryTestListX, i * 24 + 144, colour, kStoryTestFont, kTestMenuAlignLeft, "%s %03d  %s (%d/%d)", mark,
                i + 1, story_.GetDramaTitle(chat), item.chat_index + 1, (int32_t)item.chats.size());
    PrintTextEx(kStoryTestChatX, i * 24 + 144, colour, kStoryTestFont, kTestMenuAlignLeft, "%03d", chat);
  }
}

// Ends a chat that may still be playing before the background closes, then clears the pointer so
// the null checks hold until the next attach.
void CStoryTestScene::OnDetach() {
  story_.Finish();
  CMenuBG2::Close();
  background_ = nullptr;
}

}  // namespace

CProcess *CreateStoryTestScene() { return new CStoryTestScene; }
