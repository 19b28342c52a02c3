#pragma once

#include <cmath>
#include <cstddef>

namespace kwc2hx {

// Where things go in a picture `sizePx` wide: a heading, three square views side by side, their
// captions, a footer for the scale bar and notes, and a legend of `legendEntries` parts in columns.
class PreviewLayout {
 public:
  static constexpr std::size_t kLegendColumns = 3;

  PreviewLayout(int sizePx, std::size_t legendEntries)
      : width_(sizePx),
        margin_(width_ * 0.02),
        view_((width_ - 4 * margin_) / 3),
        pad_(view_ * 0.06),
        viewTop_(margin_ + width_ * 0.045),
        footerTop_(viewTop_ + view_ + width_ * 0.04),
        legendTop_(footerTop_ + width_ * 0.035),
        legendRow_(width_ * 0.022),
        height_(std::ceil(legendTop_ +
                          static_cast<double>((legendEntries + kLegendColumns - 1) / kLegendColumns) *
                              legendRow_ +
                          width_ * 0.015)) {}

  double Width() const { return width_; }
  double Height() const { return height_; }
  double Margin() const { return margin_; }
  double ViewSize() const { return view_; }
  double ViewLeft(int view) const { return margin_ + view * (view_ + margin_); }
  double ViewTop() const { return viewTop_; }
  double FooterTop() const { return footerTop_; }
  double LegendTop() const { return legendTop_; }
  double LegendRow() const { return legendRow_; }
  double LegendColumn() const { return (width_ - 2 * margin_) / kLegendColumns; }
  // Pixels from a view's centre to the farthest vertex.
  double Reach() const { return view_ / 2 - pad_; }

 private:
  double width_;
  double margin_;
  double view_;
  double pad_;
  double viewTop_;
  double footerTop_;
  double legendTop_;
  double legendRow_;
  double height_;
};

}  // namespace kwc2hx
