// Frame actions of writer-built movies run through the layer's queue after
// each tick: stop, play and the gotos by frame number and label.
#include <functional>

#include "ixa-action-codes.h"
#include "ixa-clip-methods.h"
#include "ixa-play-fixture.h"
#include "ixa-writer-code.h"

namespace {

using ixaw::Actions;

enum : uint8_t { kPop = IXA_ACTION_POP, kCallFunction = IXA_ACTION_CALL_FUNCTION,
                 kCallMethod = IXA_ACTION_CALL_METHOD, kGoto = IXA_ACTION_GOTO_FRAME2 };

ixaw::Tag ActionTag(const Actions &a) {
  ixaw::Tag t;
  t.code = IXA_TAG_DO_ACTION;
  t.body.raw(a.bytes());
  if (t.body.size() % 2) t.body.u8(IXA_ACTION_END);  // tag bodies have even lengths
  return t;
}

// method(args...) as the older dialect calls a function of its clip,
// appended to `a`.
Actions Call(int32_t method, std::vector<std::vector<uint8_t>> args = {}, Actions a = {}) {
  std::vector<std::vector<uint8_t>> items(args.rbegin(), args.rend());
  items.push_back(Actions::integer((int32_t)args.size()));
  items.push_back(Actions::name(method));
  a.push(items).action(kCallFunction).action(kPop);
  return a;
}

class MovieScriptTest : public IxaPlayFixture {
 protected:
  // An 8-frame movie; `actions` holds the action block of some frames.
  void LoadMovie(const std::vector<std::pair<int, Actions>> &actions,
                 const std::vector<ixaw::Label> &labels) {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    for (int f = 0; f < 8; f++) {
      std::vector<ixaw::Tag> tags;
      for (const auto &[at, a] : actions)
        if (at == f) tags.push_back(ActionTag(a));
      ixaw::add_frame(m.root, tags);
    }
    m.root.labels = labels;
    Load(m);
  }
  // A two-frame movie whose first frame holds `tags`, made current and
  // advanced two ticks; its child "clip".
  ixa_play_work *ClipAfterTwoTicks(const std::vector<ixaw::Tag> &tags) {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::add_frame(m.root, tags);
    ixaw::add_frame(m.root, {});
    host.clear();
    Load(m);
    ixa_layer_select(Layer());
    Tick(2);
    return Child(Root(), "clip");
  }

 public:
  uint16_t Ref(const std::string &text) { return strings.ref(text); }

 protected:
  bool Stopped() const { return (Root()->play_flags & IXA_PLAY_STOPPED) != 0; }
};

TEST_F(MovieScriptTest, FrameActionsStopPlayAndGoToFramesAndLabels) {
  struct Case {
    const char *name;
    std::function<Actions(MovieScriptTest &)> actions;  // run at frame 1
    int frame;                                          // after three ticks
    bool stopped;
    const char *error = nullptr;                        // the one error logged
  } cases[] = {
      {"stop", [](auto &) { return Call(IXA_METHOD_STOP).end(); }, 1, true},
      {"stop then play", [](auto &) { return Call(IXA_METHOD_PLAY, {}, Call(IXA_METHOD_STOP)).end(); }, 3, false},
      {"gotoAndStop(4)", [](auto &) { return Call(IXA_METHOD_GOTO_AND_STOP, {Actions::integer(4)}).end(); }, 3,
       true},
      {"gotoAndPlay(6)", [](auto &) { return Call(IXA_METHOD_GOTO_AND_PLAY, {Actions::integer(6)}).end(); }, 7,
       false},
      {"gotoAndStop(\"end\")", [](MovieScriptTest &t) {
         Actions a = Call(IXA_METHOD_GOTO_AND_STOP, {Actions::constant(0)});
         return a.constants({t.Ref("end")}).end();
       }, 6, true},
      {"gotoAndPlay(\"mid\")", [](MovieScriptTest &t) {
         Actions a = Call(IXA_METHOD_GOTO_AND_PLAY, {Actions::constant(0)});
         return a.constants({t.Ref("mid")}).end();
       }, 6, false},
      {"goto action, label, stop", [](MovieScriptTest &t) {
         Actions a;
         a.constants({t.Ref("end")}).push({Actions::constant(0)}).action(kGoto).byte(0);
         return a.end();
       }, 6, true},
      {"goto action, frame 5, play", [](auto &) {
         Actions a;
         a.push({Actions::integer(5)}).action(kGoto).byte(1);
         return a.end();
       }, 6, false},
      {"this.gotoAndStop(3)", [](auto &) {
         Actions a;
         a.push({Actions::integer(3), Actions::integer(1), {12}, Actions::name(IXA_METHOD_GOTO_AND_STOP)})
             .action(kCallMethod)
             .action(kPop);
         return a.end();
       }, 2, true},
      // An unknown label ends the script; the clip stays and plays on.
      {"gotoAndStop(\"nowhere\")", [](MovieScriptTest &t) {
         Actions a = Call(IXA_METHOD_STOP, {}, Call(IXA_METHOD_GOTO_AND_STOP, {Actions::constant(0)}));
         return a.constants({t.Ref("nowhere")}).end();
       }, 3, false, "gotoAndStop frame"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.clear();
    LoadMovie({{1, c.actions(*this)}}, {{4, "mid"}, {6, "end"}});
    ixa_layer_select(Layer());
    Tick(3);
    EXPECT_EQ(Root()->frame, c.frame);
    EXPECT_EQ(Stopped(), c.stopped);
    std::vector<IxaReport> errors = host.at(1);
    ASSERT_EQ(errors.size(), c.error ? 1u : 0u) << (errors.empty() ? "" : errors[0].text);
    if (c.error) {
      EXPECT_NE(errors[0].text.find(c.error), std::string::npos) << errors[0].text;
    }
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// The usual shape of a looping part: it plays "in" once, loops from the
// end of the loop back to "loop" until told to go "out", and holds at
// "out_end".
TEST_F(MovieScriptTest, LoopsAtLoopUntilSentOutAndHoldsAtOutEnd) {
  LoadMovie({{4, Call(IXA_METHOD_GOTO_AND_PLAY, {Actions::constant(0)}).constants({Ref("loop")}).end()},
             {7, Call(IXA_METHOD_STOP).end()}},
            {{0, "in"}, {2, "loop"}, {5, "out"}, {7, "out_end"}});
  ixa_layer_select(Layer());
  struct Step {
    int ticks;
    bool send_out;  // gotoAndPlay("out") from outside before the ticks
    int frame;
    bool stopped;
  } steps[] = {
      {0, false, 0, false}, {1, false, 1, false}, {2, false, 3, false}, {1, false, 2, false},
      {1, false, 3, false}, {1, false, 2, false}, {10, false, 2, false}, {0, true, 5, false},
      {1, false, 6, false}, {1, false, 7, true},  {5, false, 7, true},
  };
  int total = 0;
  for (const Step &s : steps) {
    total += s.ticks;
    SCOPED_TRACE("after " + std::to_string(total) + " ticks");
    if (s.send_out) {
      ixa_variant out = {};
      ixa_variant_set_text(&out, "out");
      EXPECT_EQ(ixa_clip_goto(Root(), &out, 0, true, "gotoAndPlay"), 0);
      variant_object_free(&out);
    }
    Tick(s.ticks);
    EXPECT_EQ(Root()->frame, s.frame);
    EXPECT_EQ(Stopped(), s.stopped);
  }
  EXPECT_TRUE(host.at(1).empty());
}

// Two frames sending the clip to each other queue each other's actions in
// the same pass; the full queue row gives the chain up instead of looping
// for ever.
TEST_F(MovieScriptTest, FramesThatGoToEachOtherEndWhenTheQueueRowIsFull) {
  LoadMovie({{1, Call(IXA_METHOD_GOTO_AND_STOP, {Actions::integer(4)}).end()},
             {3, Call(IXA_METHOD_GOTO_AND_STOP, {Actions::integer(2)}).end()}},
            {});
  ixa_layer_select(Layer());
  Tick(1);
  EXPECT_TRUE(Stopped());
  EXPECT_TRUE(host.logged(1, "execution queue row 7 is full"));
  EXPECT_EQ(Layer()->script_queue.total, 0);
}

// Variables name the clips around the script's own: a child by its name,
// "_root" from inside the child.
TEST_F(MovieScriptTest, ScriptsReachOtherClipsByName) {
  Actions root_stop;  // _root.stop()
  root_stop.constants({Ref("_root")})
      .push({Actions::integer(0), Actions::constant(0)})
      .action(IXA_ACTION_GET_VARIABLE)
      .push({Actions::name(IXA_METHOD_STOP)})
      .action(kCallMethod)
      .action(kPop)
      .end();
  ixaw::Timeline inner;
  for (int f = 0; f < 4; f++) ixaw::add_frame(inner, f == 2 ? std::vector<ixaw::Tag>{ActionTag(root_stop)}
                                                            : std::vector<ixaw::Tag>{});
  Actions clip_goto;  // clip.gotoAndStop(3)
  clip_goto.constants({Ref("clip")})
      .push({Actions::integer(3), Actions::integer(1), Actions::constant(0)})
      .action(IXA_ACTION_GET_VARIABLE)
      .push({Actions::name(IXA_METHOD_GOTO_AND_STOP)})
      .action(kCallMethod)
      .action(kPop)
      .end();
  ixa_play_work *clip = ClipAfterTwoTicks(
      {ixaw::sprite_tag(10, inner, strings, false), Put(strings, 1, 10, "clip"), ActionTag(clip_goto)});
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frame, 2);
  EXPECT_TRUE(clip->play_flags & IXA_PLAY_STOPPED);
  EXPECT_EQ(Root()->frame, 0);
  EXPECT_TRUE(Stopped());
  EXPECT_TRUE(host.at(1).empty());
}

// A clip's frame actions queued outside a run wait for the next one; when
// the clip is freed before then they end without running.
TEST_F(MovieScriptTest, QueuedActionsOfAFreedClipDoNotRun) {
  ixaw::Timeline inner;
  ixaw::add_frame(inner, {});
  ixaw::add_frame(inner, {});
  ixaw::add_frame(inner, {ActionTag(Call(IXA_METHOD_STOP).end())});
  ixaw::Movie m;
  m.xmax = 100, m.ymax = 50;
  ixaw::add_frame(m.root, {ixaw::sprite_tag(10, inner, strings, false), Put(strings, 1, 10, "clip")});
  Load(m);
  ixa_layer_select(Layer());
  ixa_play_work *clip = Child(Root(), "clip");
  ASSERT_NE(clip, nullptr);
  ixa_variant three = {};
  ixa_variant_set_integer(&three, 3);
  ASSERT_EQ(ixa_clip_goto(clip, &three, 0, true, "gotoAndPlay"), 0);
  EXPECT_EQ(Layer()->script_queue.total, 1);
  ixa_play_work_remove(clip);
  ixa_play_work_sweep_removed(Root());  // as the next advance starts: the clip is freed
  EXPECT_EQ(Child(Root(), "clip"), nullptr);
  const ixa_exec_state *state = Layer()->script_queue.row_items[IXA_EXEC_FRAME_ROW][0];
  EXPECT_EQ(state->owner, nullptr);
  EXPECT_TRUE(state->flags & IXA_EXEC_OWNER_GONE);
  uint32_t runs = ixa_exec_run_count();
  Tick(1);
  EXPECT_EQ(ixa_exec_run_count(), runs);
  EXPECT_EQ(Layer()->script_queue.total, 0);
  EXPECT_TRUE(host.at(1).empty());
}

// Clip actions: a placed clip's load handlers run as its own scripts once
// it is placed; handlers of other events do not.
TEST_F(MovieScriptTest, LoadClipActionsRunOnTheirClipOncePlaced) {
  struct Case {
    uint8_t events;  // event bits of the one entry
    int frame;       // of the clip after two ticks
    bool stopped;
  } cases[] = {{0x01, 0, true}, {0x02, 2, false}, {0x03, 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.events);
    std::vector<uint8_t> block = Call(IXA_METHOD_STOP).end().bytes();
    std::vector<uint8_t> record(20, 0);
    record[10] = 1;  // one entry at 12
    record[12] = c.events;
    record[18] = 8;  // its action block right after it
    record.insert(record.end(), block.begin(), block.end());
    ixaw::Place p = ixaw::place_new(1, 10);
    p.flags |= 0x20 | 0x80;
    p.name = "clip";
    p.clip_actions = record;
    ixaw::Timeline inner;
    for (int f = 0; f < 4; f++) ixaw::add_frame(inner, {});
    ixa_play_work *clip = ClipAfterTwoTicks({ixaw::sprite_tag(10, inner, strings, false), ixaw::place_tag(p, strings)});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frame, c.frame);
    EXPECT_EQ((clip->play_flags & IXA_PLAY_STOPPED) != 0, c.stopped);
    EXPECT_TRUE(host.at(1).empty());
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

}  // namespace
