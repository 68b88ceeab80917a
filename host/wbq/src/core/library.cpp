#include "core/library.h"

#include <cstring>

namespace wbq {

namespace {

const int kDefaultInitAnswers[] = {WBQ_INIT_STARTING, WBQ_INIT_READY};

}  // namespace

Library &library() {
  static Library *instance = [] {
    Library *l = new Library();
    library_reset(*l);
    return l;
  }();
  return *instance;
}

void library_reset(Library &l) {
  l.folder.clear();
  l.init_answers.assign(std::begin(kDefaultInitAnswers), std::end(kDefaultInitAnswers));
  l.failure = wbq_error{};
  std::strcpy(l.failure.name, "COMSERV");
  l.log = nullptr;
  l.ovcoin_status = 0;
  l.fail_calls = 0;
  l.net = wbq_net_property{};
  l.starting = false;
  l.active = false;
  l.polls = 0;
  l.last_error = wbq_error{};
  state_default(&l.state);
}

int library_commit(Library &l, const State &next) {
  int rc = state_save(l.folder, next);
  if (rc == WBQ_OK) l.state = next;
  return rc;
}

}  // namespace wbq
