#include "cli/HelpFormatter.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace kwc2hx {

namespace {

// The narrowest a description's column gets, however narrow the terminal: below it a line would hold
// a word or two.
constexpr std::size_t kNarrowestText = 20;

// A UTF-8 character takes one column; its continuation bytes none.
std::size_t WidthOf(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string WithoutLastNewline(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::string WrappedText(const std::string& text, std::size_t width, std::size_t indent) {
  const std::string breakLine = "\n" + std::string(indent, ' ');
  std::string wrapped;
  std::size_t start = 0;
  // A "\n" in the text begins a line of its own.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (start > 0) wrapped += breakLine;
    std::size_t used = 0;
    for (const std::string& word : Words(text.substr(start, end - start))) {
      const std::size_t length = WidthOf(word);
      if (used > 0 && used + 1 + length > width) {
        wrapped += breakLine;
        used = 0;
      } else if (used > 0) {
        wrapped += ' ';
        ++used;
      }
      wrapped += word;
      used += length;
    }
    start = end + 1;
  }
  return wrapped;
}

void HelpFormatter::Columns(int columns) {
  const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 80;
  // The names' column takes 30 of 80 columns, less of a narrower terminal, so that the descriptions
  // keep room.
  column_width(std::min<std::size_t>(30, width * 3 / 8));
  columns_ = std::max(width, get_column_width() + kNarrowestText);
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
  // CLI11 indents each line after a "\n" to the description's column.
  return WrappedText(option->get_description(), columns_ - get_column_width());
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
  std::stringstream out;
  CLI::detail::format_help(out, command->get_display_name(true),
                           WrappedText(command->get_description(), columns_ - get_column_width()),
                           get_column_width());
  return out.str();
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string description = WithoutLastNewline(CLI::Formatter::make_description(app));
  return description.empty() ? description : WrappedText(description, columns_) + "\n";
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
  // "Usage: kwc2hx convert [OPTIONS] EXCHANGE": a line that does not fit goes on under the command's
  // name.
  const std::string usage = WithoutLastNewline(CLI::Formatter::make_usage(app, std::move(name)));
  const std::size_t indent = std::min(WidthOf(get_label("Usage")) + 2, columns_ / 2);
  return WrappedText(usage, columns_, indent) + "\n";
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = WithoutLastNewline(CLI::Formatter::make_footer(app));
  return footer.empty() ? footer : WrappedText(footer, columns_) + "\n";
}

}  // namespace kwc2hx
