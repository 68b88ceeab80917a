// The text system started over a fixture's engine, with the prints kept
// by a test's own drawer if it likes; and the print context a case found,
// put back when the case ends.
#ifndef UI_TESTS_TEXT_SYSTEM_FIXTURE_H
#define UI_TESTS_TEXT_SYSTEM_FIXTURE_H

#include "tl2d-bitmap-font.h"
#include "tl2d-print.h"
#include "ui-font-system.h"

namespace ui_test {

template <class System>
class TextSystemStarted : public System {
 protected:
  void SetUp() override {
    System::SetUp();
    InitFontSystem();
  }
  void TearDown() override {
    TermFontSystem();
    TL2D::BitmapFont::Release();
    System::TearDown();
  }
};

// Every print goes to `Drawer` instead of the screen.
template <class System, TL2D::PrintTextDrawer Drawer>
class RecordedPrint : public TextSystemStarted<System> {
 protected:
  void SetUp() override {
    TextSystemStarted<System>::SetUp();
    TL2D::SystemPrintLink link = {TL2D::GetSystemPrintContext(), Drawer, nullptr, 0};
    TL2D::SetSystemPrintLink(&link);
  }
};

class KeptPrintContext {
 public:
  KeptPrintContext() {
    if (TL2D::GetSystemPrintContext() != nullptr) found_ = *TL2D::GetSystemPrintContext();
  }
  ~KeptPrintContext() {
    if (TL2D::GetSystemPrintContext() != nullptr) *TL2D::GetSystemPrintContext() = found_;
  }
  KeptPrintContext(const KeptPrintContext &) = delete;
  KeptPrintContext &operator=(const KeptPrintContext &) = delete;

 private:
  TL2D::SystemPrintContext found_ = {};
};

}  // namespace ui_test

#endif
