#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>

namespace kwc2hx {

// The help laid out for a terminal of `columns` columns: every description, the usage line and the
// footer wrapped between words, an option's description in its column. A word longer than a line is
// left whole.
class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(int columns) { Columns(columns); }

  void Columns(int columns);

  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_footer(const CLI::App* app) const override;

 private:
  std::size_t columns_ = 80;
};

// `text` broken between words into lines of at most `width` columns (a UTF-8 character one column),
// joined by "\n" followed by `indent` blanks; the first line is not indented.
std::string WrappedText(const std::string& text, std::size_t width, std::size_t indent = 0);

}  // namespace kwc2hx
