// Checks a document with a real XML parser: xmllint --noout. Gives the parser's complaints, or
// the empty text when the document is well-formed.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace chart::fixtures {

inline std::string XmlProblems(const std::string& document) {
  static int counter = 0;
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("chart_xml_check_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".svg");
  {
    std::ofstream out(file, std::ios::binary);
    out << document;
    if (!out) return "could not write " + file.string();
  }
  std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "could not run xmllint";
  char buf[512];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
  int status = ::pclose(pipe);
  std::filesystem::remove(file);
  if (status != 0 && output.empty()) output = "xmllint failed (is libxml2-utils installed?)";
  return status == 0 ? std::string() : output;
}

}  // namespace chart::fixtures
