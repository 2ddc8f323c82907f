// Chart records decoded from fuzz bytes, and a render of one record to both outputs with the
// checks of what each wrote.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chart/all.hpp"
#include "fuzz/document_checks.hpp"
#include "fuzz/fuzz_input.hpp"

namespace chart::fuzz {

// Image sides stay small (a large image costs seconds under the sanitizers); a few are out of
// range, to reach the size errors. 0 would mean the default size, which is large.
inline std::int64_t Side(FuzzInput& in) {
  std::int64_t side = in.Int(-2, 512);
  return side == 0 ? 1 : side;
}

inline Color Colour(FuzzInput& in) { return Color{in.Byte(), in.Byte(), in.Byte(), in.Byte()}; }

// One byte in sixteen gives any 64-bit value and one a wide range; the other fourteen stay between
// -20 and 80. Most layouts are thus plausible, while the extremes that could overflow layout
// arithmetic still turn up.
inline std::int64_t Pixels(FuzzInput& in) {
  switch (in.Byte() % 16) {
    case 0:
      // The minimum is written as a subtraction because 9223372036854775808 does not fit a signed
      // 64-bit literal.
      return in.Int(-9223372036854775807LL - 1, 9223372036854775807LL);
    case 1:
      return in.Int(-100000, 100000);
    default:
      return in.Int(-20, 80);
  }
}

inline Box DecodeBox(FuzzInput& in) {
  // Designated initialisers are evaluated in the order written, so Top takes the first bytes and
  // Bottom the last. Reordering them would change how saved inputs decode.
  return Box{.Top = Pixels(in), .Left = Pixels(in), .Right = Pixels(in), .Bottom = Pixels(in)};
}

inline std::string DecodeText(FuzzInput& in) { return in.Text(40); }

// Null is an ordinary result, both by choice of the input and when the default font cannot be
// loaded.
inline FontPtr DecodeFont(FuzzInput& in) {
  if (!in.Bool()) return nullptr;
  auto font = GetDefaultFont();
  return font ? *font : nullptr;
}

// Each flag bit of the first byte sets a group of fields.
inline Style DecodeStyle(FuzzInput& in) {
  Style s;
  // A byte of 5 (1 + 4), for example, turns Show on and reads a stroke width and colour. The
  // groups whose bits are clear keep their defaults and take no bytes from the input.
  const std::uint8_t set = in.Byte();
  s.Show = (set & 1) != 0;
  if (set & 2) s.Padding = DecodeBox(in);
  if (set & 4) {
    s.StrokeWidth = in.Size(0, 12);
    s.StrokeColor = Colour(in);
  }
  if (set & 8) s.StrokeDashArray = in.Doubles(5);
  if (set & 16) s.FillColor = Colour(in);
  if (set & 32) {
    s.FontSize = in.Size(0, 40);
    s.FontColor = Colour(in);
    s.Font = DecodeFont(in);
  }
  if (set & 64) {
    // The casts check nothing, so a number needs no matching enumerator to reach the renderer.
    s.TextHorizontalAlign = static_cast<TextHorizontalAlign>(in.Int(-1, 4));
    s.TextVerticalAlign = static_cast<TextVerticalAlign>(in.Int(-1, 7));
    s.TextWrap = static_cast<TextWrap>(in.Int(-1, 4));
    s.TextLineSpacing = in.Int(-10, 40);
  }
  if (set & 128) s.TextRotationDegrees = in.Size(-720, 720);
  return s;
}

// A caller's float format: mostly near-valid ones, so that the formatting itself runs.
inline std::string DecodeFloatFormat(FuzzInput& in) {
  // By printf rules "%+08.1f%%" turns 3.14159 into "+00003.1%", and "%.100f" writes a hundred
  // decimals, which tests the room for the result.
  static constexpr std::string_view kFormats[] = {"%.2f", "%v",        "%e",    "%10.3g", "%lf",
                                                  "%a",   "%+08.1f%%", "$%.0f", "%-6v|",  "%.100f"};
  if (in.Bool()) return std::string(kFormats[in.Byte() % std::size(kFormats)]);
  return in.Text(16);
}

inline ValueFormatter DecodeFormatter(FuzzInput& in) {
  switch (in.Byte() % 6) {
    case 0:
      // An unset formatter; the "vf is nil" message that IsDefinedLogicError accepts belongs to
      // this case.
      return {};
    case 1:
      return FloatValueFormatter;
    case 2:
      return TimeValueFormatter;
    case 3:
      // The format is read once, here, and owned by the lambda. Later calls therefore take nothing
      // from the input, and the PNG and SVG renders format alike.
      return [format = DecodeFloatFormat(in)](const std::any& v) {
        return FloatValueFormatterWithFormat(v, format);
      };
    case 4:
      return [format = in.Text(16)](const std::any& v) {
        return TimeValueFormatterWithFormat(v, format);
      };
    default:
      return FloatValueFormatter;
  }
}

inline Range DecodeRange(FuzzInput& in) {
  if (!in.Bool()) return {};
  // Nothing orders Min and Max, so reversed and zero-width ranges reach the axis code as well.
  return ContinuousRange{.Min = in.Double(), .Max = in.Double(), .Domain = Pixels(in)};
}

inline std::vector<Tick> DecodeTicks(FuzzInput& in) {
  // The list may be empty, and its values come unsorted and may repeat.
  std::vector<Tick> ticks(static_cast<std::size_t>(in.Int(0, 6)));
  for (Tick& t : ticks) t = Tick{.Value = in.Double(), .Label = DecodeText(in)};
  return ticks;
}

inline std::vector<GridLine> DecodeGridLines(FuzzInput& in) {
  std::vector<GridLine> lines(static_cast<std::size_t>(in.Int(0, 4)));
  for (GridLine& g : lines) g = GridLine{.IsMinor = in.Bool(), .Value = in.Double()};
  return lines;
}

// The order of the statements is the layout of the input: a read added, moved or removed shifts
// the meaning of all the bytes after it. The same holds for the other decoders here.
inline XAxis DecodeXAxis(FuzzInput& in) {
  XAxis a;
  a.Name = DecodeText(in);
  a.NameStyle = DecodeStyle(in);
  a.Style = DecodeStyle(in);
  a.ValueFormatter = DecodeFormatter(in);
  a.Range = DecodeRange(in);
  if (in.Bool()) a.TickStyle = DecodeStyle(in);
  a.Ticks = DecodeTicks(in);
  a.TickPosition = static_cast<TickPosition>(in.Int(0, 2));
  a.GridLines = DecodeGridLines(in);
  if (in.Bool()) a.GridMajorStyle = DecodeStyle(in);
  if (in.Bool()) a.GridMinorStyle = DecodeStyle(in);
  return a;
}

inline YAxis DecodeYAxis(FuzzInput& in) {
  YAxis a;
  a.Name = DecodeText(in);
  a.NameStyle = DecodeStyle(in);
  a.Style = DecodeStyle(in);
  if (in.Bool()) a.Zero = GridLine{.Style = DecodeStyle(in), .Value = in.Double()};
  // Kept to 0 and 1, unlike the alignments in DecodeStyle, which range wider.
  a.AxisType = static_cast<YAxisType>(in.Int(0, 1));
  a.ValueFormatter = DecodeFormatter(in);
  a.Range = DecodeRange(in);
  if (in.Bool()) a.TickStyle = DecodeStyle(in);
  a.Ticks = DecodeTicks(in);
  a.GridLines = DecodeGridLines(in);
  if (in.Bool()) a.GridMajorStyle = DecodeStyle(in);
  if (in.Bool()) a.GridMinorStyle = DecodeStyle(in);
  return a;
}

// x values mostly rising, as data usually are, sometimes anything.
inline std::vector<double> DecodeXValues(FuzzInput& in, std::size_t n) {
  std::vector<double> xs(n);
  const bool ordered = in.Bool();
  double x = in.Double();
  for (double& v : xs) {
    if (ordered) {
      v = x;
      // Steps are never negative but may be 0, so values can repeat: a start of 5 with steps 3, 0
      // and 2 gives 5, 8, 8. The step read after the last value is dropped.
      x += in.Size(0, 10);
    } else {
      v = in.Double();
    }
  }
  return xs;
}

// Kinds 0 to 2 all give a continuous series, the others one kind each. The name, style and axis
// are read before the switch, so every kind starts with the same fields. The indicators share the
// one inner series instead of decoding their own.
inline Series DecodeSeries(FuzzInput& in, const std::shared_ptr<ContinuousSeries>& inner) {
  const std::uint8_t kind = in.Byte() % 10;
  std::string name = DecodeText(in);
  Style style = DecodeStyle(in);
  auto yAxis = static_cast<YAxisType>(in.Int(0, 1));
  switch (kind) {
    case 0:
    case 1:
    case 2: {
      const auto n = static_cast<std::size_t>(in.Int(0, 64));
      std::vector<double> xs = DecodeXValues(in, n);
      // The first branch takes its own number of y values, to reach series whose lengths differ.
      // With n = 5 and 3 values read, the raw values and the mismatch stay; when the lengths
      // agree, as they do on the second branch, the values are replaced by ones between -100 and
      // 100.
      std::vector<double> ys = in.Bool() ? in.Doubles(64) : std::vector<double>(n);
      if (ys.size() == n) {
        for (double& y : ys) y = in.Size(-100, 100);
      }
      return ContinuousSeries{.Name = name,
                              .Style = style,
                              .YAxis = yAxis,
                              .XValues = std::move(xs),
                              .YValues = std::move(ys)};
    }
    case 3: {
      std::vector<Time> xs(static_cast<std::size_t>(in.Int(0, 24)));
      // The start leaves room for the steps: 24 of at most 40 days add about 8.3e16 ns, so the
      // time stays below 4.1e18, well inside 64 bits.
      std::int64_t at = in.Int(-4000000000000000000LL, 4000000000000000000LL);
      for (Time& t : xs) {
        t = Time::FromUnixNanos(at);
        at += in.Int(0, 86400000000000LL * 40);
      }
      std::vector<double> ys(xs.size());
      for (double& y : ys) y = in.Size(-100, 100);
      return TimeSeries{.Name = name,
                        .Style = style,
                        .YAxis = yAxis,
                        .XValues = std::move(xs),
                        .YValues = std::move(ys)};
    }
    case 4: {
      std::vector<Value2> notes(static_cast<std::size_t>(in.Int(0, 4)));
      for (Value2& v : notes) {
        v = Value2{.Style = DecodeStyle(in),
                   .Label = DecodeText(in),
                   .XValue = in.Double(),
                   .YValue = in.Double()};
      }
      return AnnotationSeries{
          .Name = name, .Style = style, .YAxis = yAxis, .Annotations = std::move(notes)};
    }
    case 5:
      return SMASeries{.Name = name,
                       .Style = style,
                       .YAxis = yAxis,
                       .Period = in.Int(-2, 40),
                       .InnerSeries = inner};
    case 6:
      return EMASeries{.Name = name,
                       .Style = style,
                       .YAxis = yAxis,
                       .Period = in.Int(-2, 40),
                       .InnerSeries = inner};
    case 7:
      return BollingerBandsSeries{.Name = name,
                                  .Style = style,
                                  .YAxis = yAxis,
                                  .Period = in.Int(-2, 40),
                                  .K = in.Double(),
                                  .InnerSeries = inner};
    case 8:
      return LinearRegressionSeries{.Name = name,
                                    .Style = style,
                                    .YAxis = yAxis,
                                    .Window = in.Int(-2, 80),
                                    .Offset = in.Int(-2, 80),
                                    .InnerSeries = inner};
    default:
      return HistogramSeries{.Name = name, .Style = style, .YAxis = yAxis, .InnerSeries = inner};
  }
}

// A bar or a slice.
inline Value DecodeValue(FuzzInput& in) {
  return Value{.Style = DecodeStyle(in), .Label = DecodeText(in), .Value = in.Double()};
}

// The fields the three chart kinds share: size, resolution, title, background, canvas, font.
template <class Record>
void DecodeChartFrame(FuzzInput& in, Record& c) {
  c.Width = Side(in);
  c.Height = Side(in);
  c.DPI = in.Size(0, 200);
  c.Title = DecodeText(in);
  c.TitleStyle = DecodeStyle(in);
  c.Background = DecodeStyle(in);
  c.Canvas = DecodeStyle(in);
  c.Font = DecodeFont(in);
}

// The whole message must match. Standard errors such as std::out_of_range also derive from
// std::logic_error, so the type alone would hide real faults; a reworded library message must be
// changed here too.
inline bool IsDefinedLogicError(const std::logic_error& e) {
  const std::string_view what = e.what();
  return what == "vf is nil; did you remember to set a default value formatter?" ||
         what == "Have exhausted day window looking for next market open." ||
         what == "Have exhausted day window looking for next market close.";
}

// Renders the record to PNG and to SVG and checks what each wrote: a decodable image of the
// record's size, a well-formed document. A failed render must write nothing. Exceptions other
// than the library's defined logic errors pass on, and the fuzzer reports them.
template <class Record>
void RenderAndCheck(const Record& record) {
  for (bool png : {true, false}) {
    std::ostringstream out;
    // Starts out as success, but is not read after a caught error, since the handler moves on to
    // the next output.
    std::expected<void, Error> done;
    try {
      // The explicit conversions give both arms of the conditional the same type.
      done = record.Render(png ? RendererProvider(PNG) : RendererProvider(SVG), out);
    } catch (const std::logic_error& e) {
      if (!IsDefinedLogicError(e)) throw;
      continue;
    }
    const std::string bytes = out.str();
    if (!done) {
      // Output must come all at once after success: even a partial header before an error fails
      // here.
      if (!bytes.empty()) Fail("a failed render wrote to the stream: " + done.error().message());
      continue;
    }
    if (png) {
      CheckPng(bytes, static_cast<long>(record.GetWidth()), static_cast<long>(record.GetHeight()));
    } else {
      CheckSvg(bytes);
    }
  }
}

}  // namespace chart::fuzz
