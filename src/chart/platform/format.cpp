#include "chart/platform/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace chart::platform {
namespace {

const char* NonFiniteText(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "+Inf" : "-Inf";
}

struct Conversion {
  std::size_t begin = 0;  // index of '%'
  std::size_t end = 0;    // one past the conversion letter
  bool left_align = false;
  int width = 0;
  bool has_precision = false;
  int precision = 0;
  bool shortest = false;  // %v
};

// Finds the single floating-point conversion of a format: literal text, any number of "%%" and
// exactly one "%[flags][width][.precision][l]C" with flags from "-+ #0", width and precision each
// at most 100 and C one of "fFeEgGaA" or 'v' (the shortest round-trip form); 'l' changes nothing
// for these. No other length modifier, no '*', no other conversion and no NUL byte (printf would
// stop there, before the conversion): anything else would let the format read or write past its
// one argument, or drop it.
bool FindFloatConversion(std::string_view format, Conversion& out) {
  if (format.find('\0') != std::string_view::npos) return false;
  int found = 0;
  auto number = [&format](std::size_t& j, int& value) {
    std::size_t begin = j;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    if (j - begin > 3) return false;
    value = 0;
    if (j > begin) std::from_chars(format.data() + begin, format.data() + j, value);
    return value <= 100;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    Conversion c;
    c.begin = i;
    std::size_t j = i + 1;
    while (j < format.size() &&
           std::string_view("-+ #0").find(format[j]) != std::string_view::npos) {
      if (format[j] == '-') c.left_align = true;
      ++j;
    }
    if (!number(j, c.width)) return false;
    if (j < format.size() && format[j] == '.') {
      ++j;
      c.has_precision = true;
      if (!number(j, c.precision)) return false;
    }
    if (j < format.size() && format[j] == 'l') ++j;
    if (j >= format.size()) return false;
    if (std::string_view("fFeEgGaAv").find(format[j]) == std::string_view::npos) return false;
    c.shortest = format[j] == 'v';
    c.end = j + 1;
    out = c;
    ++found;
    i = j;
  }
  return found == 1;
}

template <typename T>
void AppendShortestOf(std::string& out, T v) {
  if (!std::isfinite(v)) {
    out += NonFiniteText(v);
    return;
  }
  char buf[64];
  auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, sci.ptr - buf);
  int exponent = 0;
  std::size_t e = s.find('e');
  const char* digits = s.data() + e + 1;
  if (*digits == '+') ++digits;
  std::from_chars(digits, s.data() + s.size(), exponent);
  if (exponent < -4 || exponent >= 6) {
    out += s;
    return;
  }
  auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  out.append(buf, fixed.ptr - buf);
}

template <typename T>
std::string FormatWithFloatFormatOf(std::string_view format, T v) {
  Conversion c;
  if (!FindFloatConversion(format, c)) return {};
  std::string pattern(format);
  std::string word;
  if (!std::isfinite(v) || c.shortest) {
    // printf spells non-finite values "nan" and "inf" and has no shortest form: print the
    // library's own text as a string in the same field width.
    pattern.replace(c.begin, c.end - c.begin,
                    std::string("%") + (c.left_align ? "-" : "") +
                        (c.width > 0 ? std::to_string(c.width) : std::string()) + "s");
    AppendShortestOf(word, v);
  }
  const double d = static_cast<double>(v);
  std::string out(256, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    int n = word.empty() ? std::snprintf(out.data(), out.size(), pattern.c_str(), d)
                         : std::snprintf(out.data(), out.size(), pattern.c_str(), word.c_str());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < out.size()) {
      out.resize(n);
      return out;
    }
    out.assign(static_cast<std::size_t>(n) + 1, '\0');
  }
  return {};
}

}  // namespace

void AppendShortest(std::string& out, double v) { AppendShortestOf(out, v); }

std::string FormatShortest(double v) {
  std::string out;
  AppendShortest(out, v);
  return out;
}

std::string FormatShortestFloat(float v) {
  std::string out;
  AppendShortestOf(out, v);
  return out;
}

std::string FormatInt(std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr - buf);
}

void AppendInt(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr - buf);
}

void AppendFixed(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) {
    out += NonFiniteText(v);
    return;
  }
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  char buf[400];  // DBL_MAX has 309 integer digits
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  if (n > 0) out.append(buf, static_cast<std::size_t>(n) < sizeof buf ? n : sizeof buf - 1);
}

std::string FormatFixed(double v, int decimals) {
  std::string out;
  AppendFixed(out, v, decimals);
  return out;
}

bool IsFloatFormat(std::string_view format) {
  Conversion c;
  return FindFloatConversion(format, c);
}

std::string FormatWithFloatFormat(std::string_view format, double v) {
  return FormatWithFloatFormatOf(format, v);
}

std::string FormatFloatWithFloatFormat(std::string_view format, float v) {
  return FormatWithFloatFormatOf(format, v);
}

}  // namespace chart::platform
