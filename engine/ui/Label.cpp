#include "engine/ui/Label.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"

namespace ink {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// DejaVu Sans as the system installs it (fonts-dejavu-core), opened once with FreeType and kept
// for the life of the program. Null when the file is missing; labels then ask cairo for the
// family by name.
cairo_font_face_t* DejaVu(bool bold) {
  struct Faces {
    FT_Library lib = nullptr;
    cairo_font_face_t* face[2] = {nullptr, nullptr};
    Faces() {
      if (FT_Init_FreeType(&lib) != 0) return;
      const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
      for (int i = 0; i < 2; ++i) {
        std::string path = std::string(kFontDir) + files[i];
        FT_Face ft = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &ft) != 0) {
          Log::Warning("Font " + path + " is missing; labels use the system's " + kFontFamily);
          continue;
        }
        face[i] = cairo_ft_font_face_create_for_ft_face(ft, 0);
      }
    }
  };
  static Faces faces;
  return faces.face[bold ? 1 : 0];
}

void SetFont(cairo_t* cr, float size, bool bold) {
  if (cairo_font_face_t* face = DejaVu(bold))
    cairo_set_font_face(cr, face);
  else
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  // Unhinted metrics: the same text breaks the same way whatever the zoom on screen.
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

// A context for measuring only, made once per thread.
cairo_t* Measurer() {
  struct Holder {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Holder() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  };
  thread_local Holder h;
  return h.cr;
}

float Advance(cairo_t* cr, const std::string& s) {
  if (s.empty()) return 0;
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return float(e.x_advance);
}

// Byte length of the UTF-8 character starting at s[i].
size_t CharLength(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return i + n <= s.size() ? n : s.size() - i;
}

// cairo takes only valid UTF-8 and puts a context that is handed anything else out of action
// for good (the whole frame would stop drawing): broken sequences become U+FFFD, carriage
// returns go and tabs become spaces.
std::string CleanText(const std::string& in) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      if (c == '\t')
        out += ' ';
      else if (c != '\r')
        out += char(c);
      ++i;
      continue;
    }
    size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = n > 0 && i + n <= in.size();
    uint32_t cp = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; ok && k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(in[i + k]);
      ok = (cc >> 6) == 0x2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past the last code point.
    ok = ok && !(n == 2 && cp < 0x80) && !(n == 3 && cp < 0x800) && !(n == 4 && cp < 0x10000) &&
         !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
    if (ok) {
      out.append(in, i, n);
      i += n;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

// Greedy word wrap of one paragraph.
void WrapParagraph(cairo_t* cr, const std::string& para, float width, bool wrap,
                   std::vector<std::string>& out) {
  if (!wrap || width <= 0) {
    out.push_back(para);
    return;
  }
  std::vector<std::string> words;
  size_t i = 0;
  while (i < para.size()) {
    while (i < para.size() && para[i] == ' ') ++i;
    size_t j = i;
    while (j < para.size() && para[j] != ' ') ++j;
    if (j > i) words.push_back(para.substr(i, j - i));
    i = j;
  }
  if (words.empty()) {
    out.push_back("");
    return;
  }
  std::string line;
  for (std::string& word : words) {
    std::string tryLine = line.empty() ? word : line + " " + word;
    if (Advance(cr, tryLine) <= width) {
      line = std::move(tryLine);
      continue;
    }
    if (!line.empty()) out.push_back(line);
    line.clear();
    // A word too wide for a line of its own is broken between characters.
    while (Advance(cr, word) > width) {
      size_t cut = 0;
      while (cut < word.size()) {
        size_t next = cut + CharLength(word, cut);
        if (cut > 0 && Advance(cr, word.substr(0, next)) > width) break;
        cut = next;
      }
      if (cut >= word.size()) break;
      out.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = word;
  }
  out.push_back(line);
}

}  // namespace

const Label::Layout& Label::Measure() const {
  Layout& l = layout_;
  if (l.text == text && l.fontSize == fontSize && l.width == width && l.bold == bold &&
      l.wrap == wrap)
    return l;
  l.text = text;
  l.fontSize = fontSize;
  l.width = width;
  l.bold = bold;
  l.wrap = wrap;
  l.lines.clear();
  l.widths.clear();
  cairo_t* cr = Measurer();
  SetFont(cr, fontSize > 0 ? fontSize : 1, bold);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  l.ascent = float(fe.ascent);
  l.descent = float(fe.descent);
  if (!text.empty()) {
    const std::string clean = CleanText(text);
    size_t start = 0;
    while (true) {
      size_t nl = clean.find('\n', start);
      WrapParagraph(cr, clean.substr(start, nl == std::string::npos ? nl : nl - start), width, wrap,
                    l.lines);
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  for (auto& line : l.lines) l.widths.push_back(Advance(cr, line));
  return l;
}

const std::vector<std::string>& Label::Lines() const {
  return Measure().lines;
}

Vec2 Label::PrintedSize() const {
  const Layout& l = Measure();
  if (l.lines.empty()) return {0, 0};
  float w = 0;
  for (float lw : l.widths) w = lw > w ? lw : w;
  return {w, l.ascent + l.descent + float(l.lines.size() - 1) * fontSize * lineSpacing};
}

Vec2 Label::LineOrigin(const Layout& l, size_t i) const {
  const Rect r = localRect();
  const float blockHeight = PrintedSize().y;
  float top = -(r.y + r.height);
  float y0 = verticalAlignment == VerticalAlignment::Top      ? top
             : verticalAlignment == VerticalAlignment::Bottom ? top + r.height - blockHeight
                                                              : top + (r.height - blockHeight) / 2;
  float w = l.widths[i];
  float x = alignment == Alignment::Left    ? r.x
            : alignment == Alignment::Right ? r.x + r.width - w
                                            : r.x + (r.width - w) / 2;
  return {x, y0 + l.ascent + float(i) * fontSize * lineSpacing};
}

bool Label::Summarize(DrawSummary& s) const {
  s.Add(text);
  s.Add(color);
  s.Add(fontSize);
  s.Add(bold);
  s.Add(alignment);
  s.Add(verticalAlignment);
  s.Add(wrap);
  s.Add(lineSpacing);
  s.Add(localRect());
  if (text.empty() || !(fontSize > 0)) return true;
  const Layout& l = Measure();
  for (size_t i = 0; i < l.lines.size(); ++i) {
    if (l.lines[i].empty()) continue;
    // Glyphs reach past their advance and the font's ascent and descent by less than an em.
    Vec2 o = LineOrigin(l, i);
    s.Include({o.x - fontSize, -(o.y + l.descent + fontSize), l.widths[i] + 2 * fontSize,
               l.ascent + l.descent + 2 * fontSize});
  }
  return true;
}

void Label::Draw(DrawContext& ctx) {
  if (text.empty() || !(fontSize > 0)) return;
  const float alpha = Clamp01(color.a) * Clamp01(ctx.opacity());
  if (!(alpha > 0)) return;
  const Layout& l = Measure();

  cairo_t* cr = ctx.cairo();
  cairo_save(cr);
  // Local units are y up; text is laid out y down from the top of the rectangle.
  cairo_scale(cr, 1, -1);
  SetFont(cr, fontSize, bold);
  cairo_set_source_rgba(cr, Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), alpha);
  for (size_t i = 0; i < l.lines.size(); ++i) {
    if (l.lines[i].empty()) continue;
    Vec2 o = LineOrigin(l, i);
    cairo_move_to(cr, o.x, o.y);
    cairo_show_text(cr, l.lines[i].c_str());
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

}  // namespace ink
