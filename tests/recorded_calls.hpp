// Helpers for checking recorded renderer calls: the calls a style push makes, joined sequences,
// and the calls of one kind picked out of a log.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "chart/style.hpp"
#include "tests/recording_renderer.hpp"

namespace chart::fixtures {

using Calls = std::vector<std::string>;

// The calls that pushing the whole of s makes.
inline Calls Pushed(const Style& s) {
  RecordingRenderer r;
  s.WriteToRenderer(r);
  return r.calls;
}

inline Calls Join(std::initializer_list<Calls> parts) {
  Calls out;
  for (const Calls& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The calls whose name is `name` ("Text", "MoveTo", ...), in order.
inline Calls Only(const Calls& calls, std::string_view name) {
  Calls out;
  for (const std::string& c : calls) {
    if (c.size() > name.size() && c.compare(0, name.size(), name) == 0 && c[name.size()] == '(') {
      out.push_back(c);
    }
  }
  return out;
}

// The last call named `name` before position `end` of calls; empty when there is none.
inline std::string LastBefore(const Calls& calls, std::size_t end, std::string_view name) {
  for (std::size_t i = end; i-- > 0;) {
    if (Only({calls[i]}, name).size() == 1) return calls[i];
  }
  return {};
}

}  // namespace chart::fixtures
