// Reads every PNG file named on the command line with the strict reader of the tests
// (tests/strict_inflate.hpp): every chunk, every deflate symbol and the rows' size must be ones
// the formats allow. Prints each file's fault; exits 1 when any file has one.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/strict_inflate.hpp"

int main(int argc, char** argv) {
  int faults = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      ++faults;
      continue;
    }
    const chart::strict::PngFile png =
        chart::strict::ReadPng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!png.Ok()) {
      std::fprintf(stderr, "%s: %s\n", argv[i], png.error.c_str());
      ++faults;
    }
  }
  std::printf("%d PNG files read, %d with a fault\n", argc - 1, faults);
  return faults == 0 && argc > 1 ? 0 : 1;
}
