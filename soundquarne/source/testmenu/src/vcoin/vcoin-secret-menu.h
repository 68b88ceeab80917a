// The base of the e-money menus that ask for a secret on the ten-key (the
// operator password, a player's PIN): the entry widget stepped after the
// states, the message the menu leaves with, and START or SERVICE leaving.
#ifndef TESTMENU_VCOIN_SECRET_MENU_H
#define TESTMENU_VCOIN_SECRET_MENU_H

#include "app-state-func.h"
#include "testmenu-tables.h"
#include "testmenu-widgets.h"

constexpr int32_t kVcoinMessageFrames = 179;
constexpr int32_t kVcoinTextY = 100;

inline void PrintVcoinCentred(int32_t y, const char *text) {
  PrintTextEx(kTestMenuCentreX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s", text);
}

template <class Scene>
class CVcoinSecretMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  void OnMove(bool returned, intptr_t data) override {
    holder_.Step();
    secret_.Update();
    CBaseTestMenuScene::OnMove(returned, data);
  }
  void OnRender() override {
    secret_.Draw();
    CBaseTestMenuScene::OnRender();
  }

  // The message for its frames, then back to the caller.
  void StateFuncMessage() {
    PrintVcoinCentred(kVcoinTextY, message_);
    if (holder_.GetFramesInState() > kVcoinMessageFrames) Leave();
  }

 protected:
  // The first state, the widget for length digits (false when it cannot
  // be set up) and the texts.
  bool AttachSecret(void (Scene::*first)(), int32_t length, const char *subtitle,
                    const char *const *footer) {
    holder_.Init(static_cast<Scene *>(this), first);
    if (!secret_.Setup(length)) return false;
    SetTitle("VIRTUAL COIN");
    SetSubtitle(subtitle);
    SetFooter(footer);
    return true;
  }
  void ShowMessage(const char *text) {
    message_ = text;
    holder_.SetNextState(&CVcoinSecretMenuScene::StateFuncMessage);
  }
  void Leave() {
    ReturnProcess(0);
    holder_.SetEnabled(false);
  }
  bool LeaveOnExecute() {
    if (!IsTestMenuKeyPressed(kTestKeysExecute)) return false;
    Leave();
    return true;
  }

  CStateFuncHolder<Scene> holder_;
  CInputPassword secret_;
  const char *message_ = "";
};

#endif
