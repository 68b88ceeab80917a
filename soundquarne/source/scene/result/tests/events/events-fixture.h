// The total result's event windows frame by frame: the booted store with
// every game data object, the demo content's graphics packages of the
// windows (43, 75, 183, 261 and the event-code picture) on the 2D
// engine's recording device, the cabinet's inputs from the I/O board's
// script and the sound manager left unbooted (its calls do nothing).
#ifndef RESULT_TESTS_EVENTS_FIXTURE_H
#define RESULT_TESTS_EVENTS_FIXTURE_H

#include <filesystem>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "device-table.h"
#include "gamehelper-jacket.h"
#include "harness/io-script.h"
#include "musicdata/music-fixture.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-default-font-set.h"

namespace result_events_test {

// A document read from XML text; top is its root node.
class EventAnswer {
 public:
  explicit EventAnswer(const std::string &xml) : memory_(1 << 15) {
    doc_ = property_mem_read(xml.data(), (uint32_t)xml.size(),
                             PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND, memory_.data(),
                             (uint32_t)(memory_.size() * 8));
    top = doc_ ? property_node_traversal(property_search(doc_, nullptr, "/"), PROP_TRAVERSE_FIRST) : nullptr;
  }
  ~EventAnswer() {
    if (doc_) property_destroy(doc_);
  }
  EventAnswer(const EventAnswer &) = delete;
  EventAnswer &operator=(const EventAnswer &) = delete;
  property_node top = nullptr;

 private:
  std::vector<uint64_t> memory_;
  property doc_ = nullptr;
};

inline std::string S32(const char *name, int64_t value) {
  return std::string("<") + name + " __type=\"s32\">" + std::to_string(value) + "</" + name + ">";
}

class EventWindowTest : public gamedata_test::MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    std::filesystem::create_symlink(std::string(KZM_CONTENT_DATA) + "/graphics", root_ + "/data/graphics");
    d3d9lite::DeviceConfig config;
    config.texture_budget = 256ull << 20;
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK);
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
    ASSERT_GE(LoadGraphicPackageTable("/data/graphics/package_table.xml"), 0);
    GraphicUtility::InitPackageLoader();
    for (int32_t id : {43, 75, 183, 261})
      ASSERT_NE(GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, 0), nullptr) << id;
    Enter(true);
    // A turn of the script's knob is one step.
    SetKnobStepReader([](int32_t knob, int32_t) {
      int32_t movement = GetKnobMovement(knob);
      return (int32_t)(movement > 0) - (int32_t)(movement < 0);
    });
  }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    if (scripted_) device_test::EndScriptBoard();
    ReleaseDefaultFontSet();
    GetIndividualJacketLoader().ReleaseAll();
    GraphicUtility::TermPackageLoader();
    TL2D::GetPackageSlotTable()->ReleaseAllPackages();
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    ClearGraphicPackageTable();
    TL2D::SetTextureDevice(nullptr);
    if (device_) device_->Release();
    MusicTest::TearDown();
  }

  // The cabinet plays the script's lines, one line a frame ("N button 3
  // down": START at frame N).
  void Script(const std::string &lines) {
    device_test::StartScriptBoard(lines, "result-events");
    scripted_ = true;
  }
  // One frame: inputs, the component's update and draw, the engine.
  template <class Component>
  void Frame(Component &component) {
    if (scripted_) UpdateIODevices();
    component.Update();
    component.Draw();
    TL2D::Period(1.0f / 60.0f);
  }
  // Frames until done() holds (at most `limit`); the frames run.
  template <class Component, class Done>
  int32_t RunUntil(Component &component, Done done, int32_t limit = 3000) {
    int32_t frames = 0;
    while (!done() && frames < limit) Frame(component), ++frames;
    return frames;
  }
  static void Common(const std::string &inner) {
    EventAnswer answer("<qn5_common>" + inner + "</qn5_common>");
    ASSERT_NE(answer.top, nullptr);
    GetCommonGameData()->Reset();
    ASSERT_TRUE(GetCommonGameData()->ReadCommonAnswer(answer.top));
  }

  IDirect3DDevice9 *device_ = nullptr;
  bool scripted_ = false;
};

}  // namespace result_events_test

#endif
