// Renders running at the same time, one chart per thread. Each chart has its own series and
// ranges: renders that share a series or a range must not run at the same time.
#include <atomic>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "chart/all.hpp"

int main() {
  std::atomic<int> failures = 0;
  std::vector<std::thread> workers;
  for (int i = 0; i < 3; ++i) {
    workers.emplace_back([i, &failures] {
      std::vector<double> xs, ys;
      for (int k = 0; k <= 60; ++k) {
        xs.push_back(k);
        ys.push_back(std::sin(k / (3.0 + 2 * i)));
      }
      chart::Chart c{
          .Width = 320,
          .Height = 200,
          .XAxis = {.Style = {.Show = true}},
          .YAxis = {.Style = {.Show = true}},
          .Series = {chart::ContinuousSeries{.XValues = xs, .YValues = ys}},
      };
      std::ofstream out("threads_" + std::to_string(i) + ".png", std::ios::binary);
      if (!c.Render(chart::PNG, out)) ++failures;
    });
  }
  for (std::thread& worker : workers) worker.join();
  return failures == 0 ? 0 : 1;
}
