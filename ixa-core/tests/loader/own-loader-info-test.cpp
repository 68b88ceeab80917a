// The LoaderInfo of a layer's own movie: made once on first use, reached
// through the Stage, the root and whatever stands on the stage, bound to
// the layer's data, and released with the layer.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "ixa-abc-native.h"
#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-loader.h"
#include "ixa-marker-fixture.h"
#include "ixa-sprite.h"
#include "ixa-stage.h"

namespace {

class OwnLoaderInfoTest : public IxaMarkerFixture {
 protected:
  void SetUp() override {
    IxaMarkerFixture::SetUp();
    ASSERT_EQ(ixa_stream_set_user_data(streams.back(), "main.swf", 0), 0);
  }
  // "loaderInfo" of a display object, as a script reads it.
  static ixa_object *InfoOf(ixa_play_work *w) {
    ixa_variant v = {};
    ixa_property_request r = {ixa_builtin_name_key("loaderInfo"), 0, nullptr, &v};
    EXPECT_EQ(ixa_play_work_get_member(w, w->header.type, &r), 0);
    auto *info = static_cast<ixa_object *>(ixa_variant_get_object(&v));
    variant_object_free(&v);
    return info;
  }
  static ixa_object *StageInfo() {
    NativeCall c("loaderInfo");
    EXPECT_EQ(ixa_abc_native_get(IXA_TYPE_STAGE_OBJECT, ixa_stage_get(), &c.call), 0);
    return static_cast<ixa_object *>(ixa_variant_get_object(&c.result));
  }
  static std::string InfoText(ixa_object *info, const char *member) {
    NativeCall get(member);
    EXPECT_EQ(ixa_loader_info_get(info, &get.call), 0) << member;
    return get.text();
  }
};

}  // namespace

TEST_F(OwnLoaderInfoTest, TheStageAndTheRootGiveTheLayersOwnInformation) {
  ixa_object *own = StageInfo();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->type, IXA_TYPE_LOADER_INFO);
  EXPECT_EQ(ixa_layer_own_loader_info(), own) << "made once";
  EXPECT_EQ(InfoOf(Root()), own);
  EXPECT_EQ(ixa_loader_list_count(IXA_TYPE_LOADER_INFO), 0) << "it loads nothing, so it is not listed";

  // A script-made object belongs to the movie once it stands on the stage.
  NativeCall made("Sprite");
  ASSERT_EQ(ixa_display_object_construct(127, &made.call), 0);
  auto *sprite = static_cast<ixa_play_work *>(made.result.v.p);
  EXPECT_EQ(InfoOf(sprite), nullptr) << "parked off the stage";
  NativeCall add("addChild", {made.result});
  ixa_play_work_share(sprite);
  ASSERT_EQ(ixa_abc_native_call(IXA_TYPE_STAGE_OBJECT, ixa_stage_get(), &add.call), 0);
  EXPECT_EQ(InfoOf(sprite), own);
  ixa_play_work *inner = ixa_play_work_alloc(Root()->data);
  ixa_container_append_child(sprite, inner);
  EXPECT_EQ(InfoOf(inner), own);
}

TEST_F(OwnLoaderInfoTest, ItDescribesTheLayersMovie) {
  ixa_object *own = ixa_layer_own_loader_info();
  ASSERT_NE(own, nullptr);
  const ixa_data *data = Layer()->data;
  EXPECT_EQ(InfoText(own, "url"), "main.swf");
  EXPECT_EQ(InfoText(own, "loaderURL"), "main.swf");
  EXPECT_EQ(InfoText(own, "bytesLoaded"), std::to_string(data->data_size));
  EXPECT_EQ(InfoText(own, "bytesTotal"), std::to_string(data->data_size));
  EXPECT_EQ(InfoText(own, "contentType"), "application/x-shockwave-flash");
  EXPECT_EQ(InfoText(own, "width"), "100");
  EXPECT_EQ(InfoText(own, "height"), "50");

  NativeCall loader("loader");
  ASSERT_EQ(ixa_loader_info_get(own, &loader.call), 0);
  EXPECT_EQ(loader.result.tag, IXA_TAG_UNDEFINED) << "no Loader made it";
  NativeCall content("content");
  ASSERT_EQ(ixa_loader_info_get(own, &content.call), 0);
  EXPECT_EQ(ixa_variant_get_object(&content.result), Root());
  NativeCall domain("applicationDomain");
  ASSERT_EQ(ixa_loader_info_get(own, &domain.call), 0);
  EXPECT_EQ(ixa_domain_of_value(&domain.result), ixa_layer_root_domain());
  EXPECT_EQ(ixa_layer_root_domain()->data, data);

  NativeCall first("parameters"), second("parameters");
  ASSERT_EQ(ixa_loader_info_get(own, &first.call), 0);
  ASSERT_EQ(ixa_loader_info_get(own, &second.call), 0);
  ASSERT_NE(ixa_variant_get_object(&first.result), nullptr);
  EXPECT_EQ(ixa_variant_get_object(&first.result), ixa_variant_get_object(&second.result)) << "made once";
}

// The layer holds one share: it gives it back when it goes, and a reset
// makes the next movie a new one.
TEST_F(OwnLoaderInfoTest, TheLayerReleasesItsInformation) {
  ixa_object *own = ixa_layer_own_loader_info();
  ASSERT_NE(own, nullptr);
  ixa_name_key complete = ixa_builtin_name_key("complete");
  ixa_variant marker = Marker(1);
  ASSERT_EQ(ixa_event_listener_add(own, &complete, &marker, false), 0);
  NativeCall parameters("parameters");
  ASSERT_EQ(ixa_loader_info_get(own, &parameters.call), 0);

  own->share_count++;  // a script still holds it
  ASSERT_EQ(ixa_layer_reset(layer), 0);
  EXPECT_EQ(own->share_count, 0) << "the layer gave its share back";
  ixa_layer_select(Layer());
  ixa_object *next = ixa_layer_own_loader_info();
  EXPECT_NE(next, nullptr);
  EXPECT_TRUE(ixa_object_delete(own)) << "the script's share was the last";
  // What the layer's teardown runs can ask for none it would not free.
  Layer()->loader_info = nullptr;
  Layer()->state |= IXA_LAYER_FREEING;
  EXPECT_EQ(ixa_layer_own_loader_info(), nullptr);
  Layer()->state &= ~(uint32_t)IXA_LAYER_FREEING;
  Layer()->loader_info = next;

  ixa_layer_select(nullptr);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  EXPECT_FALSE(host.logged(1, "LoaderInfo system loader remain"));
}

// The host's parameters: on the root for older scripts, on the movie's
// LoaderInfo "parameters" for newer ones (both made on demand).
TEST_F(OwnLoaderInfoTest, HostParametersGoWhereTheMoviesScriptsReadThem) {
  ixa_movie_work *older = Layer();
  ixaw::Movie m;
  m.flags |= IXA_DATA_NEWER_SCRIPTS;
  ixaw::add_frame(m.root, {});
  Load(m);
  ixa_movie_work *newer = Layer();
  ixa_layer_select(nullptr);
  ASSERT_TRUE(newer->roots->play_flags & IXA_PLAY_NEWER);

  const char *const names[] = {"lang", "url"};  // a plain name and a built-in one
  for (const char *name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ixa_layer_set_parameter(older->id, name, "older"), 0);
    EXPECT_EQ(ixa_layer_set_parameter(newer->id, name, "newer"), 0);
    alignas(4) char padded[8] = {};  // member names are word-padded
    strcpy(padded, name);
    int32_t builtin = ixa_builtin_name_find(padded);
    const ixa_name_key k = {padded, (uint16_t)(builtin > 0 ? builtin : 1), 0};
    char text[16] = "";
    EXPECT_EQ(ixa_object_get_string(&older->roots->header, &k, text, sizeof text), 0);
    EXPECT_STREQ(text, "older");
    EXPECT_EQ(older->loader_info, nullptr) << "older movies need no information";

    ASSERT_NE(newer->loader_info, nullptr);
    text[0] = 0;
    EXPECT_EQ(ixa_object_get_string(ixa_loader_info_parameters(newer->loader_info), &k, text, sizeof text), 0);
    EXPECT_STREQ(text, "newer");
    EXPECT_EQ(ixa_object_get_string(&newer->roots->header, &k, text, sizeof text), -4) << "not on the root";
  }
  EXPECT_EQ(ixa_layer_set_parameter(newer->id, "lang", nullptr), -3);
  EXPECT_EQ(ixa_layer_set_parameter(0x12345, "lang", "x"), -3);
}

// A movie whose setup asks for its LoaderInfo (as a root script would)
// hears it loaded: "progress", "init", "complete", without "open".
TEST_F(OwnLoaderInfoTest, InformationAskedForDuringSetupHearsTheMovieLoaded) {
  ixaw::Movie m;
  ixaw::add_frame(m.root, {ixaw::start_sound_tag(99, {})});  // reported while the root is set up
  const char *const types[] = {"open", "progress", "init", "complete"};
  host.on_report = [&](const IxaReport &r) {
    if (r.text.rfind("sound start no sound character", 0) != 0) return;
    ixa_object *own = ixa_layer_own_loader_info();
    ASSERT_NE(own, nullptr);
    for (int i = 0; i < 4; i++) {
      ixa_name_key type = ixa_builtin_name_key(types[i]);
      ixa_variant marker = Marker(i + 1);
      ASSERT_EQ(ixa_event_listener_add(own, &type, &marker, false), 0);
    }
  };
  Load(m);
  host.on_report = nullptr;
  ASSERT_NE(Layer()->loader_info, nullptr);
  Tick();
  EXPECT_EQ(Ran(), (std::vector<int>{2, 3, 4}));
  host.clear();
  Tick();
  EXPECT_TRUE(Ran().empty()) << "once";
}
