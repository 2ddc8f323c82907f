// Flattener test doubles. RecordingFlattener records every call as one line of text
// ("MoveTo(0,-1)", "End"), numbers in their shortest form, so stage outputs can be compared call by
// call.
#pragma once

#include <string>
#include <vector>

#include "chart/drawing/flattener.hpp"
#include "chart/platform/format.hpp"

namespace chart::drawing::fixtures {

class RecordingFlattener : public Flattener {
 public:
  struct Point {
    double x, y;
  };
  std::vector<std::string> calls;
  // Every point passed to LineTo and MoveTo, in order.
  std::vector<Point> points;

  void Close() override { calls.push_back("Close"); }
  void End() override { calls.push_back("End"); }
  void LineJoin() override { calls.push_back("LineJoin"); }
  void LineTo(double x, double y) override { log("LineTo", x, y); }
  void MoveTo(double x, double y) override { log("MoveTo", x, y); }

  // The number of LineTo calls.
  int Lines() const {
    int n = 0;
    for (const std::string& c : calls) n += c.starts_with("LineTo");
    return n;
  }

 private:
  void log(const char* name, double x, double y) {
    points.push_back({x, y});
    calls.push_back(std::string(name) + "(" + platform::FormatShortest(x) + "," +
                    platform::FormatShortest(y) + ")");
  }
};

// Counts calls and keeps the last point only, for streams too long to record.
class CountingFlattener : public Flattener {
 public:
  long calls = 0;
  long lines = 0;
  double lastX = 0, lastY = 0;

  void Close() override { ++calls; }
  void End() override { ++calls; }
  void LineJoin() override { ++calls; }
  void LineTo(double x, double y) override {
    ++lines;
    MoveTo(x, y);
  }
  void MoveTo(double x, double y) override {
    ++calls;
    lastX = x;
    lastY = y;
  }
};

}  // namespace chart::drawing::fixtures
