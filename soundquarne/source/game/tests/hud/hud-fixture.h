// The play HUD over its swatch packages (8 the common parts, 13 the HUD,
// 15 the lane frame, 18 the marks, 31 the matching panels, 68 the title
// floors, 72 the skill emblems, 116 the crew icons, 161 the monitors, 178
// the level plates, 191 the rating icons) on the recording device, started
// once for a suite.
#ifndef PLAY_TESTS_HUD_FIXTURE_H
#define PLAY_TESTS_HUD_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>

#include "field/field-fixture.h"
#include "gamehelper-jacket.h"
#include "play-hud.h"
#include "play-work.h"
#include "tl2d-engine.h"
#include "tl2d-package-table.h"
#include "tl2d-texture-managers.h"
#include "tlsound-ctrl.h"
#include "ui-default-font-set.h"

namespace hud_test {

class HudTest : public field_test::FieldTest {
 protected:
  static void SetUpTestSuite() {
    FieldTest::SetUpTestSuite();
    for (int32_t id : {8, 13, 15, 18, 31, 68, 72, 116, 161, 178, 191}) {
      GraphicPackagePath path = GetGraphicPackagePath(id);
      ASSERT_NE(TL2D::GetPackageSlotTable()->LoadByName(nullptr, path.text, 0, false), nullptr)
          << path.text;
    }
  }
  // The texts' default font set, the jackets and the appeal cards'
  // pictures live on the suite's device.
  static void TearDownTestSuite() {
    ReleaseDefaultFontSet();
    ThreadedTextureLoader::ReleaseTextureManagers();
    GetIndividualJacketLoader().ReleaseAll();
    FieldTest::TearDownTestSuite();
  }
  // The sound control on the null back end, its clock moved by nobody, over
  // the demo's banks.
  static bool BootNullSound() {
    TLSoundLib2017::SoundSettings settings;
    settings.backend = "null";
    settings.nullClock = "manual";
    return TLSoundLib2017::CtrlSound::Get().Boot(settings);
  }
  // One frame of the 2D engine and the HUD.
  static void Frame(cPlayHud &hud, int32_t tick) {
    TL2D::Advance(1.0f / 60.0f);
    hud.UpdateFrame(tick);
  }
  // A HUD on the loaded packages for a gauge kind, past its intro; its
  // background rows from package 14 (none), or from the HUD's own
  // package 13 for a layer text naming its movies.
  std::unique_ptr<cPlayHud> Make(int32_t gaugeKind = 0, const char *layerText = nullptr) {
    cGameSceneWork *work = GetGameSceneWork();
    work->gaugeKind = gaugeKind;
    auto hud = std::make_unique<cPlayHud>(work);
    const float colours[4][4] = {};
    EXPECT_TRUE(hud->Init(0, layerText ? 13 : 14, layerText ? layerText : "", 16, colours, 0, 0));
    for (int32_t i = 0; i < 200 && !hud->IsIntroDone(); ++i) Frame(*hud, -10);
    EXPECT_TRUE(hud->IsIntroDone());
    work->gaugeKind = 0;
    return hud;
  }
};

}  // namespace hud_test

#endif
