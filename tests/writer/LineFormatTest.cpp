#include "writer/LineFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

namespace kwc2hx {
namespace {

struct Case {
  double value;
  const char* text;
};

TEST(LineFormat, RealsComeOutAsPrintfFivePointTwo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.0, " 0.00"},      {3.14159, " 3.14"}, {-2.5, "-2.50"},
      {1.5, " 1.50"},      {-0.25, "-0.25"},   {100.0, "100.00"},
      {1234.5, "1234.50"}, {-0.0, "-0.00"},    {-0.001, "-0.00"},
      {0.125, " 0.12"},                                           // halfway: to even
      {0.375, " 0.38"},    {-0.625, "-0.62"},  {2.675, " 2.67"},  // stored just below the half
      {0.005, " 0.01"},                                           // stored just above the half
      {9.995, " 9.99"},    {99.999, "100.00"}, {1e20, "100000000000000000000.00"},
      {nan, "  nan"},      {-nan, " -nan"},    {inf, "  inf"},
      {-inf, " -inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatReal(c.value), c.text) << "value " << c.value;
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::max()).size(), 309u + 3u);
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::lowest()).size(), 309u + 4u);
}

// The C library's own printf in the "C" locale is the reference: any bit pattern, any magnitude.
TEST(LineFormat, RealsMatchTheCLibraryForAnyValue) {
  std::mt19937_64 random(20261218);
  std::uniform_int_distribution<int> eighths(-80000, 80000);
  std::uniform_real_distribution<double> small(-1000.0, 1000.0);
  char expected[400];
  for (int i = 0; i < 200000; ++i) {
    double value;
    switch (i % 3) {
      case 0:
        value = std::bit_cast<double>(random());
        break;
      case 1:
        value = eighths(random) / 8.0;  // many exact halfway cases
        break;
      default:
        value = small(random);
        break;
    }
    std::snprintf(expected, sizeof expected, "%5.2f", value);
    ASSERT_EQ(FormatReal(value), expected) << "bits " << std::bit_cast<std::uint64_t>(value);
  }
}

// A host that runs with a German locale must still get points, not commas.
TEST(LineFormat, RealsIgnoreTheLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
    // Build the locale for this process alone when the system has none installed.
    const std::string dir = (std::filesystem::temp_directory_path() / "kwc2hx-locale").string();
    const std::string build = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    std::filesystem::create_directories(dir);
    if (std::system(build.c_str()) == 0) ::setenv("LOCPATH", dir.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale available";
  }
  char printed[16];
  std::snprintf(printed, sizeof printed, "%5.2f", 1.5);
  const std::string text = FormatReal(1.5);
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_STREQ(printed, " 1,50") << "the locale is not in effect";
  EXPECT_EQ(text, " 1.50");
}

TEST(LineFormat, QuotedPaddedFillsInsideTheQuotesAndNeverCuts) {
  std::string line;
  AppendQuotedPadded(line, "Span:", 8);
  EXPECT_EQ(line, "\"Span:   \"");
  line.clear();
  AppendQuotedPadded(line, "a longer text", 4);
  EXPECT_EQ(line, "\"a longer text\"");
}

}  // namespace
}  // namespace kwc2hx
