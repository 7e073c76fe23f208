#pragma once
// Label: text in DejaVu Sans (found through the system's fonts), wrapped at word breaks to the
// widget's width, each line aligned left, centred or right, and the block placed at the top,
// middle or bottom of the widget's rectangle. fontSize is the em height in local units. A word
// wider than the widget is broken between characters; "\n" starts a new line.
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace ink {

class Label : public Widget {
 public:
  enum class Alignment { Left, Center, Right };
  enum class VerticalAlignment { Top, Middle, Bottom };

  std::string text;
  float fontSize = 32;
  bool bold = false;
  Alignment alignment = Alignment::Center;
  VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
  bool wrap = true;          // at the widget's width
  float lineSpacing = 1.2f;  // baseline to baseline, in font sizes

  Label() { color = Color::Black(); }  // text reads dark unless the scene colours it

  // The lines the text breaks into, and the size the block takes (local units).
  const std::vector<std::string>& Lines() const;
  Vec2 PrintedSize() const;

  void Draw(DrawContext& ctx) override;
  bool Summarize(DrawSummary& s) const override;

 private:
  struct Layout {
    std::string text;
    float fontSize = -1, width = -1;
    bool bold = false, wrap = true;
    std::vector<std::string> lines;
    std::vector<float> widths;
    float ascent = 0, descent = 0;
  };
  const Layout& Measure() const;
  // Where line i starts (left end of its baseline) in cairo's y-down local units.
  Vec2 LineOrigin(const Layout& l, size_t i) const;
  mutable Layout layout_;
};

}  // namespace ink
