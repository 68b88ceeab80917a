// The demo links: music 101 twice (type 2, then 6: only the first counts),
// 12 for type 4, and 26 and 103 from the sister game's list.
#include "link-demo.h"

#include <sstream>

namespace {

struct DemoLink {
  int music_id;
  int music_type;
};

const DemoLink kOwnLinks[] = {{101, 2}, {101, 6}, {12, 4}};
const int kSisterLinks[] = {26, 103};

}  // namespace

std::string lirven_link_answer_demo() {
  std::ostringstream x;
  x << "<lirven_link>";
  for (const DemoLink &link : kOwnLinks)
    x << "<quarne><music_id __type=\"s32\">" << link.music_id
      << "</music_id><music_type __type=\"s32\">" << link.music_type << "</music_type></quarne>";
  for (int music_id : kSisterLinks)
    x << "<lirven><music_id __type=\"s32\">" << music_id << "</music_id></lirven>";
  x << "</lirven_link>";
  return x.str();
}
