// Compares a rendered gallery with a manifest of what it must hold: for each file listed, a hash
// of its decoded pixels (PNG: width, height and 8-bit RGBA as libpng decodes it, so the
// compression may change) or of its exact bytes (SVG). Every listed file must be present.
//
//   gallery_check MANIFEST DIRECTORY           exit 0 when every listed file matches
//   gallery_check --write MANIFEST DIRECTORY   writes the manifest of every PNG and SVG in
//   DIRECTORY
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 64-bit FNV-1a.
struct Hash {
  std::uint64_t value = 0xcbf29ce484222325ULL;
  void Add(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      value ^= data[i];
      value *= 0x100000001b3ULL;
    }
  }
  void Add(std::uint32_t v) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 24)};
    Add(bytes, 4);
  }
};

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The hash of a file's content as the manifest records it; nullopt when it cannot be read.
std::optional<std::string> ContentHash(const std::filesystem::path& path) {
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  Hash hash;
  if (path.extension() == ".png") {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
      return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return std::nullopt;
    hash.Add(image.width);
    hash.Add(image.height);
    hash.Add(rgba.data(), rgba.size());
  } else {
    hash.Add(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value));
  return std::string(text);
}

int Write(const std::filesystem::path& manifest, const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".png" || ext == ".svg") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::ofstream out(manifest, std::ios::binary);
  out << "# Expected gallery output: file name and FNV-1a hash of its decoded pixels (PNG) or of\n"
         "# its bytes (SVG). Checked by gallery_check; a change of output must update it.\n";
  for (const std::string& name : names) {
    std::optional<std::string> hash = ContentHash(directory / name);
    if (!hash) {
      std::fprintf(stderr, "cannot read %s\n", name.c_str());
      return 1;
    }
    out << name << ' ' << *hash << '\n';
  }
  return out ? 0 : 1;
}

int Check(const std::filesystem::path& manifest, const std::filesystem::path& directory) {
  std::optional<std::string> text = ReadFile(manifest);
  if (!text) {
    std::fprintf(stderr, "cannot read the manifest %s\n", manifest.c_str());
    return 1;
  }
  std::istringstream lines(*text);
  std::string line;
  int files = 0;
  int failed = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, expected;
    if (!(fields >> name >> expected)) {
      std::fprintf(stderr, "bad manifest line: %s\n", line.c_str());
      return 1;
    }
    ++files;
    std::optional<std::string> actual = ContentHash(directory / name);
    if (!actual) {
      std::fprintf(stderr, "%s: missing or unreadable\n", name.c_str());
      ++failed;
    } else if (*actual != expected) {
      std::fprintf(stderr, "%s: content differs (%s, expected %s)\n", name.c_str(), actual->c_str(),
                   expected.c_str());
      ++failed;
    }
  }
  if (files == 0) {
    std::fprintf(stderr, "the manifest lists no file\n");
    return 1;
  }
  std::printf("%d of %d gallery files as expected\n", files - failed, files);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write") return Write(argv[2], argv[3]);
  if (argc == 3) return Check(argv[1], argv[2]);
  std::fprintf(stderr, "usage: %s [--write] MANIFEST DIRECTORY\n", argv[0]);
  return 2;
}
