#pragma once
#include <string>

#include "app/Assistant.h"

namespace qv {

// NAME.json of a cartoon: what the assistant found and did, and how long the photo took.
std::string CartoonReportJson(const AssistReport& report, long long milliseconds);

}  // namespace qv
