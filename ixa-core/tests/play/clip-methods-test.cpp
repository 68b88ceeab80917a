// The timeline methods of movie clips as the interpreter calls them: the
// gotos by number, numeric text, label and scene in both dialects, the
// single frame steps at the ends, and the children at script depths.
#include <math.h>

#include "ixa-call-fixture.h"
#include "ixa-clip-methods.h"
#include "ixa-play-fixture.h"
#include "ixa-script-status.h"

namespace {

// Calls the root clip's methods the way a script does and reads the outcome from its frame, its
// stopped flag and the host's reports.
class ClipMethodsTest : public IxaPlayFixture {
 protected:
  // Ten frames; scenes "intro" (0-3) and "main" (4-9); labels "a" at 2 and
  // "c" at 7.
  void Build(bool newer) {
    ixaw::Movie m;
    m.frame_rate = 60;
    for (int i = 0; i < 10; i++) ixaw::add_frame(m.root, {});
    m.root.scenes = {{0, "intro"}, {4, "main"}};
    m.root.labels = {{2, "a"}, {7, "c"}};
    Load(m);
    ixa_layer_select(Layer());
    // The dialect is forced on the loaded root, so one and the same movie serves the newer and the
    // older rules.
    if (newer) Root()->play_flags |= IXA_PLAY_NEWER;
    else Root()->play_flags &= ~(uint32_t)IXA_PLAY_NEWER;
  }
  // Gives back the status alone; the call and its result end here, so a test that needs the result
  // builds its own NativeCall.
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall call(method, args);
    return ixa_clip_call_method(Root(), &call.call);
  }
  bool Stopped() const { return (Root()->play_flags & IXA_PLAY_STOPPED) != 0; }
};

TEST_F(ClipMethodsTest, MethodIdsAreTheBuiltInNames) {
  const struct {
    int32_t id;
    const char *name;
  } cases[] = {{IXA_METHOD_GOTO_AND_STOP, "gotoAndStop"},
               {IXA_METHOD_NEXT_FRAME, "nextFrame"},
               {IXA_METHOD_GET_INSTANCE_AT_DEPTH, "getInstanceAtDepth"},
               {IXA_METHOD_NEXT_SCENE, "nextScene"},
               {IXA_METHOD_PREV_SCENE, "prevScene"}};
  // Ties the method constants to the table of script names; if either is renumbered alone, the
  // clip's methods no longer match their names.
  for (const auto &c : cases) EXPECT_EQ(ixa_script_name_id(c.name), c.id) << c.name;
}

// Each goto starts from frame 5 (in scene "main").
TEST_F(ClipMethodsTest, GotoResolvesNumbersLabelsAndScenes) {
  // Script frames count from 1. The newer dialect counts from the scene's start, so "3" in "main"
  // is 4 + 3 - 1 = 6 and in "intro" 0 + 3 - 1 = 2; the older one counts from the movie's start and
  // gives 2. 1000 stops at the last frame, 9. For 2.5 the newer dialect reports and goes to the
  // scene's start, while the older refuses and stays at 5.
  const struct {
    bool newer;
    const char *method;
    // A function instead of a finished list, so that every case builds its variants afresh when it
    // runs.
    std::vector<ixa_variant> (*args)();
    int32_t status, frame;
    const char *report;  // "" for none
  } cases[] = {
      {true, "gotoAndStop", [] { return std::vector{TextArg("3")}; }, 0, 6, ""},
      {true, "gotoAndStop", [] { return std::vector{TextArg("3"), TextArg("intro")}; }, 0, 2, ""},
      {true, "gotoAndStop", [] { return std::vector{IntArg(2), TextArg("main")}; }, 0, 5, ""},
      {true, "gotoAndStop", [] { return std::vector{TextArg("a")}; }, 0, 2, ""},
      {true, "gotoAndStop", [] { return std::vector{TextArg("c"), TextArg("main")}; }, 0, 7, ""},
      {true, "gotoAndStop", [] { return std::vector{TextArg("intro")}; }, 0, 0,
       "MovieClip.gotoAndStop frame value("},
      {true, "gotoAndStop", [] { return std::vector{IntArg(2), TextArg("nowhere")}; }, 0, 1,
       "MovieClip.gotoAndStop scene value("},
      {true, "gotoAndPlay", [] { return std::vector{IntArg(1000)}; }, 0, 9, "MovieClip.gotoAndPlay frame value("},
      {true, "gotoAndStop", [] { return std::vector{DoubleArg(2.5)}; }, 0, 4, "MovieClip.gotoAndStop frame value("},
      {false, "gotoAndStop", [] { return std::vector{TextArg("3")}; }, 0, 2, ""},
      {false, "gotoAndStop", [] { return std::vector{TextArg("intro")}; }, IXA_CLIP_BAD_FRAME, 5,
       "MovieClip.gotoAndStop frame value("},
      {false, "gotoAndStop", [] { return std::vector{DoubleArg(2.5)}; }, IXA_CLIP_BAD_FRAME, 5, "frame value("},
      {false, "gotoAndPlay", [] { return std::vector{IntArg(1000)}; }, 0, 9, "frame value("},
  };
  for (const auto &c : cases) {
    Build(c.newer);
    ixa_clip_move_to(Root(), 5, true);
    // Building and moving may report too; from here on the log belongs to the goto.
    host.clear();
    std::vector<ixa_variant> args = c.args();
    std::string label = std::string(c.newer ? "newer " : "older ") + c.method + " case frame " +
                        std::to_string(c.frame);
    EXPECT_EQ(Call(c.method, args), c.status) << label;
    EXPECT_EQ(Root()->frame, c.frame) << label;
    EXPECT_TRUE(!*c.report || host.logged(1, c.report)) << label;
    // "value(" is part of both the frame and the scene report, so this also catches an unexpected
    // report in the quiet cases.
    EXPECT_EQ(host.logged(1, "value("), *c.report != 0) << label;
    if (c.status == 0) {
      // Tells the methods apart by their letters: index 4 is the A of "And", and index 7 is S in
      // gotoAndStop but P in gotoAndPlay. After a refused goto the flag is left unchecked.
      EXPECT_EQ(Stopped(), c.method[4] == 'A' && c.method[7] == 'S') << label;
    }
  }
}

TEST_F(ClipMethodsTest, OnlyTheNewerDialectTakesASceneArgument) {
  Build(false);
  ixa_clip_move_to(Root(), 5, true);
  host.clear();
  // The newer dialect takes the same arguments to frame 5; here 2 is simply the movie's second
  // frame, index 1.
  EXPECT_EQ(Call("gotoAndStop", {IntArg(2), TextArg("main")}), 0);
  EXPECT_TRUE(host.logged(1, "callMethod at MovieClip [gotoAndStop")) << "the count is reported";
  EXPECT_EQ(Root()->frame, 1) << "the scene plays no part";
}

TEST_F(ClipMethodsTest, FrameStepsStopAndReportTheEnds) {
  const struct {
    bool newer;
    int32_t from;
    const char *method;
    int32_t to;
    bool reported;
  } cases[] = {{true, 9, "nextFrame", 9, true},  {false, 9, "nextFrame", 9, true}, {true, 0, "prevFrame", 0, true},
               {true, 3, "nextFrame", 4, false}, {false, 3, "prevFrame", 2, false}};
  for (const auto &c : cases) {
    Build(c.newer);
    ixa_clip_move_to(Root(), c.from, true);
    host.clear();
    EXPECT_EQ(Call(c.method), 0) << c.method << " from " << c.from;
    EXPECT_EQ(Root()->frame, c.to) << c.method << " from " << c.from;
    EXPECT_TRUE(Stopped()) << c.method << " from " << c.from;
    EXPECT_EQ(host.logged(1, std::string("MovieClip.") + c.method + " execute error"), c.reported)
        << c.method << " from " << c.from;
  }
}

TEST_F(ClipMethodsTest, InstanceAtDepthCountsFromTheScriptDepths) {
  Build(true);
  // Script depth 0 lies at 16384 in the child list, so these two children answer to the script
  // depths 3 and 4.
  ixa_play_work *child = ixa_play_work_add_child_by_depth(Root(), 16384 + 3);
  ixa_play_work *gone = ixa_play_work_add_child_by_depth(Root(), 16384 + 4);
  // A dead child still sits at its depth but must not be found, so depth 4 gives the same answer
  // as the empty depth 7.
  gone->play_flags |= IXA_PLAY_DEAD;
  const struct {
    ixa_variant (*depth)();
    void *found;
    // A fraction is cut with a report, so 3.75 finds depth 3. A missing value and NaN are reported
    // and find nothing, while 1e300 is a number without a child and passes quietly.
    bool reported;
  } cases[] = {
      {[] { return IntArg(3); }, child, false},
      {[] { return DoubleArg(3.75); }, child, true},
      {[] { return IntArg(4); }, nullptr, false},
      {[] { return IntArg(7); }, nullptr, false},
      {[] { return ixa_variant{}; }, nullptr, true},
      {[] { return DoubleArg(1e300); }, nullptr, false},
      {[] { return DoubleArg(NAN); }, nullptr, true},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    host.clear();
    NativeCall call("getInstanceAtDepth", {cases[i].depth()});
    EXPECT_EQ(ixa_clip_call_method(Root(), &call.call), 0) << "case " << i;
    // A call that finds nothing may leave the result undefined; that is read as null so it
    // compares with the table.
    EXPECT_EQ(call.result.tag == IXA_TAG_UNDEFINED ? nullptr : call.result.v.p, cases[i].found) << "case " << i;
    EXPECT_EQ(host.logged(1, "MovieClip.getInstanceAtDepth depth value("), cases[i].reported) << "case " << i;
  }
}

TEST_F(ClipMethodsTest, SceneStepsAndOtherNamesRouteOnward) {
  Build(true);
  ixa_clip_move_to(Root(), 1, false);
  // Frame 1 is in "intro", so the next scene starts at 4; from there the previous one starts at 0.
  EXPECT_EQ(Call("nextScene"), 0);
  EXPECT_EQ(Root()->frame, 4);
  EXPECT_EQ(Call("prevScene"), 0);
  EXPECT_EQ(Root()->frame, 0);
  // -4 is the answer for a name that is not a method here, as opposed to a method that failed.
  EXPECT_EQ(Call("width"), -4);
  // addFrameScript reaches the frame-script table, which gives up a script
  // that pairs a frame with no function.
  EXPECT_EQ(ixa_script_guarded([&] { return Call("addFrameScript", {IntArg(0), IntArg(1)}); }), IXA_SCRIPT_ABANDONED);
  EXPECT_TRUE(host.logged(1, "] at addFrameScript"));
}

}  // namespace
