#include "web/response-header.h"

namespace ChinaOvWtrpLib::WebRequest {

namespace {

std::string_view Trimmed(std::string_view text) {
  const char *blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void ResponseHeaderImpl::AddRawLine(std::string_view line) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  pairs_.emplace_back(std::string(Trimmed(line.substr(0, colon))), std::string(Trimmed(line.substr(colon + 1))));
  index_.emplace(pairs_.back().first, pairs_.size() - 1);
}

void ResponseHeaderImpl::Clear() {
  status_ = 0;
  pairs_.clear();
  index_.clear();
}

std::string ResponseHeaderImpl::GetHeaderValue(const std::string &name) const {
  auto found = index_.find(name);
  return found == index_.end() ? std::string() : pairs_[found->second].second;
}

std::vector<std::string> ResponseHeaderImpl::GetHeaderValues(const std::string &name) const {
  std::vector<std::string> values;
  auto range = index_.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) values.push_back(pairs_[it->second].second);
  return values;
}

}  // namespace ChinaOvWtrpLib::WebRequest
