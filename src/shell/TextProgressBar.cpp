#include "shell/TextProgressBar.h"

#include <unistd.h>

#include <utility>

namespace kwc2hx {

namespace {

constexpr int kBarWidth = 30;

}  // namespace

TextProgressBar::TextProgressBar(std::FILE* output, Style style)
    : output_(output), style_(std::move(style)), terminal_(isatty(fileno(output)) != 0) {}

void TextProgressBar::Open() {
  open_ = true;
  drawn_ = false;
  parts_ = 0;
  done_ = 0;
  text_.clear();
  if (terminal_ && style_.drawOnOpen) Draw();
}

void TextProgressBar::SetRange(int parts) {
  parts_ = parts > 0 ? parts : 0;
  if (terminal_) Draw();
}

void TextProgressBar::SetText(const std::string& text) {
  text_ = text;
  if (terminal_) Draw();
}

void TextProgressBar::Step() {
  // A step too many leaves the bar full instead of running past its end.
  if (done_ < parts_) ++done_;
  if (terminal_) Draw();
}

void TextProgressBar::Close() {
  if (!open_) return;
  open_ = false;
  if (style_.ending == Ending::kErase) {
    if (drawn_) std::fputs("\r\033[K", output_);
  } else {
    // The one line a log gets says how far the writing came, not which part it was at.
    text_.clear();
    if (!terminal_) Draw();
    std::fputc('\n', output_);
  }
  std::fflush(output_);
}

void TextProgressBar::Draw() {
  const int empty = style_.emptyRangeIsFull ? kBarWidth : 0;
  const int filled = parts_ > 0 ? done_ * kBarWidth / parts_ : empty;
  // Redrawn in place, the line is cleared after it: a shorter part name leaves nothing of a longer one.
  std::fprintf(output_, "%s%s [%s%s] %d/%d%s%s%s", terminal_ ? "\r" : "", style_.label.c_str(),
               std::string(filled, '#').c_str(), std::string(kBarWidth - filled, ' ').c_str(), done_, parts_,
               text_.empty() ? "" : " ", text_.c_str(), terminal_ ? "\033[K" : "");
  std::fflush(output_);
  drawn_ = true;
}

}  // namespace kwc2hx
