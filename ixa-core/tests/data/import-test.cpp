// Import sources bound by name (loaded streams, host data, never native
// library names nor the data itself) and import slots resolved directly or
// by the indirect search.
#include <list>
#include <string>
#include <vector>

#include "ixa-data-fixture.h"
#include "ixa-stream-table.h"
#include "ixa-stream.h"
#include "ixa-writer.h"

using Block = std::vector<uint8_t>;

namespace {

// Each export is a text definition whose body's id field names it.
Block library(const std::vector<ixaw::Export> &exports, const std::vector<ixaw::ImportSource> &imports = {},
              const std::string &name = "") {
  ixaw::Strings strings;
  ixaw::Movie m;
  m.name = name;
  m.exports = exports;
  m.imports = imports;
  for (const ixaw::Export &e : exports) {
    ixaw::Tag tag;
    tag.code = 125;
    tag.body.raw({0, 0, (uint8_t)e.id, (uint8_t)(e.id >> 8)});
    m.root.tags.push_back(tag);
  }
  m.root.frames = {{0, (uint32_t)m.root.tags.size()}};
  return ixaw::write(m, strings).data;
}

}  // namespace

class ImportTest : public IxaDataFixture {
 protected:
  void TearDown() override {
    ixa_stream_control(IXA_STREAM_DESTROY_ALL, 0, 0);
    IxaDataFixture::TearDown();
  }
  // A stream over a block kept for the test, named when a name is given.
  ixa_data *Stream(Block block, const char *name = nullptr, uint8_t deferred = 0) {
    blocks.push_back(std::move(block));
    int32_t id = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), deferred);
    EXPECT_GT(id, 0);
    if (name) ixa_stream_set_user_data(id, name, deferred);
    return ixa_stream_data_by_id(id, "test", true);
  }
  int32_t Streams() { return ixa_system_command(IXA_CMD_STREAM_COUNT); }
  static uint32_t Code(const ixa_tag *tag) { return ixa_tag_code(tag); }
  static uint16_t IdIn(const ixa_tag *tag) { return ixa_get_u16(tag->body, 2); }
  std::list<Block> blocks;
};

// Sources loaded at initialisation fill the slots at once; a loaded stream
// counts one more holder, host data becomes a system stream the importer
// gives up with its own release.
TEST_F(ImportTest, SourcesBoundAtInitialisation) {
  ixa_data *lib = Stream(library({{3, "coin"}}), "lib_a");
  sources["lib_h"] = library({{8, "gem"}});
  ixa_data *d = Stream(library({}, {{"lib_a", {{30, "coin"}}}, {"lib_h", {{31, "gem"}}}}));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->import_sources[0], lib);
  EXPECT_EQ(lib->share_count, 1);
  ixa_data *system = d->import_sources[1];
  ASSERT_NE(system, nullptr);
  EXPECT_STREQ(system->name, "lib_h");
  EXPECT_EQ(system->flags & (IXA_DATA_SYSTEM | IXA_DATA_RELEASED), IXA_DATA_SYSTEM | IXA_DATA_RELEASED);
  EXPECT_EQ(Streams(), 3);
  ixa_tag *coin = ixa_data_find_character(&d->index, 30);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(Code(coin), 125u);
  EXPECT_EQ(coin->kind & 1, 1u);
  EXPECT_EQ(IdIn(coin), 3);
  EXPECT_EQ(d->import_slots[1].source, system);
  EXPECT_EQ(IdIn(&d->import_tags[1]), 8);
  EXPECT_EQ(ixa_data_load_missing_sources(d), 0);

  ixa_stream_control(IXA_STREAM_DESTROY, (int32_t)d->stream_id, 0);
  EXPECT_EQ(Streams(), 1);  // the system stream went with its importer
  EXPECT_EQ(lib->share_count, 0);
  EXPECT_TRUE(host.at(1).empty());
}

// An imported character's tag is its source's: the importer uses the
// source's work record and gives back neither it nor the body, whichever
// of the two goes first.
TEST_F(ImportTest, ImportedDefinitionsShareTheirSourcesWork) {
  ixaw::Strings strings;
  ixaw::Movie font_lib;
  font_lib.exports = {{3, "Sans"}};
  font_lib.root.tags.push_back(ixaw::font_tag(3, "Sans", "", {65, 66}, strings));
  font_lib.root.frames = {{0, 1}};
  for (bool importer_first : {true, false}) {
    ixa_data *lib = Stream(ixaw::write(font_lib, strings).data, "fonts");
    ixa_data *d = Stream(library({}, {{"fonts", {{40, "Sans"}}}}));
    const ixa_tag *own = ixa_data_find_character(&lib->index, 3);
    const ixa_tag *imported = ixa_data_find_character(&d->index, 40);
    ASSERT_NE(own->work, nullptr);
    EXPECT_EQ(imported->work, own->work);
    EXPECT_EQ(imported->body, own->body);
    EXPECT_EQ(d->import_slots[0].tag.work, own->work);
    int32_t lib_id = (int32_t)lib->stream_id, d_id = (int32_t)d->stream_id;
    EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, importer_first ? d_id : lib_id, 0), 0);
    if (importer_first) {
      EXPECT_EQ(static_cast<const ixa_font_work *>(own->work)->glyphs[1].code, 66);
    } else {
      EXPECT_EQ(lib->share_count, 0);  // the importer still holds it
      EXPECT_EQ(static_cast<const ixa_font_work *>(imported->work)->glyphs[1].code, 66);
    }
    EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, importer_first ? lib_id : d_id, 0), 0);
    EXPECT_EQ(Streams(), 0);
  }
  EXPECT_TRUE(host.at(1).empty());
}

// Sources missing at initialisation leave the slots unresolved; resolving
// on use binds the source that lists the slot's id, the second here.
TEST_F(ImportTest, ImportUnderTheSecondSourceResolvesOnUse) {
  ixa_data *d = Stream(library({}, {{"lib_a", {{30, "coin"}}}, {"lib_b", {{31, "gem"}, {32, "star"}}}}));
  EXPECT_TRUE(host.logged(2, "can not get flash data(lib_a)"));
  ixa_tag *star = ixa_data_find_character(&d->index, 32);
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->kind, 1u);  // an unresolved import
  Stream(library({{5, "gem"}, {6, "star"}, {7, "coin"}}), "lib_b");
  EXPECT_EQ(ixa_data_resolve_import(d, star), 0);
  EXPECT_EQ(Code(star), 125u);
  EXPECT_EQ(IdIn(star), 6);
  EXPECT_STREQ(d->import_slots[2].source->name, "lib_b");
  EXPECT_EQ(d->import_slots[2].tag.kind, star->kind);
  EXPECT_EQ(d->import_sources[0], nullptr);
  EXPECT_EQ(ixa_data_find_character(&d->index, 30)->kind, 1u);  // lib_a still missing

  sources["lib_a"] = library({{9, "coin"}});
  EXPECT_EQ(ixa_data_load_missing_sources(d), 1);
  EXPECT_EQ(ixa_data_load_missing_sources(d), 0);
  // A tag that is no import slot is left alone.
  EXPECT_EQ(ixa_data_resolve_import(d, &d->root.tags[0]), 0);
}

// A name no direct source exports is searched through every source and
// their own sources; the last source visited that exports it wins.
TEST_F(ImportTest, IndirectSearchTakesTheLastVisited) {
  Stream(library({{1, "gem"}}), "lib_a");
  Stream(library({{2, "gem"}}), "lib_b");
  Stream(library({{4, "ruby"}, {5, "emerald"}}), "deep");
  Stream(library({{3, "other"}}, {{"deep", {{40, "emerald"}}}}), "lib_x");
  ixa_data *d = Stream(library({}, {{"lib_x", {{20, "gem"}, {21, "ruby"}}},
                                    {"lib_a", {{22, "gem"}}},
                                    {"lib_b", {{23, "gem"}}}}));
  ixa_tag *gem = ixa_data_find_character(&d->index, 20);
  ASSERT_EQ(gem->kind, 1u);
  host.clear();
  EXPECT_EQ(ixa_data_resolve_import(d, gem), 0);
  EXPECT_EQ(IdIn(gem), 2);
  EXPECT_STREQ(d->import_slots[0].source->name, "lib_b");
  EXPECT_TRUE(host.logged(1, "import assets appoint indirectly[lib_x][gem]->[lib_b][gem]"));

  // "ruby" is exported only by a source of a source.
  ixa_tag *ruby = ixa_data_find_character(&d->index, 21);
  EXPECT_EQ(ixa_data_resolve_import(d, ruby), 0);
  EXPECT_EQ(IdIn(ruby), 4);
  EXPECT_STREQ(d->import_slots[1].source->name, "deep");
  ixa_imported found = {};
  EXPECT_EQ(ixa_data_find_imported(d, "pearl", &found), -4);
  for (int32_t id : {d->import_sources[0]->stream_id, d->import_sources[1]->stream_id})
    EXPECT_EQ(ixa_stream_data_by_id(id, "test", false)->flags & IXA_DATA_VISITED, 0);
}

// A loaded stream is found by its data's own name as well as by the name
// it was registered under, without asking the host; each importer holds one
// share, and the data stays for the others while one gives it up.
TEST_F(ImportTest, SourceBoundByItsDataName) {
  ixa_data *lib = Stream(library({{3, "coin"}}, {}, "libsrc"), "registered");
  ixa_data *a = Stream(library({}, {{"libsrc", {{30, "coin"}}}}));
  ixa_data *b = Stream(library({}, {{"libsrc", {{31, "coin"}}}}));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->import_sources[0], lib);
  EXPECT_EQ(b->import_sources[0], lib);
  EXPECT_EQ(lib->share_count, 2);
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(host.logged(2, "can not get flash data(libsrc)"));
  EXPECT_STREQ(lib->name, "registered");

  ixa_stream_control(IXA_STREAM_DESTROY, (int32_t)a->stream_id, 0);
  EXPECT_EQ(lib->share_count, 1);
  EXPECT_EQ(IdIn(ixa_data_find_character(&b->index, 31)), 3);
  ixa_stream_control(IXA_STREAM_DESTROY, (int32_t)b->stream_id, 0);
  EXPECT_EQ(lib->share_count, 0);
  EXPECT_EQ(Streams(), 1);  // the stream's own holder still has it
  EXPECT_EQ(ixa_data_find_character(&lib->index, 3)->body[2], 3);
}

// A native library name binds nothing, whatever is loaded or offered under
// it, and is not asked of the host; nor does data bind itself.
TEST_F(ImportTest, NativeLibraryNamesAndTheDataItselfNeverBind) {
  Stream(library({{1, "coin"}}), "ixlib");
  sources["ixlib"] = library({{2, "coin"}});
  ixa_data *d = Stream(library({}, {{"ixlib", {{30, "coin"}}}}));
  EXPECT_EQ(d->import_sources[0], nullptr);
  EXPECT_EQ(ixa_data_find_character(&d->index, 30)->kind, 1u);
  EXPECT_EQ(ixa_data_load_missing_sources(d), 0);
  EXPECT_EQ(ixa_data_resolve_import(d, ixa_data_find_character(&d->index, 30)), 0);
  EXPECT_EQ(ixa_data_find_character(&d->index, 30)->kind, 1u);
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(host.logged(2, "can not get flash data"));

  // A deferred stream named "self" that imports from "self".
  host.clear();
  ixa_data *self = Stream(library({{5, "coin"}}, {{"self", {{30, "coin"}}}}), "self", 1);
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(host.logged(1, "import assets appoint own data[self]"));
  EXPECT_EQ(self->import_sources[0], nullptr);
  EXPECT_EQ(self->share_count, 0);
}

// Streams left at term: a source in an earlier slot than its importer is
// still there when the importer gives it up.
TEST_F(ImportTest, TermReleasesImportersAfterTheirSources) {
  Stream(library({{3, "coin"}}), "lib_a");
  sources["lib_h"] = library({{8, "gem"}});
  Stream(library({}, {{"lib_a", {{30, "coin"}}}, {"lib_h", {{31, "gem"}}}}));
  EXPECT_EQ(Streams(), 3);
  host.clear();
  Term();
  EXPECT_TRUE(host.logged(2, "remain ixa stream [id="));
  EXPECT_TRUE(host.at(1).empty());
}

// Host data that imports, through the host, from data importing it back:
// the inner binding of a name already being bound binds nothing.
TEST_F(ImportTest, ImportCyclesThroughTheHostEnd) {
  sources["a"] = library({{3, "y"}}, {{"b", {{1, "x"}}}});
  sources["b"] = library({{4, "x"}}, {{"a", {{2, "y"}}}});
  ixa_data *d = Stream(library({}, {{"a", {{30, "y"}}}}));
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(host.logged(1, "import assets[a] import themselves"));
  ixa_data *a = d->import_sources[0];
  ASSERT_NE(a, nullptr);
  ixa_data *b = a->import_sources[0];
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->name, "b");
  EXPECT_EQ(b->import_sources[0], nullptr);
  EXPECT_EQ(IdIn(ixa_data_find_character(&d->index, 30)), 3);
  EXPECT_EQ(Streams(), 3);
  ixa_stream_control(IXA_STREAM_DESTROY, (int32_t)d->stream_id, 0);
  EXPECT_EQ(Streams(), 0);
}
