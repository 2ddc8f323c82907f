// Reads back what a chart drew from a RecordingRenderer's call log: the rectangles that
// Draw::Box fills and strokes, the stroked line segments, the text drawn and the arcs traced,
// each in drawing order. A provider that keeps the log of the renderer it made, after the chart
// has destroyed that renderer, lets a whole Render be checked this way.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/box.hpp"
#include "chart/renderer.hpp"
#include "tests/recording_renderer.hpp"

namespace chart::fixtures {

struct DrawnText {
  std::string text;
  std::int64_t x;
  std::int64_t y;
  friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

struct DrawnShapes {
  // Paths of the shape Draw::Box makes (top left, top right, bottom right, bottom left, top
  // left), filled and stroked.
  std::vector<Box> boxes;
  // {x1, y1, x2, y2} of every segment of a stroked path.
  std::vector<std::array<std::int64_t, 4>> lines;
  std::vector<DrawnText> texts;
  // {cx, cy, rx, ry, start, delta} of every ArcTo.
  std::vector<std::array<double, 6>> arcs;
};

namespace internal {

// The arguments between the parentheses of "Name(a,b,...)"; the first `count - 1` are split at
// commas from the right, so a leading text argument may hold commas.
inline std::vector<std::string> Arguments(const std::string& call, std::size_t count) {
  std::string inner = call.substr(call.find('(') + 1);
  inner.pop_back();
  std::vector<std::string> out(count);
  for (std::size_t i = count; i-- > 1;) {
    std::size_t comma = inner.rfind(',');
    out[i] = inner.substr(comma + 1);
    inner.resize(comma);
  }
  out[0] = inner;
  return out;
}

inline bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace internal

inline DrawnShapes ReadShapes(const std::vector<std::string>& calls) {
  DrawnShapes out;
  std::vector<std::pair<std::int64_t, std::int64_t>> path;
  std::vector<std::size_t> starts;  // where each subpath begins in path
  auto number = [](const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); };
  for (const std::string& call : calls) {
    if (internal::StartsWith(call, "MoveTo(") || internal::StartsWith(call, "LineTo(")) {
      auto a = internal::Arguments(call, 2);
      if (call[0] == 'M') starts.push_back(path.size());
      path.emplace_back(number(a[0]), number(a[1]));
    } else if (internal::StartsWith(call, "ArcTo(")) {
      auto a = internal::Arguments(call, 6);
      std::array<double, 6> arc{};
      for (std::size_t i = 0; i < 6; ++i) arc[i] = std::strtod(a[i].c_str(), nullptr);
      out.arcs.push_back(arc);
    } else if (internal::StartsWith(call, "Text(")) {
      auto a = internal::Arguments(call, 3);
      out.texts.push_back({a[0], number(a[1]), number(a[2])});
    } else if (call == "Stroke()") {
      for (std::size_t i = 1; i < path.size(); ++i) {
        bool newSubpath = false;
        for (std::size_t s : starts) newSubpath = newSubpath || s == i;
        if (newSubpath) continue;
        out.lines.push_back({path[i - 1].first, path[i - 1].second, path[i].first, path[i].second});
      }
      path.clear();
      starts.clear();
    } else if (call == "FillStroke()" || call == "Fill()") {
      if (call == "FillStroke()" && path.size() == 5 && path[0] == path[4] &&
          path[0].second == path[1].second && path[1].first == path[2].first &&
          path[2].second == path[3].second && path[3].first == path[0].first) {
        out.boxes.push_back(Box{.Top = path[0].second,
                                .Left = path[0].first,
                                .Right = path[2].first,
                                .Bottom = path[2].second});
      }
      path.clear();
      starts.clear();
    }
  }
  return out;
}

// A provider of RecordingRenderers that keeps the call log of the last one it made and counts
// its calls. setUp, when given, configures each renderer (its measuring) before it is handed out.
class RecordingProvider {
 public:
  std::vector<std::string> calls;
  int made = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::function<void(RecordingRenderer&)> setUp;

  RendererProvider Provider() {
    return
        [this](std::int64_t w, std::int64_t h) -> std::expected<std::unique_ptr<Renderer>, Error> {
          ++made;
          width = w;
          height = h;
          auto r = std::make_unique<Kept>(calls);
          if (setUp) setUp(*r);
          return r;
        };
  }
  DrawnShapes Shapes() const { return ReadShapes(calls); }

 private:
  // Copies its log out when the chart destroys it.
  struct Kept : RecordingRenderer {
    explicit Kept(std::vector<std::string>& out) : out_(out) {}
    ~Kept() override { out_ = calls; }
    std::vector<std::string>& out_;
  };
};

}  // namespace chart::fixtures
