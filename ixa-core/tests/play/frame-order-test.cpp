// The steps of one frame in their order: the layer's advance (the roots'
// tick and the frame actions it queues, then the timers, then the
// eManager's events), then the player-wide tween pass. Each step's script
// leaves a line of its own in the log.
#include <string>
#include <vector>

#include "ixa-action-codes.h"
#include "ixa-call-fixture.h"
#include "ixa-clip-methods.h"
#include "ixa-emanager.h"
#include "ixa-script-functions.h"
#include "ixa-script-mouse.h"
#include "ixa-system.h"
#include "ixa-timer.h"
#include "ixa-tween.h"
#include "ixa-writer-code.h"
#include "ixa-xml-fixture.h"

namespace {

using ixaw::Actions;

// A failing script leaves these; the functions increment a register that
// they do not have.
constexpr const char *kFrameActionMark = "gotoAndStop frame";
constexpr const char *kTimerMark = "inc local data not exist(101/";
constexpr const char *kEventMark = "inc local data not exist(102/";
constexpr const char *kTweenMark = "inc local data not exist(103/";

class FrameOrderTest : public IxaXmlFixture {
 protected:
  void TearDown() override {
    ixa_tween_list_free();
    for (ixa_object *o : tweened) ixa_object_delete(o);
    scripts.release();
    if (system) ixa_object_delete(&system->header);
    if (target) ixa_object_delete(target);
    IxaXmlFixture::TearDown();
  }
  // Two frames; frame 1 sends the root to a label it does not have.
  void LoadTwoFrames() {
    Actions a;
    a.constants({strings.ref("nowhere")})
        .push({Actions::constant(0), Actions::integer(1), Actions::name(IXA_METHOD_GOTO_AND_STOP)})
        .action(IXA_ACTION_CALL_FUNCTION)
        .action(IXA_ACTION_POP)
        .end();
    ixaw::Tag script;
    script.code = IXA_TAG_DO_ACTION;
    script.body.raw(a.bytes());
    if (script.body.size() % 2) script.body.u8(IXA_ACTION_END);
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::add_frame(m.root, {});
    ixaw::add_frame(m.root, {script});
    Load(m);
    ixa_layer_select(Layer());
  }
  ixa_variant Marker(uint32_t reg, uint8_t params) {
    return scripts.make(ixaw::Code().op(vmtest::kIncLocalI).u30(reg).op(vmtest::kReturnVoid), params);
  }
  // setInterval(function, 0): due at every advance.
  void StartTimer() {
    NativeCall c("setInterval", {Marker(101, 0), IntArg(0)});
    ASSERT_EQ(ixa_timer_set(&c.call, false), 0);
  }
  // An eManager event on a node of the layer's document; it fires at the
  // first dispatch after it was attached.
  void AttachEvent() {
    property doc = Document("<root><a __type=\"s32\">1</a></root>");
    system = ixa_xml_new();
    NativeCall top("set_data_top", {Share(NodeValue(system, Node(doc, "/root")))});
    ASSERT_EQ(ixa_emanager_call(&top.call), 0);
    target = ixa_object_new(31);
    StoreNamed(target, "onChange", Marker(102, 1));
    ixa_variant t = {};
    ixa_object_object_share(target, 31);
    t.tag = IXA_TAG_OBJECT, t.sub = 31, t.v.p = target;
    NativeCall attach("attach_event", {t, TextArg("a"), TextArg("onChange")});
    ASSERT_EQ(ixa_emanager_call(&attach.call), 0);
  }
  static ixa_variant ObjectValue(ixa_object *o) {
    ixa_object_object_share(o, o->type);
    ixa_variant v = {};
    v.tag = IXA_TAG_OBJECT, v.sub = o->type, v.v.p = o;
    return v;
  }
  // A tween of no time: it starts, calling its onStart, at the next tween
  // pass.
  void StartTween() {
    ixa_object *moved = ixa_object_new(IXA_TYPE_OBJECT), *params = ixa_object_new(IXA_TYPE_OBJECT);
    tweened = {moved, params};
    StoreNamed(moved, "x", IntArg(0));
    StoreNamed(params, "x", IntArg(10));
    StoreNamed(params, "onStart", Marker(103, 0));
    NativeCall add("addAween", {ObjectValue(moved), ObjectValue(params)});
    ASSERT_EQ(ixa_tween_static(&add.call), 0);
    ASSERT_EQ(ixa_tween_count(), 1);
  }
  // The marks in the order the log holds them.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const IxaReport &r : host.reports) {
      if (r.text.find(kFrameActionMark) != std::string::npos) steps.push_back("frame action");
      if (r.text.rfind(kTimerMark, 0) == 0) steps.push_back("timer");
      if (r.text.rfind(kEventMark, 0) == 0) steps.push_back("eManager");
      if (r.text.rfind(kTweenMark, 0) == 0) steps.push_back("tween");
    }
    return steps;
  }

  ScriptFunctions scripts;
  ixa_xml *system = nullptr;
  ixa_object *target = nullptr;
  std::vector<ixa_object *> tweened;
};

TEST_F(FrameOrderTest, OneFrameTicksThenRunsItsActionsThenTimersThenEventsThenTweens) {
  LoadTwoFrames();
  StartTimer();
  AttachEvent();
  StartTween();
  host.clear();
  Tick();
  EXPECT_EQ(Root()->frame, 1);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"frame action", "timer", "eManager", "tween"}));
  // The frame's statistics: the advance steps of the fixture's layer and the
  // two-frame movie's, a word that stays 0, the three bytecode functions
  // run, no layer hit-tested.
  uint32_t stats[4] = {9, 9, 9, 9};
  ASSERT_EQ(ixa_system_get_frame_stats(stats), 0);
  EXPECT_EQ(std::vector<uint32_t>(stats, stats + 4), (std::vector<uint32_t>{2, 0, 3, 0}));
}

// The host's pointer for all layers reaches the script engines' state; the
// frame end keeps it as the previous one and starts the counts again, so
// a press held into the next frame is not counted twice.
TEST_F(FrameOrderTest, FrameEndAgesTheScriptMouse) {
  LoadTwoFrames();
  const ixa_script_mouse *m = ixa_script_mouse_state();
  for (int32_t frame = 0; frame < 2; frame++) {
    SCOPED_TRACE(frame);
    ixa_frame_begin();
    ASSERT_EQ(ixa_layer_set_mouse(IXA_ALL_ID, 40, 20, 1), 0);
    ixa_system_advance(1.0f / Layer()->frame_rate, IXA_ADVANCE_ALL, 0);
    EXPECT_EQ(m->presses, frame == 0 ? 1 : 0);
    ixa_frame_end();
    EXPECT_EQ((std::vector<int32_t>{m->presses, m->releases, m->previous_x, m->previous_y, m->previous_buttons}),
              (std::vector<int32_t>{0, 0, 40, 20, 1}));
  }
}

}  // namespace
