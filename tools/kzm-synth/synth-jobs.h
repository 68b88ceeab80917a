// Independent rendering jobs spread over a few threads. Each job writes
// only its own outputs, so the bytes do not depend on the order they run in.
#ifndef KZM_SYNTH_JOBS_H
#define KZM_SYNTH_JOBS_H

#include <functional>
#include <string>
#include <vector>

namespace synth {

typedef std::function<bool(std::string *error)> Job;

// Runs every job; false with the error of the first failed job in list
// order.
bool RunJobs(const std::vector<Job> &jobs, std::string *error);

struct Content;
// One job a phrase wave of the generated music's sources.
std::vector<Job> AutomaJobs(const Content &content, const std::string &dataDir);

}  // namespace synth

#endif
