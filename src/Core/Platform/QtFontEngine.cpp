#include "Core/Graphics/QtFontEngine.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/MacRomanTable.h"

namespace NSRavlin {

namespace {

struct SFontName {
  int16_t fNumber;
  const char* fName;
  const char* fFamily;    // the family that draws it
  const char* fFallback;  // drawn with this one where that one is missing
};

// Numbers 0 and 1 are the system and application fonts. The panels and
// dialogs were laid out for the narrow sans-serif faces their names stand
// for: those are drawn with Liberation, whose widths match Arial, Helvetica,
// Times and Courier glyph for glyph, so every text fits the box it was
// measured for. Verdana was wide by design, as DejaVu Sans is.
const SFontName kFonts[] = {
    {0, "Chicago", "Liberation Sans", "DejaVu Sans"},
    {1, "Geneva", "Liberation Sans", "DejaVu Sans"},
    {2, "New York", "Liberation Serif", "DejaVu Serif"},
    {4, "Monaco", "Liberation Mono", "DejaVu Sans Mono"},
    {20, "Times", "Liberation Serif", "DejaVu Serif"},
    {21, "Helvetica", "Liberation Sans", "DejaVu Sans"},
    {22, "Courier", "Liberation Mono", "DejaVu Sans Mono"},
    {100, "Lucida Grande", "Liberation Sans", "DejaVu Sans"},
    {101, "Arial", "Liberation Sans", "DejaVu Sans"},
    {102, "Charcoal", "Liberation Sans", "DejaVu Sans"},
    {103, "Verdana", "DejaVu Sans", "DejaVu Sans"},
    {104, "DejaVu Sans", "DejaVu Sans", "DejaVu Sans"},
    {105, "DejaVu Sans Mono", "DejaVu Sans Mono", "DejaVu Sans Mono"},
    {106, "DejaVu Serif", "DejaVu Serif", "DejaVu Serif"},
    {107, "Liberation Sans", "Liberation Sans", "DejaVu Sans"},
    {108, "Liberation Serif", "Liberation Serif", "DejaVu Serif"},
    {109, "Liberation Mono", "Liberation Mono", "DejaVu Sans Mono"},
};

const SFontName* FindByNumber(int16_t number) {
  for (const SFontName& f : kFonts)
    if (f.fNumber == number) return &f;
  return nullptr;
}

bool IsInstalled(const char* family) {
  static const QStringList installed = QFontDatabase::families();
  return installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive);
}

}  // namespace

char16_t MacRomanToUnicode(unsigned char c) {
  return c < 128 ? c : static_cast<char16_t>(MacRoman::kHighHalf[c - 128]);
}

struct CFontFaceCache {
  std::map<std::tuple<int16_t, int16_t, int16_t>, std::unique_ptr<CFontFace>> fFaces;
};

void CFontFace::EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quorvex";
  static char* argv[] = {name, nullptr};
  // Lives until the end of the process and is then taken down properly, so
  // the font engine lets go of what it holds.
  static std::unique_ptr<QGuiApplication> application(new QGuiApplication(argc, argv));
}

int16_t CFontFace::FontNumberOf(const char* name) {
  if (name == nullptr) return -1;
  for (const SFontName& f : kFonts)
    if (std::strcmp(f.fName, name) == 0) return f.fNumber;
  return -1;
}

const char* CFontFace::FontNameOf(int16_t number) {
  const SFontName* f = FindByNumber(number);
  return f != nullptr ? f->fName : nullptr;
}

const char* CFontFace::FamilyOf(int16_t number) {
  EnsureGuiApplication();
  const SFontName* f = FindByNumber(number);
  if (f == nullptr) f = FindByNumber(0);
  return IsInstalled(f->fFamily) ? f->fFamily : f->fFallback;
}

const CFontFace* CFontFace::Get(int16_t fontNumber, int16_t face, int16_t size) {
  // The application first, so that it outlives the cached fonts.
  EnsureGuiApplication();
  static CFontFaceCache cache;
  if (size <= 0) size = 12;
  if (size > 127) size = 127;
  if (FindByNumber(fontNumber) == nullptr) fontNumber = 0;
  face &= kStyleBold | kStyleItalic | kStyleUnderline;
  auto key = std::make_tuple(fontNumber, face, size);
  auto it = cache.fFaces.find(key);
  if (it != cache.fFaces.end()) return it->second.get();
  CFontFace* f = new CFontFace(fontNumber, face, size);
  cache.fFaces.emplace(key, std::unique_ptr<CFontFace>(f));
  return f;
}

CFontFace::CFontFace(int16_t fontNumber, int16_t face, int16_t size)
    : fFontNumber(fontNumber), fFace(face), fSize(size) {
  EnsureGuiApplication();
  fQFont = std::make_unique<QFont>(QString::fromLatin1(FamilyOf(fontNumber)));
  QFont* font = fQFont.get();
  font->setPixelSize(size);  // one point is one pixel
  font->setBold((face & kStyleBold) != 0);
  font->setItalic((face & kStyleItalic) != 0);
  font->setKerning(false);
  font->setStyleStrategy(
      static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  font->setHintingPreference(QFont::PreferFullHinting);
  fUnderline = (face & kStyleUnderline) != 0;
  QFontMetrics m(*font);
  fInfo.ascent = static_cast<int16_t>(m.ascent());
  fInfo.descent = static_cast<int16_t>(m.descent());
  fInfo.leading = static_cast<int16_t>(m.leading());
  fInfo.widMax = static_cast<int16_t>(m.maxWidth());
  fUnderlineOffset = static_cast<int16_t>(m.underlinePos() > 0 ? m.underlinePos() : 1);
  if (fUnderlineOffset >= fInfo.descent && fInfo.descent > 0)
    fUnderlineOffset = static_cast<int16_t>(fInfo.descent - 1);
}

void CFontFace::RenderGlyph(unsigned char c) const {
  SGlyph& g = fGlyphs[c];
  fRendered[c] = true;
  const QFont& font = *fQFont;
  QFontMetrics m(font);
  char16_t u = MacRomanToUnicode(c);
  if (u < 0x20) {  // control characters draw nothing and take no room
    g = SGlyph();
    return;
  }
  QChar qc(u);
  g.fAdvance = static_cast<int16_t>(m.horizontalAdvance(qc));
  // Room for overhangs on both sides and above and below.
  const int pad = fSize + 4;
  const int w = g.fAdvance + 2 * pad;
  const int h = fInfo.ascent + fInfo.descent + 2 * pad;
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QPoint(pad, pad + fInfo.ascent), QString(qc));
  }
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (qAlpha(row[x]) >= 128) {
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
      }
    }
  }
  if (maxX < 0) {  // a blank such as the space
    g.fWidth = g.fHeight = 0;
    g.fBits.clear();
    return;
  }
  g.fLeft = static_cast<int16_t>(minX - pad);
  g.fTop = static_cast<int16_t>(minY - (pad + fInfo.ascent));
  g.fWidth = static_cast<int16_t>(maxX - minX + 1);
  g.fHeight = static_cast<int16_t>(maxY - minY + 1);
  g.fBits.assign(static_cast<size_t>(g.fWidth) * g.fHeight, 0);
  for (int y = 0; y < g.fHeight; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(minY + y));
    for (int x = 0; x < g.fWidth; ++x)
      g.fBits[static_cast<size_t>(y) * g.fWidth + x] = qAlpha(row[minX + x]) >= 128 ? 1 : 0;
  }
}

const CFontFace::SGlyph& CFontFace::GetGlyph(unsigned char c) const {
  if (!fRendered[c]) RenderGlyph(c);
  return fGlyphs[c];
}

int16_t CFontFace::TextWidth(const char* text, int32_t length) const {
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i)
    width += GetGlyph(static_cast<unsigned char>(text[i])).fAdvance;
  return static_cast<int16_t>(width);
}

}  // namespace NSRavlin
