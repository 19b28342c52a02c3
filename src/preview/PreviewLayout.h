#pragma once

#include <cmath>

namespace kwc2hx {

// Where things go in a picture `sizePx` wide: a heading, three square views side by side, their
// captions, and a footer for the scale bar and notes.
class PreviewLayout {
 public:
  explicit PreviewLayout(int sizePx)
      : width_(sizePx),
        margin_(width_ * 0.02),
        view_((width_ - 4 * margin_) / 3),
        pad_(view_ * 0.06),
        viewTop_(margin_ + width_ * 0.045),
        footerTop_(viewTop_ + view_ + width_ * 0.04),
        height_(std::ceil(footerTop_ + width_ * 0.05)) {}

  double Width() const { return width_; }
  double Height() const { return height_; }
  double Margin() const { return margin_; }
  double ViewSize() const { return view_; }
  double ViewLeft(int view) const { return margin_ + view * (view_ + margin_); }
  double ViewTop() const { return viewTop_; }
  double FooterTop() const { return footerTop_; }
  // Pixels from a view's centre to the farthest vertex.
  double Reach() const { return view_ / 2 - pad_; }

 private:
  double width_;
  double margin_;
  double view_;
  double pad_;
  double viewTop_;
  double footerTop_;
  double height_;
};

}  // namespace kwc2hx
