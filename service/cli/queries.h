#pragma once
// The query operations a script can run by name, each turning the engine's result into lines.
#include <string>
#include <vector>

#include "service/engine/kr270.h"

namespace tarq::cli {

using QueryFn = std::vector<std::string> (*)(engine::TKR270&, const std::vector<std::string>&);

struct QueryRow {
    const char* name;
    const char* args;  // for the help text
    QueryFn run;
};

const std::vector<QueryRow>& queryTable();
const QueryRow* findQuery(const std::string& name);

}  // namespace tarq::cli
