// The whole public surface of the library, for callers who want one include.
#pragma once

#include "chart/box.hpp"
#include "chart/date.hpp"
#include "chart/defaults.hpp"
#include "chart/drawing/color.hpp"
#include "chart/drawing/matrix.hpp"
#include "chart/drawing/units.hpp"
#include "chart/error.hpp"
#include "chart/math.hpp"
#include "chart/renderer.hpp"
#include "chart/sequence.hpp"
#include "chart/style.hpp"
