// The generator select test. The developer's cabinet allows the most
// pulls; the result's draw window shows the cards, each marked new when
// the player did not own it before the pull and rare from rarity 4, and
// the unlock windows announce what the pull unlocked.
#include "devtest-generator-select.h"

#include <memory>

#include "device-input.h"
#include "entry-generator-select.h"
#include "gamehelper-genesis.h"
#include "kzm-log.h"
#include "result-generator-get.h"
#include "scene-unlock-windows.h"
#include "tl2d-package-loader.h"
#include "ui-menu-frame.h"

namespace {

// The number of entries is written out again as 6 in the LoadPackages call in Init; change both
// together.
constexpr int32_t kGeneratorTestPackages[] = {8, 48, 101, 102, 112, 212};
constexpr int32_t kGeneratorTestPriority = 20;
constexpr int32_t kLeftKnob = 0, kRightKnob = 1;

// Created by the first OpenResult and kept until CloseResult. The step and draw functions use it
// without a null test, so they may run only between those two.
CResultGeneratorGet *g_result = nullptr;

int32_t DeveloperPulls() { return kGeneratorMostPulls; }

constexpr int32_t kRareCard = 4;

// New to the player, rare, both or neither.
int32_t ResultKind(int32_t card, bool fresh) {
  // A card with no record counts as not rare. Otherwise rarity 3 is common and 4 is rare, and the
  // rare value is added on top of new or owned.
  const GenesisCardDefinition *record = GetGeneratorCardInfo(card);
  const bool rare = record != nullptr && record->rarity >= kRareCard;
  return (fresh ? kGeneratorCardNew : kGeneratorCardOwned) + (rare ? kGeneratorCardRare : 0);
}

bool OpenResult(const GeneratorPull &pull, int32_t priority) {
  if (g_result == nullptr) g_result = new CResultGeneratorGet;
  // On failure the component stays allocated: a later OpenResult uses it again, and CloseResult
  // frees it.
  if (!g_result->Create(priority) || !g_result->ResetCards()) return false;
  g_result->SetPower({pull.gauge.maximum, pull.gauge.power, 0});
  // cards, fresh and powers are parallel arrays: entry i of each describes the same card, up to
  // count.
  for (int32_t i = 0; i < pull.count; ++i)
    g_result->AddCard(pull.cards[i], pull.cards[i], ResultKind(pull.cards[i], pull.fresh[i]), pull.powers[i], true);
  g_result->Start();
  return true;
}

bool StepResult(bool start, bool timeUp) {
  g_result->SetInputs(start, timeUp);
  // The skip is requested before Update, so it is already pending when this frame's step runs.
  if (start) g_result->RequestSkip();
  g_result->Update();
  return g_result->IsIdle();
}

void DrawResult() { g_result->Draw(); }

void CloseResult() {
  // Deleting null does nothing and the pointer is cleared afterwards, so closing twice is
  // harmless.
  delete g_result;
  g_result = nullptr;
}

// The one announcement shown, of either kind.
std::unique_ptr<C2DComponent> g_unlock;

// Any kind other than crew is shown as an appeal card. The window is built as its own type because
// the show function needs it, then held as a plain component so that step, draw and close treat
// both alike. Assigning it destroys the window shown before.
bool OpenUnlock(int32_t kind, int32_t id, int32_t) {
  if (kind == kGeneratorUnlockCrew) {
    auto crew = std::make_unique<CTarsylCrewUnlockWindow>();
    ShowCrewUnlock(crew.get(), id);
    g_unlock = std::move(crew);
  } else {
    auto card = std::make_unique<CAppealCardUnlockWindow>();
    ShowAppealCardUnlock(card.get(), id);
    // Its first step arms nothing: the second shows the picture.
    card->Setup();
    g_unlock = std::move(card);
  }
  return true;
}

bool StepUnlock() {
  g_unlock->Update();
  return g_unlock->IsIdle();
}

void DrawUnlock() { g_unlock->Draw(); }
void CloseUnlock() { g_unlock.reset(); }

// The entries are matched by position, so their order must follow the members of
// GeneratorSelectLinks.
const GeneratorSelectLinks kDeveloperLinks = {DeveloperPulls, OpenResult, StepResult,  DrawResult, CloseResult,
                                              OpenUnlock,     StepUnlock, DrawUnlock, CloseUnlock};

// Reduces the knob's movement to its sign, at most one step a frame: 7 becomes 1, -3 becomes -1.
int32_t Direction(int32_t knob) {
  const int32_t delta = GetKnobDelta(knob, 0, false);
  return delta < 0 ? -1 : delta > 0 ? 1 : 0;
}

}  // namespace

namespace TeldaneTest {

GeneratorSelectTest::GeneratorSelectTest() = default;
GeneratorSelectTest::~GeneratorSelectTest() { Term(); }

void GeneratorSelectTest::Init(bool, intptr_t) {
  GraphicUtility::LoadPackages(kGeneratorTestPackages, 6);
  // The links are installed before the component is created and started, so they are in place from
  // its first call.
  SetGeneratorSelectLinks(&kDeveloperLinks);
  if (MenuFrame *frame = CreateMenuFrame(0, kGeneratorTestPriority)) frame->Open();
  menu_ = std::make_unique<CGeneratorSelectComponent>();
  open_ = menu_->Create(kGeneratorTestPriority);
  log_info("TeldaneTest", "generator select %s", open_ ? "opens" : "has no generator");
  if (open_) menu_->Start();
}

bool GeneratorSelectTest::Update(bool, intptr_t) {
  if (MenuFrame *frame = GetMenuFrame()) frame->Update();
  // With no generator to show, the test reports true at once and the component gets no input or
  // update.
  if (!open_) return true;
  menu_->SetInput(Direction(kLeftKnob), Direction(kRightKnob), IsButtonPressed(kInputStart),
                  IsButtonPressed(kInputBtA), false);
  menu_->Update();
  return menu_->IsClosed() || IsFxPairPressed();
}

void GeneratorSelectTest::Draw() {
  if (open_) menu_->Draw();
}

// Also called by the destructor, so it can run twice; the second pass finds nothing to free. The
// menu is destroyed while its links are still installed.
void GeneratorSelectTest::Term() {
  menu_.reset();
  open_ = false;
  SetGeneratorSelectLinks(nullptr);
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateGeneratorSelectTest() { return new TeldaneTest::GeneratorSelectTest; }
