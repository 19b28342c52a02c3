#include "support/SvgProbe.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace kwc2hx::test {
namespace {

std::filesystem::path UniquePath(const char* extension) {
  static std::atomic<int> counter{0};
  return std::filesystem::path(::testing::TempDir()) /
         ("preview-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + extension);
}

// Single quotes for the shell; a quote inside becomes '\''.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `command` in the shell: its standard output and its exit status.
std::string Run(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  status = ::pclose(pipe);
  return output;
}

}  // namespace

SvgProbe::SvgProbe(const std::string& svg) : path_(UniquePath(".svg")) {
  std::ofstream(path_, std::ios::binary) << svg;
}

SvgProbe::~SvgProbe() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::string SvgProbe::ParseErrors() const {
  int status = 0;
  const std::string errors = Run("xmllint --noout " + Quoted(path_.string()) + " 2>&1", status);
  if (status == 0) return "";
  return errors.empty() ? "xmllint failed with status " + std::to_string(status) : errors;
}

std::string SvgProbe::Evaluate(const std::string& xpath) const {
  // xmllint's XPath has no namespace bindings of its own: `svg:` is spelled by local name.
  std::string expression;
  for (std::size_t i = 0; i < xpath.size();) {
    if (xpath.compare(i, 4, "svg:") != 0) {
      expression += xpath[i++];
      continue;
    }
    std::size_t end = i + 4;
    while (end < xpath.size() && (std::isalnum(static_cast<unsigned char>(xpath[end])) || xpath[end] == '-'))
      ++end;
    expression += "*[local-name()='" + xpath.substr(i + 4, end - i - 4) + "']";
    i = end;
  }
  int status = 0;
  const std::string value =
      Run("xmllint --xpath " + Quoted("string(" + expression + ")") + " " + Quoted(path_.string()) + " 2>&1",
          status);
  // xmllint reports an empty string as a failure ("XPath set is empty" or status 10).
  if (status != 0) return "";
  return value.ends_with('\n') ? value.substr(0, value.size() - 1) : value;
}

double SvgProbe::Number(const std::string& xpath) const {
  const std::string value = Evaluate(xpath);
  EXPECT_FALSE(value.empty()) << "no value for " << xpath;
  return value.empty() ? 0.0 : std::stod(value);
}

Pixels SvgProbe::Render() const {
  Pixels pixels;
  const std::filesystem::path png = UniquePath(".png");
  int status = 0;
  const std::string errors =
      Run("rsvg-convert -f png -o " + Quoted(png.string()) + " " + Quoted(path_.string()) + " 2>&1", status);
  EXPECT_EQ(status, 0) << "rsvg-convert: " << errors;
  if (status != 0) return pixels;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, png.string().c_str()) != 0) {
    image.format = PNG_FORMAT_RGBA;
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) != 0) {
      pixels.width = static_cast<int>(image.width);
      pixels.height = static_cast<int>(image.height);
    } else {
      pixels.rgba.clear();
    }
  }
  EXPECT_GT(pixels.width, 0) << "cannot read " << png << ": " << image.message;
  png_image_free(&image);
  std::error_code ignored;
  std::filesystem::remove(png, ignored);
  return pixels;
}

}  // namespace kwc2hx::test
