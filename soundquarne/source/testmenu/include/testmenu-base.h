// CBaseTestMenuScene: the base of the operator test menus. It steps once a
// frame without the scene base's phases (so TEST does not leave a menu;
// each menu returns itself), builds three key sets from the cabinet's
// buttons, draws four text slots with the system print, and runs a yes/no
// dialog any menu can open. Texts are static strings; the scene never
// copies or frees them. Coordinates are pixels of the portrait screen,
// x 540 its centre. Main thread only: one test menu runs at a time, and
// the key sets are shared by all of them.
#ifndef TESTMENU_BASE_H
#define TESTMENU_BASE_H

#include <cstdint>

#include "app-scene.h"
#include "ui-print.h"

// Key bits of the three sets.
enum {
  kTestKeyA = 1,
  kTestKeyB = 2,
  kTestKeyC = 4,
  kTestKeyD = 8,
  kTestKeyStart = 16,
  kTestKeyService = 32,
  kTestKeyTest = 64,
  // The masks the menus test.
  kTestKeysAB = 3,
  kTestKeysDown = 66,     // B or TEST
  kTestKeysUp = 1,        // A
  kTestKeysExecute = 48,  // START or SERVICE
  kTestKeysValueUp = 40,  // D or SERVICE
  kTestKeysValueDown = 4, // C
  kTestKeysValueAny = 44  // C, D or SERVICE
};

// Print fonts and alignments of the menus.
enum {
  kTestMenuFontPlain = 0,
  kTestMenuFontJapanese = 6,
  kTestMenuAlignLeft = 0,
  kTestMenuAlignCentre = 1,
  kTestMenuAlignRight = 2
};

constexpr PrintColor kTestMenuWhite = {1, 1, 1, 1};
constexpr PrintColor kTestMenuRed = {1, 0, 0, 1};
constexpr PrintColor kTestMenuGreen = {0, 1, 0, 1};
constexpr PrintColor kTestMenuGrey = {0.5f, 0.5f, 0.5f, 1};

constexpr int32_t kTestMenuCentreX = 540;
constexpr int32_t kTestMenuStatusY = 1660;
constexpr int32_t kTestMenuRowX = 100;
constexpr int32_t kTestMenuValueX = 600;
constexpr int32_t kTestMenuFirstRowY = 100;
constexpr int32_t kTestMenuRowPitch = 24;

// Any bit of mask in the set the last base move built.
bool IsTestMenuKeyPressed(uint32_t mask);
bool IsTestMenuKeyHeld(uint32_t mask);
bool IsTestMenuKeyRepeat(uint32_t mask);
// Rebuilds the three sets from the buttons of this frame; the pressed set
// takes at most one button, the held and repeat sets at most one of A, B,
// D, C and START besides SERVICE and TEST.
void ReadTestMenuKeys();
void ClearTestMenuPressedKeys();

// Font 6 when the first byte is a Shift_JIS lead byte (0x81..0x9F,
// 0xE0..0xFC), else font 0.
int32_t TestMenuLeadByteFont(const char *text);
// Whether any byte is 0x80 or above.
bool HasHighByte(const char *text);
// A text of the menus' own, written in UTF-8, in the code page the print
// draws (932); the same pointer for the same text, valid for good. Texts
// from the game data are in that code page already.
const char *ShiftJisText(const char *utf8);

struct TestMenuConfirm {
  const char *question = nullptr;
  int32_t state = 0;   // 0 closed, 1 open
  int32_t choice = 0;  // 0 YES, 1 NO

  // Opens with NO chosen.
  void Open(const char *text);
  bool IsClosed() const { return state == 0; }
  int32_t GetChoice() const { return choice; }
  // While open: A, B or TEST repeating toggles, START or SERVICE closes.
  void Update();
  void Draw() const;
};

enum { kConfirmYes = 0, kConfirmNo = 1 };

class CBaseTestMenuScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  ~CBaseTestMenuScene() override = default;
  // Clears the pressed set, titles "MAIN MENU", clears subtitle and
  // caption; the footer and the dialog keep their values.
  bool OnAttach(intptr_t data) override;
  void OnDetach() override {}
  // The key sets, the dialog's step, the frame count.
  void OnMove(bool returned, intptr_t data) override;
  // The slots and the open dialog, then the scene base's render step.
  void OnRender() override;

  void SetTitle(const char *text) { title_ = text; }
  void SetSubtitle(const char *text) { subtitle_ = text; }
  void SetCaption(const char *text) { caption_ = text; }
  // A null-terminated list of guide lines.
  void SetFooter(const char *const *lines) { footer_ = lines; }
  TestMenuConfirm *GetConfirm() { return &confirm_; }

 protected:
  const char *title_ = nullptr;
  const char *subtitle_ = nullptr;
  const char *caption_ = nullptr;
  const char *const *footer_ = nullptr;
  TestMenuConfirm confirm_{};
};

// The checks of the installed game data that the ROM check runs: the data
// files through the outside check library, stepped on the caller's
// thread, then every file of the data store against its size and SHA-1
// on a thread of the checks' own. The store states are 1 running, 2 all
// files good, 3 a file bad, 4 aborted; any other value is not started.
class TestMenuDataChecks {
 public:
  virtual ~TestMenuDataChecks() = default;
  virtual void StepFiles() = 0;
  virtual uint64_t GetFilesTotal() const = 0;
  virtual uint64_t GetFilesChecked() const = 0;
  virtual bool AreFilesInProgress() const = 0;
  virtual void FinishFiles() = 0;
  virtual bool DidFilesSucceed() const = 0;
  virtual void StartStore() = 0;
  virtual void AbortStore() = 0;
  virtual uint64_t GetStoreTotal() const = 0;
  virtual uint64_t GetStoreChecked() const = 0;
  virtual int32_t GetStoreState() const = 0;
};

// What the menus need of the shell above them; the shell installs it.
struct TestMenuShellOps {
  void (*set_clear_color)(uint32_t argb);
  // The data checks over the store mounted at root, started and owned by
  // the caller; null when the shell has none.
  TestMenuDataChecks *(*create_data_checks)(const char *root);
};
// Keeps the table (which must outlive its use); null removes it.
void SetTestMenuShellOps(const TestMenuShellOps *ops);
const TestMenuShellOps *GetTestMenuShellOps();

#endif
