#pragma once

#include <string>

namespace torvane {

// A time of day as the user's locale writes it briefly ("14:05", "2:05 PM"), in the local time zone.
std::string shortLocalTime(double unixSeconds);

} // namespace torvane
