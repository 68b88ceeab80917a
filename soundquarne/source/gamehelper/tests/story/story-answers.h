// Load answers given as text through the request stand-in's handler: the
// player objects reset, then the answer read, as when the player changes.
// Shared by the story tests over the store and the story screens' tests.
#ifndef GAMEHELPER_TESTS_STORY_ANSWERS_H
#define GAMEHELPER_TESTS_STORY_ANSWERS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "kzm-property.h"
#include "ovm-serv.h"

namespace gamedata_test {

struct StoryAnswers {
  // The player changes: the player objects reset, then the answer read.
  static void LoadAnswer(const std::string &document) {
    ResetPlayerGameData();
    std::vector<uint64_t> memory((1u << 20) / 8);
    property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                      PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                      memory.data(), (uint32_t)(memory.size() * 8));
    ASSERT_NE(prop, nullptr);
    property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
    ASSERT_TRUE(OvmServ::OnLoadAnswer(top));
    property_destroy(prop);
  }
  // A load answer of a full profile with the groups given.
  static std::string Answer(const std::string &groups) {
    return "<qn5_load><result __type=\"u8\">0</result><name __type=\"str\">T</name>" + groups +
           "</qn5_load>";
  }
  static std::string Item(int type, int id, int param) {
    return "<info><type __type=\"u8\">" + std::to_string(type) + "</type><id __type=\"u32\">" +
           std::to_string(id) + "</id><param __type=\"u32\">" + std::to_string(param) +
           "</param></info>";
  }
  static std::string Info(int story, int progress, int param, int clears, unsigned route) {
    auto s32 = [](const char *name, int v) {
      return std::string("<") + name + " __type=\"s32\">" + std::to_string(v) + "</" + name + ">";
    };
    return "<info>" + s32("story_id", story) + s32("progress_id", progress) +
           s32("progress_param", param) + s32("clear_cnt", clears) + "<route_flg __type=\"u32\">" +
           std::to_string(route) + "</route_flg></info>";
  }
};

}  // namespace gamedata_test

#endif
