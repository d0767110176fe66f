/*
 * Splits text into lines and gives each line a width and a baseline origin inside the rectangle.
 * LayOut cuts the text at newlines, sends each piece through WrapParagraph when wrapping is on,
 * and then places the finished lines. Placement has to come last, because the block's height
 * depends on the number of lines. Y grows upwards, so later lines get smaller y values.
 */
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {
// A line exactly as wide as the box still fits, whatever the rounding of the widths added up.
constexpr float WRAP_SLACK = 1e-3f;

void WrapParagraph(std::string_view paragraph, float maxWidth, float fontSize, bool bold, const ITextMeasurer& measurer,
                   std::vector<TextLayout::Line>& lines) {
  std::string current;
  size_t start = 0;
  // The test is <= so that an empty paragraph still runs once and yields one blank line.
  while (start <= paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(start, end - start);
    std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
    // The check on current lets a first word through at any width; without it an overlong word
    // would push an empty line ahead of itself.
    if (!current.empty() && measurer.MeasureWidth(candidate, fontSize, bold) > maxWidth + WRAP_SLACK) {
      lines.push_back({std::move(current)});
      current = std::string(word);
    } else {
      current = std::move(candidate);
    }
    start = end + 1;
  }
  lines.push_back({std::move(current)});
}
}  // namespace

std::vector<TextLayout::Line> TextLayout::LayOut(std::string_view text, float fontSize, bool bold,
                                                 ETextAlignment alignment, const Rect& rect, bool wrap,
                                                 const ITextMeasurer& measurer) {
  std::vector<Line> lines;
  // Empty text gives no lines, whereas a lone newline gives two blank ones.
  if (text.empty()) return lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    if (wrap) WrapParagraph(paragraph, rect.width, fontSize, bold, measurer, lines);
    else lines.push_back({std::string(paragraph)});
    start = end + 1;
  }

  const ITextMeasurer::Metrics metrics = measurer.GetMetrics(fontSize, bold);
  const float blockHeight = metrics.lineHeight * static_cast<float>(lines.size());
  const int vertical = VerticalPart(alignment);
  const float top = rect.y + rect.height;
  // With rect.y 100, height 60 and a block 40 high, the centred top is 150, which leaves 10 above
  // and 10 below. A block taller than the rectangle spills out evenly at both ends.
  const float blockTop = vertical == 0   ? top
                         : vertical == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                                         : rect.y + blockHeight;
  // Each glyph box (ascent above, descent below the baseline) is centred in its line.
  const float firstBaseline = blockTop - (metrics.lineHeight + metrics.ascent - metrics.descent) * 0.5f;
  const int horizontal = HorizontalPart(alignment);
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    line.width = measurer.MeasureWidth(line.text, fontSize, bold);
    const float x = horizontal == 0   ? rect.x
                    : horizontal == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                      : rect.x + rect.width - line.width;
    line.origin = Vec2(x, firstBaseline - metrics.lineHeight * static_cast<float>(i));
  }
  return lines;
}

}  // namespace engine
