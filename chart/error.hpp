// The error value of every fallible operation: `chart::Error`, holding the exact message text.
#pragma once

#include "chart/platform/error.hpp"

namespace chart {

using Error = platform::Error;

}  // namespace chart
