// The character models' accessors over the settings-only model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device-character-model.h"

namespace {

std::vector<std::string> OutsideNames(LAppModel &model) {
  std::vector<std::string> names;
  for (const auto &entry : model.GetOutsideParameters()) names.push_back(entry.first->name);
  return names;
}

TEST(CharacterModel, NewModelDefaults) {
  LAppModel model;
  EXPECT_TRUE(model.IsVisible());
  EXPECT_FALSE(model.IsAutoIdle());
  EXPECT_EQ(model.GetPositionX(), 0);
  EXPECT_EQ(model.GetPositionY(), 0);
  EXPECT_EQ(model.GetScaleX(), 1.0f);
  EXPECT_EQ(model.GetScaleY(), 1.0f);
  EXPECT_TRUE(model.GetOutsideParameters().empty());
  model.SetScale(0.5f);
  EXPECT_EQ(model.GetScaleX(), 0.5f);
  EXPECT_EQ(model.GetScaleY(), 0.5f);
}

TEST(CharacterModel, HandleForwardsToItsModel) {
  LAppModel model;
  CCubismModel handle(&model);
  handle.SetPositionX(120);
  handle.SetPositionY(-40);
  handle.SetAutoIdle(true);
  EXPECT_TRUE(model.IsAutoIdle());
  int32_t x = 7, y = 7;
  handle.GetPosition(nullptr, &y);
  EXPECT_EQ(x, 7) << "a null output is skipped";
  EXPECT_EQ(y, -40);
  handle.GetPosition(&x, nullptr);
  EXPECT_EQ(x, 120);
  handle.SetParamAll(0.25f, -0.5f, 0.75f);
  EXPECT_EQ(model.GetParamAllX(), 0.25f);
  EXPECT_EQ(model.GetParamAllY(), -0.5f);
}

TEST(CharacterModel, RemovingAnOutsideParameterKeepsTheOrder) {
  LAppModel model;
  CCubismModel handle(&model);
  for (const char *name : {"ParamAngleX", "ParamEyeLOpen", "ParamMouthOpenY"}) {
    model.SetOutsideParameter(GetCubismId(name), 1.0f, 1.0f);
  }
  EXPECT_EQ(GetCubismId("ParamAngleX"), GetCubismId("ParamAngleX"));
  handle.RemoveOutsideParameter("ParamNotThere");
  EXPECT_EQ(OutsideNames(model), (std::vector<std::string>{"ParamAngleX", "ParamEyeLOpen", "ParamMouthOpenY"}));
  handle.RemoveOutsideParameter("ParamEyeLOpen");
  EXPECT_EQ(OutsideNames(model), (std::vector<std::string>{"ParamAngleX", "ParamMouthOpenY"}));
  handle.ClearOutsideParameters();
  EXPECT_TRUE(model.GetOutsideParameters().empty());
}

TEST(CharacterModel, ManagerIsMadeOnceWithAnEmptyRegistry) {
  CLive2DManager *manager = GetLive2DManager();
  EXPECT_EQ(manager, GetLive2DManager());
  EXPECT_EQ(manager->GetModelCount(), 0u);
  CLive2DManager own;
  own.Register(3, new LAppModel);
  own.Register(3, new LAppModel);  // the first is freed
  EXPECT_EQ(own.GetModelCount(), 1u);
  EXPECT_NE(own.Find(3), nullptr);
  EXPECT_EQ(own.Find(4), nullptr);
}

}  // namespace
