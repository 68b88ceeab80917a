// The trigger machine: label, clip label and end triggers, waits and
// their skips, and the fades of a clip's additive colour.
#include <gtest/gtest.h>

#include "component-fixture.h"
#include "ixa-movie-clip.h"

namespace app_component_test {
namespace {

void AddMain(ProbeComponent *self) {
  ASSERT_TRUE(self->AddLayerComponent("main", kTestPackage, "scene", 10, 0, nullptr));
  self->GetLayerComponent("main")->Show();
}

struct TriggerCase {
  const char *name;
  ProbeComponent::Plan plan;
  const char *buttons;      // board script; "" for none
  int32_t firesAt;          // loop frame of the second Setup; -1 never, -2 any
  int32_t layerFrameAtFire; // the root frame then; -1 not checked
};

#define PLAN(body) [](ProbeComponent *self, int32_t step) { if (step == 0) { body; } }

const TriggerCase kTriggerCases[] = {
    {"label at its frame", PLAN(AddMain(self); self->SetLabelTrigger("main", "out")), "", -2, 20},
    {"label of a child clip", PLAN(AddMain(self); self->SetClipLabelTrigger("main", "part", "loop", false)), "", -2, -1},
    {"missing layer", PLAN(AddMain(self); self->SetLabelTrigger("none", "out")), "", 0, -1},
    {"missing clip", PLAN(AddMain(self); self->SetClipLabelTrigger("main", "nothing", "in", false)), "", 0, -1},
    {"missing label", PLAN(AddMain(self); self->SetLabelTrigger("main", "nolabel")), "", 0, -1},
    {"end at the last frame", PLAN(AddMain(self); self->SetEndTrigger("main")), "", -2, 29},
    {"end of a missing layer", PLAN(self->SetEndTrigger("none")), "", 0, -1},
    {"wait 3", PLAN(self->StartWait(3, true)), "", 2, -1},
    {"wait 0", PLAN(self->StartWait(0, true)), "", 0, -1},
    {"wait -1 without a skip", PLAN(self->StartWait(-1, true)), "", -1, -1},
    {"wait -1, START after 20", PLAN(self->StartWait(-1, true)), "20 button 3 down\n22 button 3 up\n", 20, -1},
    {"wait 100, START after 20", PLAN(self->StartWait(100, true)), "20 button 3 down\n22 button 3 up\n", 20, -1},
    {"START after 19", PLAN(self->StartWait(-1, true)), "19 button 3 down\n21 button 3 up\n", -1, -1},
    {"both FX held 5", PLAN(self->StartWait(-1, true)),
     "0 button 8 down\n0 button 9 down\n6 button 8 up\n", -1, -1},
    {"both FX held 6", PLAN(self->StartWait(-1, true)),
     "0 button 8 down\n0 button 9 down\n7 button 8 up\n", 6, -1},
    {"not skippable", PLAN(self->StartWait(-1, false)), "20 button 3 down\n22 button 3 up\n", -1, -1},
    {"skippable clip label, both FX held 6", PLAN(AddMain(self); self->SetClipLabelTrigger("main", "/", "out", true)),
     "0 button 8 down\n0 button 9 down\n7 button 8 up\n", 6, -1},
    {"label not skippable", PLAN(AddMain(self); self->SetLabelTrigger("main", "out")),
     "0 button 8 down\n0 button 9 down\n20 button 3 down\n", -2, 20},
};

class TriggerTest : public ComponentTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, SetupRunsAgainWhenTheTriggerIsMet) {
  const TriggerCase &c = GetParam();
  if (c.buttons[0] != '\0') ScriptButtons(c.buttons);
  ProbeComponent component(c.plan);
  component.Restart();
  int32_t layerFrame = -1;
  for (int32_t i = 0; i < 60 && component.setups.size() < 2; i++) {
    Frame();
    component.frame = i;
    if (CLayerComponent *main = component.GetLayerComponent("main")) layerFrame = main->GetFrame();
    component.Update();
  }
  if (c.firesAt == -1) {
    EXPECT_EQ(component.setups.size(), 1u);
    return;
  }
  ASSERT_EQ(component.setups.size(), 2u);
  if (c.firesAt >= 0) {
    EXPECT_EQ(component.setups[1], c.firesAt);
  }
  if (c.layerFrameAtFire >= 0) {
    EXPECT_EQ(layerFrame, c.layerFrameAtFire);
  }
  EXPECT_TRUE(component.IsIdle());
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTest, ::testing::ValuesIn(kTriggerCases),
                         [](const ::testing::TestParamInfo<TriggerCase> &info) {
                           std::string name;
                           for (const char *p = info.param.name; *p; p++)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The root clip's additive colour (red, green, blue, alpha as the player
// keeps it).
std::vector<float> AddColor(CLayerComponent *layer) {
  float values[4] = {-1, -1, -1, -1};
  EXPECT_GE(ixa_mc_get(layer->GetLayer()->GetRootClip()->GetId(), 0x1005, values), 0);
  return {values[0], values[1], values[2], values[3]};
}

struct FadeCase {
  const char *name;
  bool out;
  float at15, at7, at0;
};

class FadeTest : public ComponentTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, FifteenStepsThenTheEndColourAndSetup) {
  const FadeCase &c = GetParam();
  ProbeComponent component(c.out ? PLAN(AddMain(self); self->StartFadeOut("main", "/"))
                                 : PLAN(AddMain(self); self->StartFadeIn("main", "/")));
  component.Restart();
  CLayerComponent *main = component.GetLayerComponent("main");
  ASSERT_NE(main, nullptr);
  const struct {
    int32_t step;
    float x;
  } checks[] = {{0, c.at15}, {8, c.at7}, {15, c.at0}};
  int32_t i = 0;
  for (const auto &check : checks) {
    for (; i <= check.step; i++) {
      Frame();
      component.frame = i;
      component.Update();
    }
    std::vector<float> color = AddColor(main);
    EXPECT_FLOAT_EQ(color[0], check.x) << "step " << check.step;
    EXPECT_FLOAT_EQ(color[1], check.x);
    EXPECT_FLOAT_EQ(color[2], check.x);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
  }
  ASSERT_EQ(component.setups.size(), 2u);
  EXPECT_EQ(component.setups[1], 15);
  // The end colour stays.
  Frame();
  component.Update();
  EXPECT_FLOAT_EQ(AddColor(main)[0], c.at0);
}

const FadeCase kFadeCases[] = {{"in", false, 1.0f, 7.0f / 15.0f, 0.0f}, {"out", true, 0.0f, 8.0f / 15.0f, 1.0f}};

INSTANTIATE_TEST_SUITE_P(Cases, FadeTest, ::testing::ValuesIn(kFadeCases),
                         [](const ::testing::TestParamInfo<FadeCase> &info) { return std::string(info.param.name); });

TEST_F(ComponentTest, FadeOfAMissingLayerRunsSetupAtItsFirstStep) {
  ProbeComponent component(PLAN(self->StartFadeIn("none", "/")));
  component.Restart();
  Frame();
  component.frame = 0;
  component.Update();
  EXPECT_EQ(component.setups, (std::vector<int32_t>{-1, 0}));
}

}  // namespace
}  // namespace app_component_test
