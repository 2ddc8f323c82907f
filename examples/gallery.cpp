// The example gallery: a list of named drawings and a list of named charts, each rendered through
// every output provider into one file per item and output. Usage: gallery OUTPUT_DIRECTORY
//
// A drawing is a function that draws on any chart::Renderer; a chart is a function that renders
// a chart record (Chart, BarChart, PieChart) through a provider into a stream; an output is a
// file extension and a chart::RendererProvider. Adding an output, a drawing or a chart is one
// line in the lists at the end.
#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/all.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"

namespace {

using chart::Renderer;
constexpr double kPi = std::numbers::pi;

// The font is looked up on the first call and kept for the whole run. A failed lookup is kept too,
// as null, and is not tried again.
chart::FontPtr Font() {
  static chart::FontPtr font = [] {
    auto f = chart::GetDefaultFont();
    return f ? *f : nullptr;
  }();
  return font;
}

// Fills and outlines the whole canvas, so it has to come before the other shapes or it would cover
// them. It leaves its own stroke and fill in the renderer, so a drawing writes a style of its own
// next.
void Background(Renderer& r, std::int64_t width, std::int64_t height) {
  chart::Style{.StrokeWidth = 1,
               .StrokeColor = chart::ColorLightGray,
               .FillColor = chart::DefaultBackgroundColor}
      .WriteToRenderer(r);
  r.MoveTo(0, 0);
  r.LineTo(width, 0);
  r.LineTo(width, height);
  r.LineTo(0, height);
  r.Close();
  r.FillStroke();
}

// Replaces the renderer's current style with a text style. A caller that goes on drawing shapes or
// its own text afterwards must write its style again.
void Label(Renderer& r, const std::string& text, std::int64_t x, std::int64_t y, double size = 10) {
  chart::Style{.FontSize = size, .FontColor = chart::DefaultTextColor, .Font = Font()}
      .WriteToRenderer(r);
  r.Text(text, x, y);
}

void Shapes(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  // A filled and stroked triangle.
  chart::Style{.StrokeWidth = 3,
               .StrokeColor = chart::GetDefaultColor(0),
               .FillColor = chart::GetDefaultColor(0).WithAlpha(64)}
      .WriteToRenderer(r);
  r.MoveTo(30, 250);
  r.LineTo(110, 60);
  r.LineTo(190, 250);
  r.Close();
  r.FillStroke();
  // A filled square and a stroked quadratic curve.
  chart::Style{.FillColor = chart::GetDefaultColor(1)}.WriteToRenderer(r);
  r.MoveTo(220, 60);
  r.LineTo(300, 60);
  r.LineTo(300, 140);
  r.LineTo(220, 140);
  r.Close();
  r.Fill();
  chart::Style{.StrokeWidth = 2, .StrokeColor = chart::GetDefaultColor(2)}.WriteToRenderer(r);
  r.MoveTo(220, 250);
  // The first point is the control point, which the curve is pulled towards but does not reach:
  // between ends at y 250 and a control at y 130, the top of the curve is at y 190.
  r.QuadCurveTo(300, 130, 380, 250);
  r.Stroke();
  // Circles of growing radius.
  for (int i = 0; i < 4; ++i) {
    // Colours 0 to 2 are taken by the shapes above, so the circles go on from 3.
    chart::Style{.StrokeWidth = 1,
                 .StrokeColor = chart::ColorBlack,
                 .FillColor = chart::GetDefaultColor(i + 3).WithAlpha(160)}
        .WriteToRenderer(r);
    // The radii are 5, 8, 11 and 14 while the centres move right and down; the last circle,
    // centred on x 379, reaches x 393 and still fits the 400 pixel canvas.
    r.Circle(5.0 + 3 * i, 325 + 18 * i, 30 + 28 * i);
  }
  Label(r, "shapes", 10, 20, 12);
}

void Dashes(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  // Lengths alternate between dash and gap, so {12, 3, 3, 3} is a long dash, a gap, a short dash
  // and a gap. The empty list stands for a solid line.
  const std::vector<std::vector<double>> patterns{{},     {5, 5},        {10, 4},
                                                  {2, 6}, {12, 3, 3, 3}, {20, 10, 1, 10}};
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    // Row i has its own height, width, colour and pattern: row 4 lies at y 210 and is 5 wide. The
    // last of the six rows is at y 250, inside the 300 pixel canvas.
    auto y = static_cast<std::int64_t>(50 + 40 * i);
    chart::Style{.StrokeWidth = 1.0 + static_cast<double>(i),
                 .StrokeColor = chart::GetDefaultColor(static_cast<std::int64_t>(i)),
                 .StrokeDashArray = patterns[i]}
        .WriteToRenderer(r);
    r.MoveTo(120, y);
    r.LineTo(380, y);
    r.Stroke();
    std::string name = "solid";
    if (!patterns[i].empty()) {
      name.clear();
      // Joins the lengths with single spaces, so {10, 4} becomes "10 4". The cast to int drops the
      // decimals that std::to_string would print for a double.
      for (double d : patterns[i])
        name += (name.empty() ? "" : " ") + std::to_string(static_cast<int>(d));
    }
    // Four pixels below the line's own y, which brings the small text roughly level with the line.
    // Label changes the style, so the loop writes the stroke anew for each row.
    Label(r, name, 20, y + 4);
  }
  Label(r, "dashes", 10, 20, 12);
}

void Arcs(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  // A pie of four slices: each a move to the centre, an arc and a close.
  const std::vector<double> shares{0.4, 0.25, 0.2, 0.15};
  // Running start angle in radians. Each slice begins where the one before it ended, and as the
  // shares add up to 1 the four slices close the circle.
  double start = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    double delta = chart::Math::PercentToRadians(shares[i]);
    chart::Style{.StrokeWidth = 2,
                 .StrokeColor = chart::ColorWhite,
                 .FillColor = chart::GetAlternateColor(static_cast<std::int64_t>(i))}
        .WriteToRenderer(r);
    r.MoveTo(110, 160);
    r.ArcTo(110, 160, 90, 90, start, delta);
    r.Close();
    r.FillStroke();
    start += delta;
  }
  // A whole turn, an ellipse and an arc drawn counter-clockwise.
  chart::Style{.StrokeWidth = 3, .StrokeColor = chart::ColorBlue}.WriteToRenderer(r);
  r.ArcTo(300, 90, 50, 50, 0, 2 * kPi);
  r.Stroke();
  chart::Style{.StrokeWidth = 2, .StrokeColor = chart::ColorRed, .FillColor = chart::ColorLightGray}
      .WriteToRenderer(r);
  r.ArcTo(300, 220, 80, 40, 0, 2 * kPi);
  r.FillStroke();
  chart::Style{.StrokeWidth = 4, .StrokeColor = chart::GetDefaultColor(1)}.WriteToRenderer(r);
  // The last two arguments are the start angle and a signed sweep. A sweep of -1.5 pi covers 270
  // degrees and leaves a quarter of the circle open.
  r.ArcTo(300, 220, 30, 30, 0, -1.5 * kPi);
  r.Stroke();
  Label(r, "arcs", 10, 20, 12);
}

void RotatedText(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  chart::Style{.FontSize = 12, .FontColor = chart::DefaultTextColor, .Font = Font()}
      .WriteToRenderer(r);
  // Each label starts 25 pixels out from the centre and turns about its own start.
  for (int degrees = 0; degrees < 360; degrees += 45) {
    double theta = chart::Math::DegreesToRadians(degrees);
    // Offsets are rounded to whole pixels: at 45 degrees 25 * cos is 17.68, so the label starts at
    // (218, 168). As y grows downwards, 90 degrees lies below the centre, at (200, 175).
    std::int64_t x = 200 + chart::platform::RoundToPixel(25 * std::cos(theta));
    std::int64_t y = 150 + chart::platform::RoundToPixel(25 * std::sin(theta));
    // The rotation stays in the renderer until it is replaced or cleared, while the text style
    // written before the loop serves all eight labels.
    r.SetTextRotation(theta);
    r.Text("turned " + std::to_string(degrees), x, y);
  }
  // Must come before the measuring below; otherwise the last rotation, 315 degrees, would still
  // apply to the box and to the labels that follow.
  r.ClearTextRotation();
  // The measured box of a label, outlined under it.
  const std::string label = "Ljp measured: <&> \"quoted\"";
  // Measured while the size 12 text style from above is still current. The label is drawn later at
  // size 12 as well; if one size changes, the other must follow or the outline no longer fits.
  chart::Box box = r.MeasureText(label);
  chart::Style{.StrokeWidth = 1, .StrokeColor = chart::ColorRed}.WriteToRenderer(r);
  r.MoveTo(10, 280 - box.Height());
  r.LineTo(10 + box.Width(), 280 - box.Height());
  r.LineTo(10 + box.Width(), 280);
  r.LineTo(10, 280);
  r.Close();
  r.Stroke();
  Label(r, label, 10, 280, 12);
  Label(r, "rotated text", 10, 20, 12);
}

// Breaks one text in two ways, side by side. For each column it wraps the text, measures the
// resulting block, outlines it, and then draws the lines one below the other inside the outline.
void WrappedText(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  const std::string text =
      "Titles and labels that must fit a width are broken into lines, by words or by characters.";
  // One wrapping mode with the left edge and the caption of its column.
  struct Column {
    chart::TextWrap wrap;
    std::int64_t left;
    const char* name;
  };
  for (const Column& column : {Column{chart::TextWrapWord, 10, "by words"},
                               Column{chart::TextWrapRune, 210, "by characters"}}) {
    // With left edges at 10 and 210 the columns span 10 to 190 and 210 to 390, so they do not
    // overlap and stay within the 400 pixel canvas.
    const std::int64_t width = 180;
    chart::Style style{.FontSize = 11,
                       .FontColor = chart::DefaultTextColor,
                       .Font = Font(),
                       .TextWrap = column.wrap};
    // The renderer is passed in because fitting depends on measured text; the same style goes to
    // the wrapping, the measuring and the drawing, so that the three agree.
    std::vector<std::string> lines = chart::Text::WrapFit(r, text, width, style);
    chart::Box block = chart::Text::MeasureLines(r, lines, style);
    // The column's width and the block's measured size.
    chart::Style{.StrokeWidth = 1, .StrokeColor = chart::ColorLightGray}.WriteToRenderer(r);
    // The outline is as wide as the permitted width, not as the longest line, but as high as the
    // measured block.
    r.MoveTo(column.left, 50);
    r.LineTo(column.left + width, 50);
    r.LineTo(column.left + width, 50 + block.Height());
    r.LineTo(column.left, 50 + block.Height());
    r.Close();
    r.Stroke();
    // The outline replaced the renderer's style, so the text style has to be back before the lines
    // are measured and drawn.
    style.WriteToRenderer(r);
    std::int64_t y = 50;
    for (const std::string& line : lines) {
      // The y given to Text is the lower end of the line, so the height is added before drawing
      // and the spacing after it. With a height of 11 and a spacing of 5, the first two lines go
      // to y 61 and 77.
      y += r.MeasureText(line).Height();
      r.Text(line, column.left, y);
      y += style.GetTextLineSpacing();
    }
    Label(r, column.name, column.left, 40);
  }
  Label(r, "wrapped text", 10, 20, 12);
}

// A year of daily values: a deterministic random walk and its 30-day mean.
struct Year {
  // The three lists run in parallel: entry i of each belongs to the same day, so they must keep
  // equal lengths.
  std::vector<chart::Time> days;
  std::vector<double> values;
  std::vector<double> mean;
};

// Builds the data on the first call and returns the same object from then on, so all outputs draw
// identical values. The reference stays valid until the program ends.
const Year& DailyValues() {
  static const Year year = [] {
    Year y;
    std::uint32_t seed = 20240101;
    double value = 100;
    for (int day = 0; day < 365; ++day) {
      // The day argument runs past 31, up to 365, and FromCivil is relied on to carry it into
      // later months. As 2024 is a leap year, the last entry is 30 December.
      y.days.push_back(chart::Time::FromCivil(2024, 1, 1 + day, 12, 0, 0, 0, chart::Zone::UTC()));
      // A linear congruential generator. The unsigned arithmetic wraps at 32 bits, which is well
      // defined and is the generator's modulus, so the sequence is the same on every platform.
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits divided by 2^24 give a fraction from 0 up to but not including 1. A step
      // therefore lies between -1.95 and just under 2.05, and the 0.05 makes the walk drift
      // upwards.
      value += (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 4 + 0.05;
      y.values.push_back(value);
      double sum = 0;
      int n = 0;
      // The window reaches back over at most 30 values, this day included, and is shorter at the
      // start of the year: day 2 averages three values. Day 0 still counts itself, so n is at
      // least 1 in the division.
      for (int back = 0; back < 30 && back <= day; ++back, ++n) {
        sum += y.values[static_cast<std::size_t>(day - back)];
      }
      y.mean.push_back(sum / n);
    }
    return y;
  }();
  return year;
}

// Takes a std::any because that is what an axis hands its formatter; here the values are times,
// printed like "Jan 05".
std::string MonthDay(const std::any& v) { return chart::TimeValueFormatterWithFormat(v, "%b %d"); }

// Two time series over the same days. The daily values leave their look to the chart, while the
// mean is given a thicker red line to stand out from them.
void TimeSeriesChart(chart::Chart& c) {
  const Year& year = DailyValues();
  c.Title = "A year of daily values";
  c.TitleStyle = {.Show = true};
  // Leaves a strip at the top for the title.
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.XAxis.ValueFormatter = MonthDay;
  c.YAxis.Style = {.Show = true};
  c.YAxis.GridMajorStyle = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  c.YAxis.GridMinorStyle = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  c.Series = {
      chart::TimeSeries{.Name = "daily value", .XValues = year.days, .YValues = year.values},
      chart::TimeSeries{.Name = "30-day mean",
                        .Style = {.Show = true, .StrokeWidth = 2, .StrokeColor = chart::ColorRed},
                        .XValues = year.days,
                        .YValues = year.mean},
  };
  // The legend refers to c by address, so c must not be moved or destroyed before it has been
  // rendered.
  c.Elements = {chart::Legend(c)};
}

// Two quantities of different scale in one chart. Both series share the x values 1 to 12, and each
// is measured against its own y axis.
void TwoAxesChart(chart::Chart& c) {
  std::vector<double> xs, temperature, rain;
  for (int month = 1; month <= 12; ++month) {
    xs.push_back(month);
    // A sine wave around 9 that is lowest in month 1, at 1, and highest in month 7, at 17. The
    // rain is a cosine around 60, from 25 in month 6 to 95 in month 12.
    temperature.push_back(9 + 8 * std::sin((month - 4) * kPi / 6));
    rain.push_back(60 + 35 * std::cos(month * kPi / 6));
  }
  c.Title = "Temperature and rain";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.XAxis.Name = "month";
  c.XAxis.NameStyle = {.Show = true};
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The tick values are the same 1 to 12 as in xs, so a name sits exactly under its point; the
  // array counts from 0, hence month - 1.
  for (int month = 1; month <= 12; ++month)
    c.XAxis.Ticks.push_back({double(month), months[month - 1]});
  c.YAxis.Style = {.Show = true};
  c.YAxis.Name = "degrees";
  c.YAxis.NameStyle = {.Show = true};
  c.YAxisSecondary.Style = {.Show = true};
  c.YAxisSecondary.Name = "millimetres";
  c.YAxisSecondary.NameStyle = {.Show = true};
  // The rain is tied to the secondary axis. On one common scale its 25 to 95 would press the
  // temperature's 1 to 17 into a narrow band.
  c.Series = {
      chart::ContinuousSeries{
          .Name = "temperature",
          .Style = {.Show = true, .StrokeWidth = 3, .StrokeColor = chart::ColorRed},
          .XValues = xs,
          .YValues = temperature},
      chart::ContinuousSeries{
          .Name = "rain",
          .Style = {.Show = true, .StrokeWidth = 2, .StrokeColor = chart::ColorBlue},
          .YAxis = chart::YAxisTypeSecondary,
          .XValues = xs,
          .YValues = rain},
  };
  c.Elements = {chart::Legend(c)};
}

// Draws a rising wave and attaches notes to three of its points.
void AnnotationsChart(chart::Chart& c) {
  std::vector<double> xs, ys;
  for (int i = 0; i <= 40; ++i) {
    xs.push_back(i);
    ys.push_back(50 + 30 * std::sin(i / 6.0) + i);
  }
  c.Title = "Annotated peaks";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.YAxis.Style = {.Show = true};
  // As xs[i] equals i, ys[9] is the curve's height at x 9, about 88.9, and the note's point lies
  // on the curve. If the spacing of xs changes, index and XValue no longer match.
  c.Series = {
      chart::ContinuousSeries{.Name = "signal", .XValues = xs, .YValues = ys},
      chart::AnnotationSeries{.Name = "notes",
                              .Annotations = {{.Label = "first peak", .XValue = 9, .YValue = ys[9]},
                                              {.Label = "trough", .XValue = 28, .YValue = ys[28]},
                                              {.Style = {.FillColor = chart::ColorLightGray},
                                               .Label = "climbing",
                                               .XValue = 34,
                                               .YValue = ys[34]}}},
  };
}

void DashedFillChart(chart::Chart& c) {
  std::vector<double> xs, ys, limit;
  for (int i = 0; i <= 60; ++i) {
    xs.push_back(i);
    // The two waves add up to at most 20 either way, so values stay within 0 to 40. Some pass the
    // limit of 35: at x 14 the load is about 38.
    ys.push_back(20 + 15 * std::sin(i / 8.0) + 5 * std::sin(i / 2.0));
    limit.push_back(35);
  }
  c.Title = "A filled series under a dashed limit";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.YAxis.Style = {.Show = true};
  // The fixed range starts at 0 and leaves space above the highest possible value, 40. Without it
  // the chart would make a range of its own.
  c.YAxis.Range = chart::ContinuousRange{.Min = 0, .Max = 45};
  c.Series = {
      chart::ContinuousSeries{.Name = "load",
                              .Style = {.Show = true,
                                        .StrokeWidth = 2,
                                        .StrokeColor = chart::GetDefaultColor(0),
                                        .FillColor = chart::GetDefaultColor(0).WithAlpha(64)},
                              .XValues = xs,
                              .YValues = ys},
      chart::ContinuousSeries{.Name = "limit",
                              .Style = {.Show = true,
                                        .StrokeWidth = 2,
                                        .StrokeColor = chart::ColorRed,
                                        .StrokeDashArray = {8, 4}},
                              .XValues = xs,
                              .YValues = limit},
  };
  c.Elements = {chart::Legend(c)};
}

void CustomTicksChart(chart::Chart& c) {
  std::vector<double> xs, ys;
  for (int i = 0; i <= 100; ++i) {
    xs.push_back(i / 10.0);
    // A cosine whose size shrinks from 0.9 at the start to about 0.07 at x 10, which keeps the
    // curve inside the y ticks from -1 to 1.
    ys.push_back(std::exp(-i / 40.0) * std::cos(i / 5.0) * 0.9);
  }
  const chart::Style major{.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorBlack};
  const chart::Style minor{.Show = true,
                           .StrokeWidth = 1,
                           .StrokeColor = chart::Color{170, 170, 170, 255},
                           .StrokeDashArray = {4, 4}};
  c.Title = "Custom ticks and grid lines";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  // Each tick pairs a position with free text, so a label need not be a number. The positions
  // cover the data's whole x range, 0 to 10.
  c.XAxis.Ticks = {
      {0, "start"}, {2.5, "quarter"}, {5, "half"}, {7.5, "three quarters"}, {10, "end"}};
  c.XAxis.GridMajorStyle = major;
  c.XAxis.GridMinorStyle = minor;
  c.YAxis.Style = {.Show = true};
  c.YAxis.Ticks = {{-1, "-1"}, {-0.5, "-\u00bd"}, {0, "0"}, {0.5, "\u00bd"}, {1, "1"}};
  // These lines replace the ones that would come from the five y ticks: major lines at -0.5 and
  // 0.5, and a minor, dashed one at 0.25 where there is no tick.
  c.YAxis.GridLines = {{.Value = -0.5}, {.IsMinor = true, .Value = 0.25}, {.Value = 0.5}};
  c.YAxis.GridMajorStyle = major;
  c.YAxis.GridMinorStyle = minor;
  // The zero line belongs to the axis and has a style of its own, so it is drawn whatever the grid
  // lines are.
  c.YAxis.Zero = {.Style = {.Show = true, .StrokeWidth = 2, .StrokeColor = chart::ColorBlue},
                  .Value = 0};
  c.Series = {chart::ContinuousSeries{.Name = "damped", .XValues = xs, .YValues = ys}};
}

// A week of 5-minute prices, Friday 1 to Friday 8 July 2016, on a market-hours x axis: the
// nights, the weekend and Independence Day (Monday 4 July) take no room.
std::expected<void, chart::Error> MarketHours(const chart::RendererProvider& rp, std::ostream& w) {
  // If the eastern zone cannot be had, the same clock times are taken in UTC, so the chart is
  // still made.
  chart::Zone eastern = chart::Date::Eastern().value_or(chart::Zone::UTC());
  chart::Time first = chart::Time::FromCivil(2016, 7, 1, 9, 30, 0, 0, eastern);
  chart::Time last = chart::Time::FromCivil(2016, 7, 8, 16, 0, 0, 0, eastern);
  // A reproducible random walk: the generator's raw output is the same everywhere.
  std::mt19937 generator(20160701);
  std::vector<chart::Time> times;
  std::vector<double> prices;
  double price = 210;
  // The loop relies on NextDay keeping the 9:30 time of day. The pass for 8 July at 9:30 is not
  // after last, 16:00 that day, and is included; the next one ends the loop.
  for (chart::Time day = first; !day.After(last); day = chart::Date::NextDay(day)) {
    // Drops 2, 3 and 4 July, which leaves five trading days.
    if (chart::Date::IsWeekendDay(day.ToCivil().Weekday) || chart::Date::IsNYSEHoliday(day)) {
      continue;
    }
    // 390 minutes lead from 9:30 to 16:00. Both ends are included, so a day has 79 points and the
    // week 395.
    for (int minutes = 0; minutes <= 390; minutes += 5) {
      times.push_back(day.Add(std::chrono::minutes(minutes)));
      // Dividing by the generator's largest output gives 0 to 1, so a step is at most 0.3 either
      // way. The scaling is done by hand because the results of the standard distributions may
      // differ between library implementations.
      price += (static_cast<double>(generator()) / 4294967295.0 - 0.5) * 0.6;
      prices.push_back(price);
    }
  }
  // The x axis range gets the same first and last as the data, plus the trading hours and the
  // holiday test that the loop above also uses. If these drift apart, points could fall into hours
  // that the axis leaves out.
  chart::Chart chart{
      .Title = "A week of 5-minute prices, market hours only",
      .TitleStyle = {.Show = true},
      .Width = 1024,
      .Height = 400,
      .Background = {.Padding = {.Top = 50}},  // room for the title above the plot
      .XAxis = {.Style = {.Show = true},
                .ValueFormatter =
                    [](const std::any& v) {
                      // Prints weekday and date, such as "Fri Jul 01".
                      return chart::TimeValueFormatterWithFormat(v, "%a %b %d");
                    },
                .Range = chart::MarketHoursRange{.Min = first,
                                                 .Max = last,
                                                 .MarketOpen = chart::NYSEOpen(),
                                                 .MarketClose = chart::NYSEClose(),
                                                 .HolidayProvider = chart::Date::IsNYSEHoliday},
                .GridMajorStyle = {.Show = true,
                                   .StrokeWidth = 1,
                                   .StrokeColor = chart::ColorLightGray}},
      .YAxis = {.Style = {.Show = true}},
      .Series = {chart::TimeSeries{
          .Name = "price",
          .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(0)},
          .XValues = times,
          .YValues = prices}},
  };
  return chart.Render(rp, w);
}

// Quarterly sales as bars: both axes, a title, labels that wrap under their bars.
std::expected<void, chart::Error> SalesBars(const chart::RendererProvider& rp, std::ostream& w) {
  // Bar width and spacing are not given here, in contrast to StyledBars, which sets both.
  chart::BarChart c{
      .Title = "Quarterly sales",
      .TitleStyle = chart::StyleShow(),
      .Width = 800,
      .Height = 400,
      .XAxis = chart::StyleShow(),
      .YAxis = chart::YAxis{.Style = chart::StyleShow()},
      .Bars =
          {
              {.Label = "First quarter", .Value = 4.2},
              {.Label = "Second quarter", .Value = 5.8},
              {.Label = "Third quarter", .Value = 3.1},
              {.Label = "Fourth quarter", .Value = 7.4},
          },
  };
  return c.Render(rp, w);
}

// Many narrow bars squeezed into the canvas, own styles, a fixed range and explicit ticks.
std::expected<void, chart::Error> StyledBars(const chart::RendererProvider& rp, std::ostream& w) {
  // Twelve bars of 40 with a spacing of 20 ask for 12 * 60 = 720 pixels, more than the image's
  // 640, so the requested sizes cannot be kept.
  chart::BarChart c{
      .Width = 640,
      .Height = 360,
      .BarWidth = 40,
      .XAxis = chart::StyleShow(),
      .YAxis = chart::YAxis{.Style = chart::StyleShow()},
      .BarSpacing = 20,
  };
  // Set one by one: g++ 12 warns falsely (maybe-uninitialized) about a YAxis initialiser that
  // names its Style together with a later field.
  c.YAxis.Range = chart::ContinuousRange{.Min = 0, .Max = 100};
  // Explicit ticks also fix the range's bounds, so the first and last, 0 and 100, agree with the
  // range set above.
  c.YAxis.Ticks = {{0, "0%"}, {25, "25%"}, {50, "50%"}, {75, "75%"}, {100, "100%"}};
  for (int i = 0; i < 12; ++i) {
    // Stays between 5 and 95, inside the axis's 0 to 100.
    double v = 50 + 45 * std::sin(i * 0.6);
    c.Bars.push_back({.Label = std::to_string(i + 1), .Value = v});
  }
  // One bar of its own colour.
  c.Bars[5].Style = {.StrokeColor = chart::ColorRed, .FillColor = chart::ColorRed.WithAlpha(128)};
  return c.Render(rp, w);
}

// Seven labelled slices on a light grey canvas.
std::expected<void, chart::Error> ColourPie(const chart::RendererProvider& rp, std::ostream& w) {
  // The values are amounts rather than percentages: they add up to 47, so Blue with 10 takes about
  // 21 percent of the circle, or 77 degrees.
  chart::PieChart c{
      .Width = 512,
      .Height = 512,
      .Canvas = {.FillColor = chart::ColorLightGray},
      .Values =
          {
              {.Label = "Blue", .Value = 10},
              {.Label = "Green", .Value = 9},
              {.Label = "Gray", .Value = 8},
              {.Label = "Orange", .Value = 7},
              {.Label = "HEANG", .Value = 6},
              {.Label = "??", .Value = 5},
              {.Label = "!!", .Value = 2},
          },
  };
  return c.Render(rp, w);
}

// A pie in a wide image, a dark title across it, one slice styled on its own.
std::expected<void, chart::Error> WidePie(const chart::RendererProvider& rp, std::ostream& w) {
  // The values add up to 24, so Sleep with 8 fills a third of the circle. One slice has an empty
  // label, and Travel's own fill applies to that slice alone.
  chart::PieChart c{
      .Title = "Where the time goes",
      .TitleStyle = {.Show = true, .FontColor = chart::ColorBlack},
      .Width = 800,
      .Height = 400,
      .SliceStyle = {.StrokeWidth = 2},
      .Values =
          {
              {.Label = "Sleep", .Value = 8},
              {.Label = "Work", .Value = 8},
              {.Style = {.FillColor = chart::ColorRed}, .Label = "Travel", .Value = 1.5},
              {.Label = "Meals", .Value = 2},
              {.Label = "", .Value = 0.5},
              {.Label = "Other", .Value = 4},
          },
  };
  return c.Render(rp, w);
}

// A price chart with its indicators: Bollinger bands, simple and exponential moving averages and
// a regression line over the price, and below it a MACD panel (the MACD as a histogram with the
// MACD and signal lines) on the secondary axis. The two panels share one canvas: each axis's
// range leaves room for the other panel, and its ticks label only its own.
void IndicatorsChart(chart::Chart& c) {
  // Number of trading days, and so the length of the price series from which all the indicators
  // are computed.
  constexpr int kDays = 250;
  // Shared, because the indicators below keep this pointer as their inner series instead of a copy
  // of the data. It is filled completely before any of them is asked for a value.
  auto prices = std::make_shared<chart::ContinuousSeries>(chart::ContinuousSeries{
      .Name = "price",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(0)}});
  double price = 100;
  // The noise term runs through -11 to 11, divided by 3: on day 1, 7919 % 23 is 7, which gives (7
  // - 11) / 3 = -1.33. The largest product, 250 * 7919, is far within the range of an int.
  for (int day = 1; day <= kDays; ++day) {
    // A drifting walk with a slow swing and some day-to-day noise, the same on every run.
    price += 0.1 + 1.2 * std::sin(day / 19.0) + ((day * 7919) % 23 - 11) / 3.0;
    prices->XValues.push_back(day);
    prices->YValues.push_back(price);
  }

  // The caching series are held through shared pointers, so their caches are ours.
  auto bands = std::make_shared<chart::BollingerBandsSeries>(
      chart::BollingerBandsSeries{.Name = "bollinger bands (20, 2)",
                                  .Style = {.Show = true,
                                            .StrokeWidth = 1,
                                            .StrokeColor = chart::GetDefaultColor(0).WithAlpha(96),
                                            .FillColor = chart::GetDefaultColor(0).WithAlpha(24)},
                                  .Period = 20,
                                  .InnerSeries = prices});
  // Held by value, unlike the series around it that keep caches.
  chart::SMASeries sma{
      .Name = "sma (20)",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(1)},
      .Period = 20,
      .InnerSeries = prices};
  auto ema = std::make_shared<chart::EMASeries>(chart::EMASeries{
      .Name = "ema (12)",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(2)},
      .Period = 12,
      .InnerSeries = prices});
  auto regression = std::make_shared<chart::LinearRegressionSeries>(
      chart::LinearRegressionSeries{.Name = "regression",
                                    .Style = {.Show = true,
                                              .StrokeWidth = 1.5,
                                              .StrokeColor = chart::GetDefaultColor(3),
                                              .StrokeDashArray = {6, 4}},
                                    .InnerSeries = prices});
  // Used twice: the histogram draws it, and the loop below reads it to find the scale of the lower
  // panel.
  auto macd = std::make_shared<chart::MACDSeries>(chart::MACDSeries{.InnerSeries = prices});
  chart::HistogramSeries histogram{.Name = "macd (26, 12, 9)",
                                   .Style = {.Show = true,
                                             .StrokeWidth = 1,
                                             .StrokeColor = chart::GetDefaultColor(4),
                                             .FillColor = chart::GetDefaultColor(4).WithAlpha(128)},
                                   .YAxis = chart::YAxisTypeSecondary,
                                   .InnerSeries = macd};
  auto macdLine = std::make_shared<chart::MACDLineSeries>(chart::MACDLineSeries{
      .Name = "macd line",
      .Style = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorBlack},
      .YAxis = chart::YAxisTypeSecondary,
      .InnerSeries = prices});
  auto signal = std::make_shared<chart::MACDSignalSeries>(chart::MACDSignalSeries{
      .Name = "signal",
      .Style = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::GetAlternateColor(2)},
      .YAxis = chart::YAxisTypeSecondary,
      .InnerSeries = prices});

  // The price panel takes the top two thirds, the MACD panel the bottom quarter.
  double low = prices->YValues[0], high = low, swing = 0;
  // One pass finds the extent of both panels. The same index is used for the bands, the prices and
  // the two MACD series, which works because all of them derive from the one price series.
  for (std::int64_t i = 0; i < bands->Len(); ++i) {
    auto [x, upper, lower] = bands->GetBoundedValue(i);
    low = std::min({low, lower, prices->YValues[static_cast<std::size_t>(i)]});
    high = std::max({high, upper, prices->YValues[static_cast<std::size_t>(i)]});
    // The largest distance from zero, whatever the sign, so that the lower panel can be
    // symmetrical around zero.
    swing = std::max(
        {swing, std::fabs(macd->GetValue(i).second), std::fabs(macdLine->GetValue(i).second)});
  }
  double span = high - low;
  // The two ticks without text only stretch the range. With low 100 and high 200 it runs from 45
  // to 205, so the lowest price sits 55 / 160, about 34 percent, up the canvas and leaves the
  // space below free.
  chart::Ticks priceTicks{{low - 0.55 * span, ""}, {high + 0.05 * span, ""}};
  // Starts at the first multiple of 20 that is not below low: a low of 93 gives 100. No labels
  // therefore appear in the lower panel's part of the axis.
  for (double v = std::ceil(low / 20) * 20; v <= high; v += 20) {
    priceTicks.push_back({v, chart::platform::FormatFixed(v, 0)});
  }
  // Ten percent of air around the largest swing.
  double reach = 1.1 * swing;
  // The blank end ticks set the range from -reach to 7 * reach. With a swing of 10, reach is 11
  // and the range runs from -11 to 77, so the panel's own 22 units fill the bottom quarter of the
  // 88.
  chart::Ticks macdTicks{{-reach, ""},
                         {-swing, chart::platform::FormatFixed(-swing, 1)},
                         {0, "0"},
                         {swing, chart::platform::FormatFixed(swing, 1)},
                         {-reach + 2 * reach / 0.25, ""}};

  chart::Style grid{.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  c.Title = "Price and indicators";
  c.TitleStyle = {.Show = true};
  c.Height = 500;
  c.Background.Padding = {.Top = 50, .Left = 20};
  c.XAxis.Name = "trading day";
  c.XAxis.NameStyle = {.Show = true};
  c.XAxis.Style = {.Show = true};
  c.XAxis.ValueFormatter = [](const std::any& v) {
    return chart::FloatValueFormatterWithFormat(v, "%.0f");
  };
  c.YAxis.Name = "price";
  c.YAxis.NameStyle = {.Show = true};
  c.YAxis.Style = {.Show = true};
  // These ticks fix the bounds of the price axis, and macdTicks do so for the secondary one. The
  // two lists keep the panels apart, so their proportions must be changed together.
  c.YAxis.Ticks = priceTicks;
  c.YAxis.GridMajorStyle = grid;
  c.YAxisSecondary.Name = "macd";
  c.YAxisSecondary.NameStyle = {.Show = true};
  c.YAxisSecondary.Style = {.Show = true};
  // Zero.Value stays at 0, so the line runs through the middle of the MACD panel, an eighth of the
  // way up the canvas.
  c.YAxisSecondary.Zero.Style = grid;
  c.YAxisSecondary.Ticks = macdTicks;
  // The list mixes shared pointers and plain series. The pointers lead to the same objects that
  // the scaling loop has already read.
  c.Series = {bands, prices, sma, ema, regression, histogram, macdLine, signal};
  c.Elements = {chart::Legend(c)};
}

// A drawing's size is given here, before the renderer exists, while the functions paint a
// background of 400 by 300 themselves; the two must be changed together.
struct Drawing {
  const char* name;
  std::int64_t width;
  std::int64_t height;
  void (*draw)(Renderer&);
};

// Carries no size, since the chart record that render builds sets its own or leaves it to the
// chart.
struct ChartDrawing {
  const char* name;
  std::expected<void, chart::Error> (*render)(const chart::RendererProvider&, std::ostream&);
};

// The extension is written without its dot, which main puts in when it makes the file name.
struct Output {
  const char* extension;
  chart::RendererProvider provider;
};

// A name becomes the file name, together with the output's extension. Names must differ, also from
// those in Charts, or the later item overwrites the earlier file.
const std::vector<Drawing>& Drawings() {
  static const std::vector<Drawing> drawings{
      {"shapes", 400, 300, Shapes},
      {"dashes", 400, 300, Dashes},
      {"arcs", 400, 300, Arcs},
      {"rotated_text", 400, 300, RotatedText},
      {"wrapped_text", 400, 300, WrappedText},
  };
  return drawings;
}

// Renders a Chart filled in by build (in place: a legend keeps a pointer to its chart).
template <void (*build)(chart::Chart&)>
std::expected<void, chart::Error> Built(const chart::RendererProvider& rp, std::ostream& w) {
  // A fresh chart for each call, so nothing carries over from one output to the next. It lives
  // until Render has returned, as the legend's pointer requires.
  chart::Chart c;
  build(c);
  return c.Render(rp, w);
}

// Entries come in two kinds: functions that fill in a Chart are wrapped in Built to get the common
// signature, and the others already have it and make their own record.
const std::vector<ChartDrawing>& Charts() {
  static const std::vector<ChartDrawing> charts{
      {"chart_time_series", Built<TimeSeriesChart>},
      {"chart_two_axes", Built<TwoAxesChart>},
      {"chart_annotations", Built<AnnotationsChart>},
      {"chart_dashed_fill", Built<DashedFillChart>},
      {"chart_custom_ticks", Built<CustomTicksChart>},
      {"market_hours", MarketHours},
      {"bar_chart", SalesBars},
      {"bar_chart_styled", StyledBars},
      {"pie_chart", ColourPie},
      {"pie_chart_wide", WidePie},
      {"chart_indicators", Built<IndicatorsChart>},
  };
  return charts;
}

// The same provider serves drawings and charts: main calls it itself for a drawing and passes it
// on for a chart.
const std::vector<Output>& Outputs() {
  static const std::vector<Output> outputs{
      {"svg", chart::SVG},
      {"png", chart::PNG},
  };
  return outputs;
}

}  // namespace

// Returns 2 for a wrong call, 1 when the directory or at least one file could not be made, and 0
// otherwise. A failed item is reported and counted, and the rest are still rendered.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  std::filesystem::path directory = argv[1];
  std::error_code ec;
  // The overload with an error code reports failure through ec instead of throwing. A directory
  // that already exists is not an error, so the program can be run again on the same one.
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    std::fprintf(stderr, "gallery: cannot make %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const Output& output : Outputs()) {
    for (const Drawing& drawing : Drawings()) {
      std::filesystem::path file = directory / (std::string(drawing.name) + "." + output.extension);
      // A new renderer for each drawing and output, so style, rotation and path do not leak from
      // one picture into the next.
      auto renderer = output.provider(drawing.width, drawing.height);
      if (!renderer) {
        std::fprintf(stderr, "gallery: %s: %s\n", file.c_str(), renderer.error().message().c_str());
        ++failures;
        continue;
      }
      // One star opens the expected, which was checked above, and the other the pointer inside it.
      drawing.draw(**renderer);
      std::ofstream out(file, std::ios::binary);
      if (auto saved = (*renderer)->Save(out); !saved) {
        std::fprintf(stderr, "gallery: %s: %s\n", file.c_str(), saved.error().message().c_str());
        ++failures;
        continue;
      }
      std::printf("wrote %s\n", file.c_str());
    }
    for (const ChartDrawing& item : Charts()) {
      std::filesystem::path file = directory / (std::string(item.name) + "." + output.extension);
      // Rendered into memory first, so a failed render leaves no file behind.
      std::ostringstream image;
      if (auto done = item.render(output.provider, image); !done) {
        std::fprintf(stderr, "gallery: %s: %s\n", file.c_str(), done.error().message().c_str());
        ++failures;
        continue;
      }
      std::ofstream out(file, std::ios::binary);
      out << image.str();
      // Opening is not checked separately: if it failed, the stream is already in a failed state
      // and this test catches it. Flushing here also brings out errors, such as a full disk, that
      // buffering would hide until the stream is destroyed.
      if (!out.flush()) {
        std::fprintf(stderr, "gallery: %s: writing failed\n", file.c_str());
        ++failures;
        continue;
      }
      std::printf("wrote %s\n", file.c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}
