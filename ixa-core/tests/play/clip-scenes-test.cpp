// Scenes and frame labels of a movie clip as scripts read them, and the
// steps between scenes.
#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-clip-methods.h"
#include "ixa-clip-scenes.h"
#include "ixa-play-fixture.h"
#include "ixa-script-status.h"

namespace {

// Reads scene members from the root clip and then the members of the records they return, mostly
// as text so that a table can hold the expected values.
class ClipScenesTest : public IxaPlayFixture {
 protected:
  // Ten frames; scenes "intro" (0-3) and "main" (4-9) unless `one_scene`;
  // labels "a" at 2, "b" at 4 and "c" at 7.
  void Build(bool one_scene) {
    ixaw::Movie m;
    m.frame_rate = 60;
    for (int i = 0; i < 10; i++) ixaw::add_frame(m.root, {});
    if (!one_scene) m.root.scenes = {{0, "intro"}, {4, "main"}};
    m.root.labels = {{2, "a"}, {4, "b"}, {7, "c"}};
    Load(m);
    ixa_layer_select(Layer());
  }
  // Frames are counted from 0 here, as in the movie, whereas scripts see them counted from 1.
  void GoTo(int32_t frame) { ixa_clip_move_to(Root(), frame, false); }
  // The member's result as text ("null" for null), after a 0 status.
  std::string Read(const char *member) {
    NativeCall call(member);
    EXPECT_EQ(ixa_clip_scene_member(Root(), &call.call), 0) << member;
    // Null comes back as an object value with an empty pointer, which has to be told apart before
    // text() is asked for.
    return call.result.tag == IXA_TAG_OBJECT && !call.result.v.p ? "null" : call.text();
  }
  // Name and frame count of the current scene.
  std::string CurrentScene() {
    // Works in two steps: the clip hands out the scene record, then the record answers for its
    // name and length, giving for example 'main' 6.
    NativeCall call("currentScene");
    EXPECT_EQ(ixa_clip_scene_member(Root(), &call.call), 0);
    EXPECT_EQ(call.result.sub, IXA_TYPE_SCENE);
    // The pointer is borrowed; the share belongs to call.result.
    auto *scene = static_cast<ixa_scene *>(call.result.v.p);
    NativeCall name("name"), frames("numFrames");
    EXPECT_EQ(ixa_scene_member(scene, &name.call), 0);
    EXPECT_EQ(ixa_scene_member(scene, &frames.call), 0);
    return "'" + name.text() + "' " + frames.text();
  }
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall call(method, args);
    return ixa_clip_scene_member(Root(), &call.call);
  }
};

TEST_F(ClipScenesTest, CurrentLabelNamesTheLastLabelCurrentFrameLabelOnlyItsOwn) {
  Build(false);
  const struct {
    int32_t frame;
    const char *label, *frame_label;
  } cases[] = {{0, "null", "null"}, {2, "a", "a"}, {3, "a", "null"}, {4, "b", "b"}, {9, "c", "null"}};
  for (const auto &c : cases) {
    GoTo(c.frame);
    EXPECT_EQ(Read("currentLabel"), c.label) << "frame " << c.frame;
    EXPECT_EQ(Read("currentFrameLabel"), c.frame_label) << "frame " << c.frame;
  }
}

TEST_F(ClipScenesTest, TheCurrentSceneFollowsTheFrame) {
  Build(false);
  const struct {
    int32_t frame;
    const char *scene;
  } cases[] = {{0, "'intro' 4"}, {3, "'intro' 4"}, {4, "'main' 6"}, {9, "'main' 6"}};
  for (const auto &c : cases) {
    GoTo(c.frame);
    EXPECT_EQ(CurrentScene(), c.scene) << "frame " << c.frame;
  }
}

TEST_F(ClipScenesTest, ATimelineWithoutSceneTableIsOneSceneWithoutName) {
  Build(true);
  GoTo(6);
  // Without a table the one scene spans all ten frames and its name is empty text, not null.
  EXPECT_EQ(CurrentScene(), "'' 10");
  EXPECT_EQ(Call("nextScene"), 0);
  EXPECT_EQ(Root()->frame, 0) << "the only scene stays, from its start";
  EXPECT_FALSE(Root()->play_flags & IXA_PLAY_STOPPED);
}

TEST_F(ClipScenesTest, SceneStepsGoToTheStartOfTheNeighbourAndPlay) {
  Build(false);
  const struct {
    int32_t from;
    const char *method;
    int32_t to;
  } cases[] = {{1, "nextScene", 4}, {6, "nextScene", 4}, {6, "prevScene", 0}, {2, "prevScene", 0}};
  for (const auto &c : cases) {
    GoTo(c.from);
    EXPECT_EQ(Call(c.method), 0);
    EXPECT_EQ(Root()->frame, c.to) << c.method << " from " << c.from;
    EXPECT_FALSE(Root()->play_flags & IXA_PLAY_STOPPED);
  }
  // Clears the log so that the report below can only come from the call with a surplus argument.
  host.clear();
  GoTo(1);
  EXPECT_EQ(Call("nextScene", {IntArg(1)}), 0);
  EXPECT_TRUE(host.logged(1, "callMethod at MovieClip [nextScene")) << "an argument is reported";
  EXPECT_EQ(Root()->frame, 4) << "and the step is taken";
}

TEST_F(ClipScenesTest, RecordsAreSharedAndAnswerOnlyTheirMembers) {
  Build(false);
  GoTo(5);
  NativeCall call("currentScene");
  ASSERT_EQ(ixa_clip_scene_member(Root(), &call.call), 0);
  auto *scene = static_cast<ixa_scene *>(call.result.v.p);
  ixa_variant copy = {};
  ixa_variant_copy(&copy, &call.result, IXA_COPY_SHARE);
  // The count starts at 0 for a single holder, so the result and its copy together make 1.
  EXPECT_EQ(scene->share_count, 1);
  variant_object_free(&copy);
  EXPECT_EQ(scene->share_count, 0) << "the last holder frees it (checked under ASan)";
  NativeCall other("width");
  // A foreign name and a missing record get the same -4, so a caller need not check the record for
  // null first.
  EXPECT_EQ(ixa_scene_member(scene, &other.call), -4);
  EXPECT_EQ(ixa_scene_member(nullptr, &other.call), -4);
  EXPECT_EQ(ixa_clip_scene_member(Root(), &other.call), -4);
  // Built by hand with frame 0, which a script reads as 1.
  ixa_frame_label label = {0, 0, 0, "b"};
  NativeCall frame("frame"), name("name");
  EXPECT_EQ(ixa_frame_label_member(&label, &frame.call), 0);
  EXPECT_EQ(frame.text(), "1") << "frames count from 1";
  EXPECT_EQ(ixa_frame_label_member(&label, &name.call), 0);
  EXPECT_EQ(name.text(), "b");
  EXPECT_EQ(ixa_frame_label_member(nullptr, &name.call), -4);
}

// The scene list and the current scene's labels come as Arrays of shared
// records; a label in the second scene counts its frame from that scene.
TEST_F(ClipScenesTest, ScenesAndCurrentLabelsComeAsArrays) {
  Build(false);
  GoTo(5);
  // Lists an Array of records as "name:number", where the number is the length of a scene or the
  // frame of a label. An Array that is null gives empty text.
  auto listed = [&](const char *member) {
    NativeCall call(member);
    EXPECT_EQ(ixa_clip_scene_member(Root(), &call.call), 0) << member;
    auto *array = static_cast<ixa_object *>(call.result.v.p);
    std::string out;
    for (int32_t i = 0; array && i < ixa_array_length(array); i++) {
      ixa_variant *element = ixa_array_slot(array, i);
      // The element's type decides which member to ask for, since a label record has no length and
      // a scene no frame.
      NativeCall name("name"), frame(element->sub == IXA_TYPE_SCENE ? "numFrames" : "frame");
      if (element->sub == IXA_TYPE_SCENE) {
        EXPECT_EQ(ixa_scene_member(static_cast<ixa_scene *>(element->v.p), &name.call), 0);
        EXPECT_EQ(ixa_scene_member(static_cast<ixa_scene *>(element->v.p), &frame.call), 0);
      } else {
        EXPECT_EQ(ixa_frame_label_member(static_cast<ixa_frame_label *>(element->v.p), &name.call), 0);
        EXPECT_EQ(ixa_frame_label_member(static_cast<ixa_frame_label *>(element->v.p), &frame.call), 0);
      }
      out += (out.empty() ? "" : " ") + name.text() + ":" + frame.text();
    }
    return out;
  };
  EXPECT_EQ(listed("scenes"), "intro:4 main:6");
  // Frame 5 lies in "main", which starts at 4: "b" at 4 becomes 4 - 4 + 1 = 1 and "c" at 7 becomes
  // 7 - 4 + 1 = 4. "a" belongs to "intro" and is left out.
  EXPECT_EQ(listed("currentLabels"), "b:1 c:4");
}

}  // namespace
