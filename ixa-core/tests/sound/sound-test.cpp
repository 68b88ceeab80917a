/*
 * Drives the sound system from movie tags, asdlib calls and script sound objects, and compares
 * what reaches the recording host. Calls made outside a frame are buffered, so the helpers flush
 * before reading the trace. Time moves only with Tick, at 30 frames a second, and that clock runs
 * the envelopes and the completion callbacks. Live channels and envelope records are observed
 * through the sound system's debug dump, whose lines land in the host's reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-library-call.h"
#include "ixa-loader.h"
#include "ixa-marker-fixture.h"
#include "ixa-render-table.h"
#include "ixa-sound.h"

namespace {

class SoundTest : public IxaMarkerFixture {
 protected:
  void TearDown() override {
    // Script objects are deleted first, while the fixture they were made in is still up.
    for (ixa_object *o : held) ixa_object_delete(o);
    IxaMarkerFixture::TearDown();
  }

  // A layer whose first frame, now run, starts sound 5 ("se") with the
  // envelope.
  void LoadStartingSound(const std::vector<ixaw::SoundPoint> &points) {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::add_frame(m.root, {ixaw::sound_tag(5, "se", strings), ixaw::start_sound_tag(5, points)});
    for (int i = 0; i < 60; i++) ixaw::add_frame(m.root, {});  // no loop within the tests
    Load(m);
    ixa_layer_select(Layer());
    Tick();
  }
  // The host's sound calls so far (each trace line of a sound callback);
  // calls made outside a frame wait in the command buffer until a flush.
  std::vector<std::string> SoundCalls() const {
    ixa_render_live.flush_point();
    std::vector<std::string> out;
    for (const std::string &l : rec.trace)
      if (l.rfind("sound_", 0) == 0) out.push_back(l);
    return out;
  }

  ixa_variant Asdlib(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall c(method, std::move(args));
    EXPECT_EQ(ixa_asdlib_static(&c.call), 0) << method;
    ixa_render_live.flush_point();
    ixa_variant out = c.result;
    // Emptying the call's result hands the value to the caller, so the call no longer refers to it
    // when it goes out of scope.
    c.result = {};
    return out;
  }
  // Plays `name` through asdlib with a marker callback; answers its channel.
  ixa_object *PlayWithCallback(const char *name) {
    Asdlib("sound_play", {TextArg(name), Marker(1)});
    return LastChannel();
  }
  // The newest channel object in the sound system's list, found through
  // the memory-debug dump's last channel line.
  ixa_object *LastChannel() {
    // The existing reports are set aside and put back afterwards, so a test can still check
    // messages logged before this call. The last matching line wins, and null means that no
    // channel is listed.
    std::vector<IxaReport> earlier = std::move(host.reports);
    host.clear();
    ixa_sound_system_debug_dump();
    ixa_object *found = nullptr;
    for (const IxaReport &r : host.reports) {
      int index = 0;
      void *p = nullptr;
      if (sscanf(r.text.c_str(), "sound sys channel %d %p", &index, &p) == 2) found = (ixa_object *)p;
    }
    host.reports = std::move(earlier);
    return found;
  }
  // Defers deletion to TearDown, so a test may let go of the object at any point.
  ixa_object *Keep(ixa_object *o) {
    held.push_back(o);
    return o;
  }
  ixa_object *NewSound(std::vector<ixa_variant> args = {}) {
    NativeCall c("Sound", std::move(args));
    EXPECT_EQ(ixa_sound_new(&c.call), 0);
    auto *o = (ixa_object *)c.result.v.p;
    c.result = {};
    return Keep(o);
  }
  ixa_variant Request(const char *url) {
    ixa_object *r = ixa_object_new(IXA_TYPE_URL_REQUEST);
    ixa_name_key key = ixa_builtin_name_key("url");
    // A null url leaves the property unset, which gives the request without an address that the
    // misuse test needs.
    if (url) ixa_object_set_string_copy(r, &key, url);
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, r, IXA_TYPE_URL_REQUEST);
    v.tag = IXA_TAG_OBJECT;
    return v;
  }
  void Listen(ixa_object *o, const char *type, int marker) {
    ixa_name_key key = ixa_builtin_name_key(type);
    ixa_variant f = Marker(marker);
    ASSERT_EQ(ixa_event_listener_add(o, &key, &f, false), 0);
  }

  // Whether the sound system's dump, at whatever level it logs, has `part`.
  bool Dumped(const std::string &part) {
    // Unlike LastChannel, this discards the earlier reports, so any check of logged messages has
    // to come before it.
    host.clear();
    ixa_sound_system_debug_dump();
    for (const IxaReport &r : host.reports)
      if (r.text.find(part) != std::string::npos) return true;
    return false;
  }

  // Frames of the layer clock; the layer stays current for the calls
  // between them.
  void Tick(int n = 1) {
    IxaMarkerFixture::Tick(n);
    ixa_layer_select(Layer());
  }

  std::vector<ixa_object *> held;
};

TEST_F(SoundTest, TimelineEnvelopesFadeOnlyForLargeLevelChanges) {
  // Positions count 44,000 to the second and level 32768 is full volume, so {44000, 0} after a
  // full start becomes a fade from 1 to 0 over 1 second. The drop to 20000 is 12768, less than
  // half of 32768, and sends no fade.
  struct Case {
    const char *what;
    std::vector<ixaw::SoundPoint> points;
    std::vector<std::string> calls;
  } cases[] = {
      {"full level to silence over 44,000 samples", {{0, 32768}, {44000, 0}},
       {"sound_call se", "sound_fade se 1 0 1"}},
      {"a change below half the level", {{0, 32768}, {44000, 20000}}, {"sound_call se"}},
      {"a first point half a second in, silent", {{22000, 0}, {44000, 0}},
       {"sound_call se", "sound_fade se 0 0 0.5"}},
      {"no envelope", {}, {"sound_call se"}},
  };
  for (const Case &c : cases) {
    rec.trace.clear();
    LoadStartingSound(c.points);
    EXPECT_EQ(SoundCalls(), c.calls) << c.what;
    // Releasing the layer ends this case's sound and envelope before the next movie loads.
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(SoundTest, AnEnvelopePlaysOutOnTheLayerClockAndEndsWithItsLastPoint) {
  // The points lie at 0, 0.5 and 1 second. The first fade goes out with the start, and the second
  // must wait until the clock reaches the middle point.
  LoadStartingSound({{0, 32768}, {22000, 0}, {44000, 32768}});
  EXPECT_EQ(SoundCalls(), (std::vector<std::string>{"sound_call se", "sound_fade se 1 0 0.5"}));
  rec.trace.clear();
  Tick(30);  // one second at 30 frames a second
  EXPECT_EQ(SoundCalls(), std::vector<std::string>{"sound_fade se 0 1 0.5"});
  EXPECT_FALSE(Dumped("sound sys play 0"));  // the record went with its last point
}

TEST_F(SoundTest, ButtonSoundsStartTheirCharactersSound) {
  LoadStartingSound({});
  // Called for its flush: the start made by the frame has to reach the trace before it is cleared,
  // or it would be counted below.
  SoundCalls();
  rec.trace.clear();
  EXPECT_EQ(ixa_sound_play_character(5, Layer()->data), 0);
  EXPECT_EQ(ixa_sound_play_character(9, Layer()->data), IXA_E_ID);  // no such sound
  ixa_layer_set_flags(layer, IXA_RENDER_SOUND, 0);
  // With the flag clear the call still succeeds but sends nothing, so the single host call
  // expected below comes from the first play.
  EXPECT_EQ(ixa_sound_play_character(5, Layer()->data), 0);
  EXPECT_EQ(SoundCalls(), std::vector<std::string>{"sound_call se"});
}

TEST_F(SoundTest, SoundsStayQuietWhileTheLayersSoundFlagIsClear) {
  ixa_layer_set_flags(layer, IXA_RENDER_SOUND, 0);
  rec.trace.clear();
  Asdlib("sound_play", {TextArg("bgm")});
  Asdlib("sound_stop_all");
  EXPECT_TRUE(SoundCalls().empty());
  ixa_layer_set_flags(layer, IXA_RENDER_SOUND, IXA_RENDER_SOUND);
  Asdlib("sound_play", {TextArg("bgm")});
  EXPECT_EQ(SoundCalls(), std::vector<std::string>{"sound_call bgm"});
}

TEST_F(SoundTest, SoundCompleteWaitsFiftyMillisecondsForASoundTheHostNeverPlayed) {
  // The host answers that the sound is not playing. Passes are about 33 ms apart, so the third is
  // the first one past 50 ms.
  rec.sound_calling = 0;
  ASSERT_NE(PlayWithCallback("bgm"), nullptr);
  Tick(2);  // the passes at 0 and 33 ms: too early to call it complete
  EXPECT_TRUE(Ran().empty());
  Tick();  // 66 ms
  EXPECT_EQ(Ran(), std::vector<int>{1});
  EXPECT_EQ(LastChannel(), nullptr);  // the sound system's channel went with it
  // More passes must not run the callback again.
  Tick(3);
  EXPECT_EQ(Ran(), std::vector<int>{1});
}

TEST_F(SoundTest, SoundCompleteFollowsTheHostsPlayingAnswer) {
  rec.sound_calling = 1;
  ASSERT_NE(PlayWithCallback("bgm"), nullptr);
  rec.trace.clear();
  // Ten frames are far longer than the 50 ms wait, so the host's answer that the sound is playing
  // is what holds the callback back.
  Tick(10);
  EXPECT_TRUE(Ran().empty());
  EXPECT_EQ(SoundCalls().front(), "sound_check_calling bgm");
  rec.sound_calling = 0;
  Tick();
  EXPECT_EQ(Ran(), std::vector<int>{1});
}

TEST_F(SoundTest, StoppingASoundPreventsItsSoundComplete) {
  struct Case {
    const char *method;
    std::vector<ixa_variant> args;
    const char *host_call;
  };
  for (int i = 0; i < 3; i++) {
    Case c = i == 0   ? Case{"sound_stop", {TextArg("bgm")}, "sound_stop bgm"}
             : i == 1 ? Case{"sound_fadeout", {TextArg("bgm"), IntArg(250)}, "sound_fade bgm 1 0 0.25"}
                      : Case{"sound_stop_all", {}, "sound_stop_all"};
    host.clear();
    // With this answer the callback would run on the third pass. Five silent passes therefore show
    // that the stop dropped the callback along with its channel.
    rec.sound_calling = 0;
    ASSERT_NE(PlayWithCallback("bgm"), nullptr);
    rec.trace.clear();
    Asdlib(c.method, c.args);
    EXPECT_EQ(SoundCalls(), std::vector<std::string>{c.host_call}) << c.method;
    Tick(5);
    EXPECT_TRUE(Ran().empty()) << c.method;
    EXPECT_EQ(LastChannel(), nullptr) << c.method;
  }
}

TEST_F(SoundTest, AsdlibMethodsAndTheirArguments) {
  // Left-out arguments fall back to defaults: a fade time of 0 and a volume of 1. Fade times
  // arrive in milliseconds and leave in seconds, so 2000 becomes 2. The number 65542 is 1 * 65536
  // + 6, the same version as "1.0.6".
  struct Case {
    const char *method;
    std::vector<ixa_variant> args;
    std::vector<std::string> calls;
    std::string result;
  } cases[] = {
      {"sound_fadeout_all", {IntArg(2000)}, {"sound_fade (all) 1 0 2"}, "undefined"},
      {"sound_fadeout", {TextArg("a")}, {"sound_fade a 1 0 0"}, "undefined"},
      {"sound_volume", {TextArg("a")}, {"sound_volume a 1"}, "undefined"},
      {"sound_volume", {TextArg("a"), DoubleArg(0.5)}, {"sound_volume a 0.5"}, "undefined"},
      {"sound_volume_all", {DoubleArg(0.25)}, {"sound_volume (all) 0.25"}, "undefined"},
      {"sound_stop", {}, {}, "undefined"},
      {"get_version", {}, {}, "65542"},
      {"get_version_str", {}, {}, "1.0.6"},
      {"get_version_full_str", {}, {}, "asdlib3 ver 1.0.6 2011/10/06 15:00"},
      {"use_dorvel_lib", {IntArg(1)}, {}, "undefined"},
  };
  for (Case &c : cases) {
    // Flushes whatever is still buffered, so that the cleared trace belongs to this case alone.
    SoundCalls();
    rec.trace.clear();
    NativeCall call(c.method, c.args);
    EXPECT_EQ(ixa_asdlib_static(&call.call), 0) << c.method;
    EXPECT_EQ(SoundCalls(), c.calls) << c.method;
    EXPECT_EQ(call.text(), c.result) << c.method;
  }
  EXPECT_TRUE(host.logged(1, "sound_stop"));  // its argument count
  host.clear();
  // A callback that is not a function is reported and leaves no channel, though the call itself
  // returns 0.
  Asdlib("sound_play", {TextArg("a"), IntArg(3)});
  EXPECT_TRUE(host.logged(1, "asdlib.sound_play c_func is not Function"));
  EXPECT_EQ(LastChannel(), nullptr);
  NativeCall ready("ready");
  EXPECT_EQ(ixa_asdlib_static(&ready.call), -4);  // the older dialect's only
  // The same call object is used again, so only the mode can account for the different answer.
  ready.call.mode = IXA_CALL_MODE_ACTION;
  EXPECT_EQ(ixa_asdlib_static(&ready.call), 0);
  EXPECT_EQ(ready.text(), "true");
}

TEST_F(SoundTest, ASoundOfAURLRequestCompletesPlaysAndStops) {
  ixa_object *sound = NewSound({Request("se.wav")});
  Listen(sound, "complete", 2);
  // Loading completes on the clock and not in the constructor, which is why the listener can still
  // be added after it.
  Tick();
  EXPECT_EQ(Ran(), std::vector<int>{2});
  Tick();
  EXPECT_EQ(Ran(), std::vector<int>{2});  // once
  rec.trace.clear();
  NativeCall play("play");
  ASSERT_EQ(ixa_sound_method(sound, &play.call), 0);
  ASSERT_EQ(play.result.sub, IXA_TYPE_SOUND_CHANNEL);
  auto *channel = (ixa_object *)play.result.v.p;
  EXPECT_STREQ(ixa_sound_slot_text(channel, IXA_SOUND_NAME_SLOT), "se.wav");
  NativeCall stop("stop");
  ASSERT_EQ(ixa_sound_channel_method(channel, &stop.call), 0);
  EXPECT_EQ(SoundCalls(), (std::vector<std::string>{"sound_call se.wav", "sound_stop se.wav"}));
  // Stopping also removes the channel's start slot.
  EXPECT_EQ(ixa_object_find_key(channel, IXA_SOUND_START_SLOT), nullptr);
}

TEST_F(SoundTest, SoundConstructionAndPlayReportMisuse) {
  ixa_object *plain = NewSound();
  // Two faults are reported in one call: a start time other than zero, and a sound without a
  // source. The method still returns 0, so a caller has to look at the result to learn that there
  // is no channel.
  NativeCall play("play", {IntArg(5), IntArg(0)});
  ASSERT_EQ(ixa_sound_method(plain, &play.call), 0);
  EXPECT_TRUE(host.logged(1, "Sound.play startTime value(integer(5)) is not supported."));
  EXPECT_TRUE(host.logged(1, "sound start no src name"));
  EXPECT_EQ(play.result.tag, IXA_TAG_UNDEFINED);  // no channel
  EXPECT_NE(ixa_object_find_key(plain, IXA_SOUND_START_SLOT), nullptr);
  host.clear();
  // A request without a url and an argument that is no request are told apart in the log.
  // Construction succeeds in both cases, as NewSound checks.
  NewSound({Request(nullptr)});
  EXPECT_TRUE(host.logged(1, "construct Sound stream value("));
  NewSound({IntArg(3)});
  EXPECT_TRUE(host.logged(1, "construct Sound stream is not URLRequest("));
}

TEST_F(SoundTest, ChannelTransformsCarryTheirVolumeToTheHost) {
  ixa_object *sound = NewSound({Request("se.wav")});
  NativeCall play("play");
  ASSERT_EQ(ixa_sound_method(sound, &play.call), 0);
  auto *channel = (ixa_object *)play.result.v.p;
  NativeCall made("SoundTransform", {DoubleArg(0.5)});
  ASSERT_EQ(ixa_sound_transform_new(&made.call), 0);
  // Flushes the sound_call from play, so that only the volume change is compared.
  SoundCalls();
  rec.trace.clear();
  // made.result and this argument now point at the same transform, which is why a further share is
  // taken before the call.
  NativeCall set("soundTransform", {made.result});
  ixa_object_object_share(made.result.v.p, IXA_TYPE_SOUND_TRANSFORM);  // the argument's own share
  ASSERT_EQ(ixa_sound_channel_set(channel, &set.call), 0);
  EXPECT_EQ(SoundCalls(), std::vector<std::string>{"sound_volume se.wav 0.5"});
  // The channel holds a copy: changing the given transform changes nothing.
  NativeCall louder("volume", {DoubleArg(1.0)});
  ASSERT_EQ(ixa_sound_transform_set((ixa_sound_transform *)made.result.v.p, &louder.call), 0);
  NativeCall get("soundTransform");
  ASSERT_EQ(ixa_sound_channel_get(channel, &get.call), 0);
  // Reads the volume back from the channel's transform: it is still 0.5 after the given one went
  // to 1.0.
  NativeCall volume("volume");
  ASSERT_EQ(ixa_sound_transform_get((ixa_sound_transform *)get.result.v.p, &volume.call), 0);
  EXPECT_EQ(volume.text(), "0.5");
  host.clear();
  // A value of the wrong kind is reported in the log, and the setter still returns 0.
  NativeCall wrong("soundTransform", {IntArg(1)});
  ASSERT_EQ(ixa_sound_channel_set(channel, &wrong.call), 0);
  EXPECT_TRUE(host.logged(1, "SoundChannel.soundTransform"));
}

TEST_F(SoundTest, ALayerThatGoesFreesItsOwnedChannelsAndReportsScriptSounds) {
  // One object of each ownership: the script's Sound, which the test holds until TearDown, and a
  // channel that asdlib made for the layer. Releasing the layer reports the first as remaining and
  // frees the second without a report.
  NewSound();
  ASSERT_NE(PlayWithCallback("bgm"), nullptr);
  host.clear();
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  EXPECT_TRUE(host.logged(1, "sound system Sound Object remain("));
  EXPECT_FALSE(host.logged(1, "sound system Sound Channel Object remain"));
  EXPECT_EQ(LastChannel(), nullptr);
  EXPECT_EQ(ixa_sound_system_term(), 0);  // nothing left in the lists
}

}  // namespace

// A finished envelope's record is taken by the next start, below the
// records still playing, so the list does not grow while sounds overlap.
TEST_F(SoundTest, AFinishedEnvelopesRecordIsTakenByTheNextStart) {
  ixaw::Movie m;
  m.xmax = 100, m.ymax = 50;
  // The envelopes last 88000 / 44000 = 2 seconds and 11000 / 44000 = 0.25 seconds. The first frame
  // starts the short one and then the long one, which take records 0 and 1.
  std::vector<ixaw::SoundPoint> two_seconds = {{0, 32768}, {88000, 0}}, quarter = {{0, 32768}, {11000, 0}};
  ixaw::add_frame(m.root, {ixaw::sound_tag(5, "se", strings), ixaw::start_sound_tag(5, quarter),
                           ixaw::start_sound_tag(5, two_seconds)});
  // Fourteen empty frames put the next starts on frame 15, counted from 0. That is half a second
  // in, when the short envelope has ended and the long one has not.
  for (int i = 1; i < 15; i++) ixaw::add_frame(m.root, {});
  ixaw::add_frame(m.root, {ixaw::start_sound_tag(5, quarter), ixaw::start_sound_tag(5, quarter)});
  for (int i = 0; i < 90; i++) ixaw::add_frame(m.root, {});  // no loop within the test
  Load(m);
  ixa_layer_select(Layer());
  Tick(16);  // the first quarter second is over when frame 15 starts two more
  EXPECT_TRUE(Dumped("sound sys play 0 ")) << "the finished record, taken again";
  EXPECT_TRUE(Dumped("sound sys play 1 ")) << "still playing";
  EXPECT_TRUE(Dumped("sound sys play 2 "));
  // Of the two new starts one takes record 0 and the other needs a new record, 2. A record 3 would
  // mean that the finished one was not used again.
  EXPECT_FALSE(Dumped("sound sys play 3 "));
  // The clock has now run 76 frames, about 2.5 seconds, which is past the end of the long envelope
  // and of both later ones.
  Tick(60);
  EXPECT_FALSE(Dumped("sound sys play ")) << "all played out";
}
