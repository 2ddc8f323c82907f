// The colour and font types that styles, renderers and charts share, without the renderer
// interface or the font parser behind them.
#pragma once

#include <memory>

#include "chart/drawing/color.hpp"

namespace chart {

namespace platform {
class Font;
}

using Color = drawing::Color;
// Parsed fonts are immutable and shared between charts, styles and threads.
using FontPtr = std::shared_ptr<const platform::Font>;

}  // namespace chart
