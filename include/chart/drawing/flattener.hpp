// The stages of the drawing pipeline. A flattened path travels as a stream of calls (moves,
// straight segments, joins, closes, ends) from Flatten through a chain of Flattener stages: the
// dasher and the stroker, a Transformer into device space, a DemuxFlattener feeding several
// chains, and an FtLineBuilder handing the edges to the platform rasteriser. Stages hold the next
// stage by pointer and do not own it; whoever builds a chain keeps its stages alive.
#pragma once

#include <utility>
#include <vector>

#include "chart/drawing/matrix.hpp"
#include "chart/drawing/path.hpp"
#include "chart/export.hpp"
#include "chart/platform/raster.hpp"

namespace chart::drawing {

// Receives the straight pieces of a traced curve or arc.
class CHART_EXPORT Liner {
 public:
  virtual ~Liner() = default;
  virtual void LineTo(double x, double y) = 0;
};

// One stage of a flattened path stream.
class CHART_EXPORT Flattener : public Liner {
 public:
  // The current subpath was closed (its closing line has already been sent).
  virtual void Close() = 0;
  // The current subpath ends; stages that collect a subpath emit it now.
  virtual void End() = 0;
  // A straight line command ended here.
  virtual void LineJoin() = 0;
  // A new subpath starts at (x, y).
  virtual void MoveTo(double x, double y) = 0;
};

// Walks path and drives flattener: moves, lines (each followed by LineJoin), curves cut into
// straight pieces flat to within 0.5 user units (their end point is sent once more after the
// pieces), arcs stepped so their chords stay within an eighth of a device pixel, closes as a line
// back to the subpath start followed by Close; End before every move but a leading one, and once
// at the end. scale is the length scale of the transform applied after the chain
// (Matrix::GetScale); only arcs use it.
CHART_EXPORT void Flatten(const Path& path, Flattener& flattener, double scale);

// Maps every point through Tr into device space and passes it on.
class CHART_EXPORT Transformer final : public Flattener {
 public:
  Transformer() = default;
  Transformer(const Matrix& tr, drawing::Flattener* next) : Tr(tr), Flattener(next) {}

  void Close() override { Flattener->Close(); }
  void End() override { Flattener->End(); }
  void LineJoin() override { Flattener->LineJoin(); }
  void LineTo(double x, double y) override {
    Flattener->LineTo(x * Tr[0] + y * Tr[2] + Tr[4], x * Tr[1] + y * Tr[3] + Tr[5]);
  }
  void MoveTo(double x, double y) override {
    Flattener->MoveTo(x * Tr[0] + y * Tr[2] + Tr[4], x * Tr[1] + y * Tr[3] + Tr[5]);
  }

  Matrix Tr = NewIdentityMatrix();
  drawing::Flattener* Flattener = nullptr;
};

// Passes every call, with the same arguments, to each of Flatteners in list order.
class CHART_EXPORT DemuxFlattener final : public Flattener {
 public:
  DemuxFlattener() = default;
  explicit DemuxFlattener(std::vector<drawing::Flattener*> flatteners)
      : Flatteners(std::move(flatteners)) {}

  void Close() override {
    for (drawing::Flattener* f : Flatteners) f->Close();
  }
  void End() override {
    for (drawing::Flattener* f : Flatteners) f->End();
  }
  void LineJoin() override {
    for (drawing::Flattener* f : Flatteners) f->LineJoin();
  }
  void LineTo(double x, double y) override {
    for (drawing::Flattener* f : Flatteners) f->LineTo(x, y);
  }
  void MoveTo(double x, double y) override {
    for (drawing::Flattener* f : Flatteners) f->MoveTo(x, y);
  }

  std::vector<drawing::Flattener*> Flatteners;
};

// Hands the points to the platform rasteriser: a move starts a contour, a line adds a straight
// edge, each point converted to 26.6 fixed point by truncating x * 64 and y * 64 toward zero.
// Edges are clipped by the rasteriser before they enter 26.6, so any coordinate is safe; a point
// with a NaN coordinate is dropped. Joins, closes and ends do nothing: a contour is closed by the
// closing line that Flatten or the stroker sends.
class CHART_EXPORT FtLineBuilder final : public Flattener {
 public:
  FtLineBuilder() = default;
  explicit FtLineBuilder(platform::Rasterizer* adder) : Adder(adder) {}

  void Close() override {}
  void End() override {}
  void LineJoin() override {}
  void LineTo(double x, double y) override { Adder->LineToPixels(x, y); }
  void MoveTo(double x, double y) override { Adder->MoveToPixels(x, y); }

  platform::Rasterizer* Adder = nullptr;
};

}  // namespace chart::drawing
