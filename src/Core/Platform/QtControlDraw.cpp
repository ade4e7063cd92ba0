// Drawing of the control manager's controls. Frames, bevels and indicators
// come from Qt's Fusion style, painted into an image that is then copied
// into the port (through the port's clip); texts are drawn with the port's
// own font engine so that they match every other text of the program.
// Without a widget application (tools, some tests) the same places are
// drawn with plain rectangles.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "Core/Interface/QtControl.h"
#include "Core/Graphics/QtFontEngine.h"
#include "Core/Graphics/QtGrafPort.h"

namespace NSRavlin {

namespace {

// Without a QApplication this returns null, and the drawing code takes its plain rectangle
// branches. The check comes before the static, so a call made before the application exists does
// not fix a null style for good. The first call after that creates the one style object that later
// calls share.
QStyle* Style() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  static QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  return style;
}

// Port colours have 16 bits a channel and Qt's have 8 here, so the low byte is dropped: 0x8888
// becomes 0x88.
QColor ToQColor(const RGBColor& c) { return QColor(c.red >> 8, c.green >> 8, c.blue >> 8); }

// Multiplying by 257 repeats the byte in both halves, so 0xEC becomes 0xECEC and full white
// becomes 0xFFFF. ToQColor turns the result back into the same 8-bit colour.
RGBColor FromQColor(const QColor& c) {
  return RGBColor{static_cast<uint16_t>(c.red() * 257), static_cast<uint16_t>(c.green() * 257),
                  static_cast<uint16_t>(c.blue() * 257)};
}

const RGBColor kTextColor{0, 0, 0};
const RGBColor kInactiveTextColor{0x8888, 0x8888, 0x8888};

// Keeps the port's drawing state (font, colours, modes, clip) for a scope,
// so that the canvas's record of the port stays true.
class CPortStateSaver {
 public:
  // Reads the state before anything is changed, so the saver must be made ahead of the first
  // setter call. The pen position is not kept: PortText moves it and it stays moved.
  explicit CPortStateSaver(CGrafPort* port)
      : fPort(port),
        fFore(port->GetForeColor()),
        fBack(port->GetBackColor()),
        fPenMode(port->GetPenMode()),
        fTextMode(port->GetTextMode()),
        fFont(port->GetTextFont()),
        fFace(port->GetTextFace()),
        fSize(port->GetTextSize()),
        fClip(port->GetClip()) {}
  // Puts everything back at the end of the scope, on early returns too. The three font setters are
  // skipped when the value is already right. The drawing helpers below rely on this and leave
  // their own colours, modes and fonts in the port.
  ~CPortStateSaver() {
    fPort->SetClip(fClip);
    if (fPort->GetTextFont() != fFont) fPort->SetTextFont(fFont);
    if (fPort->GetTextFace() != fFace) fPort->SetTextFace(fFace);
    if (fPort->GetTextSize() != fSize) fPort->SetTextSize(fSize);
    fPort->SetTextMode(fTextMode);
    fPort->SetPenMode(fPenMode);
    fPort->SetBackColor(fBack);
    fPort->SetForeColor(fFore);
  }
  // A copy would restore the same port a second time, perhaps after other drawing had changed it.
  CPortStateSaver(const CPortStateSaver&) = delete;
  CPortStateSaver& operator=(const CPortStateSaver&) = delete;

  // Narrows the clip to a rectangle for the rest of the scope.
  void ClipTo(const CLocalRect& rect) { fPort->SetClip(fClip.Intersected(CPixelRect::FromRect(rect))); }

 private:
  CGrafPort* fPort;
  RGBColor fFore, fBack;
  int16_t fPenMode, fTextMode, fFont, fFace, fSize;
  // The clip as it was at the start. ClipTo intersects with this one and not with the current
  // clip, so a second call replaces the first narrowing instead of adding to it, and no call can
  // widen the clip beyond what the caller had.
  CPixelRegion fClip;
};

// Must run before any text of the control is measured or drawn, since TextWidth and GetFontInfo
// answer for the font set in the port. The face is set to plain, and setters are called just for
// values that differ.
void SetPortFont(CGrafPort* port, const CNativeControl& control) {
  const int16_t number = MacGetFNum(control.GetFontName().c_str());
  if (port->GetTextFont() != number) port->SetTextFont(number);
  if (port->GetTextFace() != 0) port->SetTextFace(0);
  if (port->GetTextSize() != control.GetFontSize()) port->SetTextSize(control.GetFontSize());
}

// Leaves the fore colour and pen mode changed in the port, so it needs a CPortStateSaver alive in
// a caller. The same holds for PortFrame and PortText.
void PortFill(CGrafPort* port, const CLocalRect& rect, const RGBColor& color) {
  port->SetForeColor(color);
  port->SetPenMode(kPatCopy);
  port->PaintRect(CPixelRect::FromRect(rect));
}

void PortFrame(CGrafPort* port, const CLocalRect& rect, const RGBColor& color) {
  port->SetForeColor(color);
  port->SetPenMode(kPatCopy);
  port->FrameRect(CPixelRect::FromRect(rect));
}

void PortText(CGrafPort* port, int16_t x, int16_t baseline, const std::string& text,
              const RGBColor& color) {
  if (text.empty()) return;
  port->SetForeColor(color);
  // Or mode adds the glyphs and leaves the pixels between them, so the bevel, frame or selection
  // painted before the text stays visible. Backgrounds must therefore be drawn first.
  port->SetTextMode(kSrcOr);
  port->MoveTo(x, baseline);
  port->DrawText(text.data(), static_cast<int32_t>(text.size()));
}

// The baseline that centres one line of the control's font in the rectangle.
int16_t CentredBaseline(CGrafPort* port, const CLocalRect& rect) {
  FontInfo info;
  port->GetFontInfo(&info);
  const int height = info.ascent + info.descent;
  // For a rectangle 20 high with ascent 12 and descent 3, the spare 5 pixels give 2 above the
  // line, and the baseline lies at fTop + 14. If the rectangle is lower than the line, the offset
  // turns negative and the text sticks out above and below, where the caller's clip cuts it.
  return static_cast<int16_t>(rect.fTop + (rect.GetHeight() - height) / 2 + info.ascent);
}

// The image's pixels as a 32-bit port of its size.
std::unique_ptr<CGrafPort> PortOfImage(const QImage& image) {
  const int w = image.width(), h = image.height();
  // The port takes 16-bit sizes, so the image must be no wider or higher than an int16_t can hold.
  auto pixels = std::make_unique<CGrafPort>(static_cast<int16_t>(w), static_cast<int16_t>(h), 32);
  unsigned char* base = pixels->GetBaseAddr();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Each side has its own row stride, which may include padding, so both row addresses are
    // worked out anew for each line and the pixels are not copied as one block.
    unsigned char* out = base + static_cast<size_t>(y) * pixels->GetRowBytes();
    for (int x = 0; x < w; ++x) {
      // A port pixel is four bytes in the fixed order unused, red, green, blue. QRgb is an integer
      // in the machine's byte order, so the channels are taken out one by one. Reading rows as
      // QRgb needs a 32-bit image format, which both users create.
      out[4 * x] = 0;
      out[4 * x + 1] = static_cast<unsigned char>(qRed(row[x]));
      out[4 * x + 2] = static_cast<unsigned char>(qGreen(row[x]));
      out[4 * x + 3] = static_cast<unsigned char>(qBlue(row[x]));
    }
  }
  return pixels;
}

// Copies a port made by PortOfImage into `port` at `area`, through the
// port's clip.
void CopyIntoPort(const CGrafPort& pixels, CGrafPort* port, const CLocalRect& area) {
  // The whole source goes to `area`. The callers make the image the size of the area, so pixels
  // are copied one to one without scaling.
  CGrafPort::CopyBits(&pixels, port, CPixelRect(0, 0, pixels.GetWidth(), pixels.GetHeight()),
                      CPixelRect::FromRect(area), kSrcCopy, nullptr);
}

// An image the size of `area`, filled with the back colour, that the style
// paints into and that is then copied into the port.
class CStyleCanvas {
 public:
  // The image is at least 1 by 1, because a QImage with a zero side is null and cannot be painted
  // on. Filling it with the port's back colour matters where the style leaves pixels untouched,
  // such as outside rounded corners: those are copied into the port as well.
  CStyleCanvas(CGrafPort* port, const CLocalRect& area)
      : fPort(port), fArea(area), fImage(std::max<int>(1, area.GetWidth()), std::max<int>(1, area.GetHeight()), QImage::Format_RGB32) {
    fImage.fill(ToQColor(port->GetBackColor()));
  }
  QImage& Image() { return fImage; }
  // The image's rectangle of a window-local rectangle.
  QRect Local(const CLocalRect& r) const {
    // Controls are placed in window coordinates, but the image starts at 0, 0. With the area at
    // left 100, a rectangle at left 104 lands at 4.
    return QRect(r.fLeft - fArea.fLeft, r.fTop - fArea.fTop, r.GetWidth(), r.GetHeight());
  }
  // The painter on the image must be ended before this call, so that its drawing is finished when
  // the pixels are read.
  void CopyToPort() {
    // An empty area still has a 1 by 1 image, which has no place in the port.
    if (fArea.IsEmpty()) return;
    CopyIntoPort(*PortOfImage(fImage), fPort, fArea);
  }

 private:
  CGrafPort* fPort;
  CLocalRect fArea;
  QImage fImage;
};

QStyle::State BaseState(const CNativeControl& control) {
  QStyle::State state = QStyle::State_None;
  if (control.IsActive()) state |= QStyle::State_Enabled | QStyle::State_Active;
  return state;
}

// Overwrites the state and the palette, so flags such as State_Sunken must be added after this
// call. The palette's colour group is set along with the state, so that an inactive control gets
// its greyed colours as well as the disabled state.
void InitOption(QStyleOption* option, QStyle* style, const CNativeControl& control,
                const QRect& rect) {
  option->rect = rect;
  option->state = BaseState(control);
  option->palette = style->standardPalette();
  option->palette.setCurrentColorGroup(control.IsActive() ? QPalette::Active : QPalette::Disabled);
}

RGBColor TextColorOf(const CNativeControl& control) {
  return control.IsActive() ? kTextColor : kInactiveTextColor;
}

// --- the kinds

void DrawPushButton(CNativeControl& control, CGrafPort* port, CPortStateSaver& saver) {
  const CLocalRect bounds = control.GetBounds();
  // Just the button part counts as pressed here. The other kinds test for their own part codes or
  // for any part at all.
  const bool pressed = control.GetHilite() == kControlButtonPart;
  if (QStyle* style = Style()) {
    CStyleCanvas canvas(port, bounds);
    QPainter painter(&canvas.Image());
    QStyleOptionButton option;
    InitOption(&option, style, control, canvas.Local(bounds));
    option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (control.IsDefault()) option.features |= QStyleOptionButton::DefaultButton;
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter);
    painter.end();
    canvas.CopyToPort();
  } else {
    PortFill(port, bounds, pressed ? RGBColor{0x8888, 0x8888, 0x8888} : RGBColor{0xEEEE, 0xEEEE, 0xEEEE});
    PortFrame(port, bounds, kTextColor);
  }
  // The clip is narrowed after the bevel is drawn. The title is not shortened, and one that is too
  // wide must not run out over the neighbours.
  saver.ClipTo(bounds);
  SetPortFont(port, control);
  const int16_t width = port->TextWidth(control.GetTitle().data(), static_cast<int32_t>(control.GetTitle().size()));
  // A title 50 wide in a button 80 wide starts 15 pixels from the left. A wider title than the
  // button gives a negative offset, so both of its ends are clipped and its middle shows.
  const auto x = static_cast<int16_t>(bounds.fLeft + (bounds.GetWidth() - width) / 2);
  PortText(port, x, CentredBaseline(port, bounds), control.GetTitle(), TextColorOf(control));
}

void DrawCheckOrRadio(CNativeControl& control, CGrafPort* port, CPortStateSaver& saver, bool radio) {
  const CLocalRect bounds = control.GetBounds();
  constexpr int16_t kBox = 13;
  // The indicator is a 13 pixel square at the left edge, centred in height: in a control 18 high
  // it starts 2 pixels down. The bottom is filled in on the next line, once the top is known.
  CLocalRect box(bounds.fLeft, static_cast<int16_t>(bounds.fTop + (bounds.GetHeight() - kBox) / 2),
                 static_cast<int16_t>(bounds.fLeft + kBox), 0);
  box.fBottom = static_cast<int16_t>(box.fTop + kBox);
  const bool pressed = control.GetHilite() != kControlNoPart;
  const int32_t value = control.GetValue32();
  // The whole control is painted: its view is opaque.
  PortFill(port, bounds, port->GetBackColor());
  if (QStyle* style = Style()) {
    CStyleCanvas canvas(port, box);
    QPainter painter(&canvas.Image());
    QStyleOptionButton option;
    InitOption(&option, style, control, canvas.Local(box));
    // Value 1 is on, 2 is the mixed state, and other values are off. The plain branch below has
    // one mark for all nonzero values, so mixed looks like on there.
    option.state |= value == 1 ? QStyle::State_On : value == 2 ? QStyle::State_NoChange : QStyle::State_Off;
    if (pressed) option.state |= QStyle::State_Sunken;
    style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option, &painter);
    painter.end();
    canvas.CopyToPort();
  } else {
    PortFill(port, box, pressed ? RGBColor{0xAAAA, 0xAAAA, 0xAAAA} : RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    PortFrame(port, box, kTextColor);
    if (value != 0) {
      CLocalRect mark = box;
      mark.Shrink(3);
      PortFill(port, mark, kTextColor);
    }
  }
  // From here the clip covers the whole control, so the title can use the space right of the
  // indicator. It starts 5 pixels after the box, at fLeft + 18.
  saver.ClipTo(bounds);
  SetPortFont(port, control);
  PortText(port, static_cast<int16_t>(box.fRight + 5), CentredBaseline(port, bounds), control.GetTitle(),
           TextColorOf(control));
}

void DrawPopup(CNativeControl& control, CGrafPort* port, CPortStateSaver& saver) {
  const CLocalRect bounds = control.GetBounds();
  constexpr int16_t kArrowWidth = 20;
  // Any highlighted part draws the popup as pressed, since the control acts as one piece.
  const bool pressed = control.GetHilite() != kControlNoPart;
  if (QStyle* style = Style()) {
    CStyleCanvas canvas(port, bounds);
    QPainter painter(&canvas.Image());
    QStyleOptionComboBox option;
    InitOption(&option, style, control, canvas.Local(bounds));
    option.editable = false;
    option.frame = true;
    if (pressed) option.state |= QStyle::State_Sunken | QStyle::State_On;
    style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter);
    painter.end();
    canvas.CopyToPort();
  } else {
    PortFill(port, bounds, RGBColor{0xEEEE, 0xEEEE, 0xEEEE});
    PortFrame(port, bounds, kTextColor);
  }
  // The value counts items from 1. Value 0, or one past the last item, leaves the popup with its
  // frame and no text.
  const int32_t index = control.GetValue32() - 1;
  const auto& items = control.GetPopupItems();
  if (index < 0 || index >= static_cast<int32_t>(items.size())) return;
  CLocalRect textArea = bounds;
  // Keeps the text 6 pixels off the left edge and clear of the 20 pixels at the right where the
  // arrow is. A popup 120 wide leaves 94 for the text.
  textArea.fLeft = static_cast<int16_t>(textArea.fLeft + 6);
  textArea.fRight = static_cast<int16_t>(textArea.fRight - kArrowWidth);
  saver.ClipTo(textArea);
  // Comes before MacTruncateText, which measures with the port's current font.
  SetPortFont(port, control);
  PortText(port, textArea.fLeft, CentredBaseline(port, bounds),
           MacTruncateText(port, items[static_cast<size_t>(index)], textArea.GetWidth()), TextColorOf(control));
}

// Static text: the lines of the text, broken at carriage returns and
// wrapped at spaces to the control's width; no background.
void DrawStaticText(CNativeControl& control, const std::string& text, CGrafPort* port,
                    CPortStateSaver& saver) {
  const CLocalRect bounds = control.GetBounds();
  saver.ClipTo(bounds);
  SetPortFont(port, control);
  FontInfo info;
  port->GetFontInfo(&info);
  const int lineHeight = info.ascent + info.descent + info.leading;
  const int width = bounds.GetWidth();
  // `y` is the baseline of the current line, so `y - info.ascent` is its top. Drawing stops at the
  // first line whose top reaches the bottom of the bounds; a line that is partly inside is still
  // drawn and clipped.
  int y = bounds.fTop + info.ascent;
  size_t start = 0;
  while (start < text.size() && y - info.ascent < bounds.fBottom) {
    size_t end = start, lastBreak = std::string::npos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
      // Measures from the start of the line up to and including this character. The test `end >
      // start` lets the first character through even if it is wider than the control, so a line
      // takes at least one character and the outer loop moves on.
      if (port->TextWidth(text.data() + start, static_cast<int32_t>(end + 1 - start)) > width && end > start) break;
      if (text[end] == ' ') lastBreak = end;
      ++end;
    }
    // Three cases are left: at a line end the control character is skipped, at an overflow with a
    // space the line ends there and the space is dropped, and otherwise the line stops at `end`.
    // If "ab c" fits and "ab cd" does not, `end` is 4 and `lastBreak` is 2, so "ab" is drawn and
    // the next line starts at 3 with "cd". A long word without a space is split.
    size_t lineEnd = end, next = end;
    if (end < text.size() && (text[end] == '\r' || text[end] == '\n')) {
      next = end + 1;
    } else if (end < text.size() && lastBreak != std::string::npos) {
      lineEnd = lastBreak;
      next = lastBreak + 1;
    }
    PortText(port, bounds.fLeft, static_cast<int16_t>(y), text.substr(start, lineEnd - start),
             TextColorOf(control));
    start = next;
    y += lineHeight;
  }
}

void DrawBevelPiece(QStyle* style, QPainter& painter, const CNativeControl& control,
                    const QRect& rect, bool pressed, QStyle::PrimitiveElement arrow) {
  QStyleOption option;
  InitOption(&option, style, control, rect);
  option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
  style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
  // PE_CustomBase stands for no arrow and is never handed to the style.
  if (arrow != QStyle::PE_CustomBase) {
    QStyleOption arrowOption = option;
    // The arrow has 3 pixels of space on each side, so a piece of 15 by 15 gets an arrow of 9 by
    // 9. The copied option keeps the pressed and enabled state, so arrow and bevel agree.
    arrowOption.rect = rect.adjusted(3, 3, -3, -3);
    style->drawPrimitive(arrow, &arrowOption, &painter);
  }
}

// A scroll bar's track colour and frame colour.
QColor TrackColor(const QPalette& palette) { return palette.color(QPalette::Window).darker(108); }
// This and the track colour are used both for the bar itself and for the background of its cached
// pieces. They must stay the same in both places, or the pieces would show as patches on the bar.
QColor FrameColor(const QPalette& palette) { return palette.color(QPalette::Mid); }

// The style draws a tall bar slowly (its rasterizer hands every long list
// of spans to worker threads), and every scroll step draws the bar at
// least once. So the bar's arrows and thumb are drawn by the style once
// for each size and state, over the track and the stretch of the bar's
// frame that lies under them, and copied from then on; the track and the
// frame are plain fills.
class CScrollBarPieces {
 public:
  // Holds what the picture of a piece depends on apart from the style. Anything new that Draw
  // takes from the control must be added here, or a picture made for another state would be
  // copied.
  struct SKey {
    int16_t fWidth, fHeight;
    QStyle::PrimitiveElement fArrow;  // PE_CustomBase for the thumb
    bool fPressed, fActive;
    uint8_t fFrameEdges;  // which of the piece's edges the bar's frame runs along
    // Gives std::map its ordering, member by member, and takes in new members by itself.
    auto operator<=>(const SKey&) const = default;
  };

  static const CGrafPort& Get(QStyle* style, const CNativeControl& control, const CLocalRect& bounds,
                              const CLocalRect& piece, bool pressed, QStyle::PrimitiveElement arrow) {
    // One bit for each shared edge: 1 left, 2 top, 4 right, 8 bottom. A piece touching the left,
    // top and right of the bar gets 7, one touching just left and right gets 5. They need
    // different pictures because the frame line lies under different edges.
    const auto edges = static_cast<uint8_t>(
        (piece.fLeft == bounds.fLeft ? 1 : 0) | (piece.fTop == bounds.fTop ? 2 : 0) |
        (piece.fRight == bounds.fRight ? 4 : 0) | (piece.fBottom == bounds.fBottom ? 8 : 0));
    const SKey key{piece.GetWidth(), piece.GetHeight(), arrow, pressed, control.IsActive(), edges};
    auto& cache = Cache();
    auto found = cache.find(key);
    if (found != cache.end()) return *found->second;
    // Sizes change with the window and the content: the cache stays small.
    if (cache.size() >= kMaxPieces) cache.clear();
    return *cache.emplace(key, Draw(style, control, bounds, piece, pressed, arrow)).first->second;
  }

 private:
  static constexpr size_t kMaxPieces = 64;

  static std::map<SKey, std::unique_ptr<CGrafPort>>& Cache() {
    static std::map<SKey, std::unique_ptr<CGrafPort>> cache;
    return cache;
  }

  static std::unique_ptr<CGrafPort> Draw(QStyle* style, const CNativeControl& control,
                                         const CLocalRect& bounds, const CLocalRect& piece, bool pressed,
                                         QStyle::PrimitiveElement arrow) {
    const QPalette palette = style->standardPalette();
    QImage image(std::max<int>(1, piece.GetWidth()), std::max<int>(1, piece.GetHeight()),
                 QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the bevel may leave some uncovered, so the track goes
    // in first, then the frame lines, then the bevel over both.
    image.fill(TrackColor(palette));
    QPainter painter(&image);
    // The frame's lines along the piece's edges, pixel for pixel as the
    // bar's own frame lies under it.
    const int w = image.width(), h = image.height();
    if (piece.fLeft == bounds.fLeft) painter.fillRect(0, 0, 1, h, FrameColor(palette));
    if (piece.fTop == bounds.fTop) painter.fillRect(0, 0, w, 1, FrameColor(palette));
    if (piece.fRight == bounds.fRight) painter.fillRect(w - 1, 0, 1, h, FrameColor(palette));
    if (piece.fBottom == bounds.fBottom) painter.fillRect(0, h - 1, w, 1, FrameColor(palette));
    // Drawn at 0, 0 and not at the piece's place in the bar, so one picture serves the thumb at
    // any position with the same size, state and edges.
    DrawBevelPiece(style, painter, control, QRect(0, 0, piece.GetWidth(), piece.GetHeight()), pressed,
                   arrow);
    painter.end();
    return PortOfImage(image);
  }
};

void DrawScrollBar(CNativeControl& control, CGrafPort* port) {
  const CLocalRect bounds = control.GetBounds();
  CLocalRect up, down, track, thumb;
  control.GetScrollBarGeometry(&up, &down, &track, &thumb);
  const bool vertical = control.IsVerticalBar();
  const int16_t hilite = control.GetHilite();
  if (QStyle* style = Style()) {
    const QPalette palette = style->standardPalette();
    // The order matters: the track covers the whole bar, the frame lies on it, and the pieces are
    // copied over both.
    PortFill(port, bounds, FromQColor(TrackColor(palette)));
    PortFrame(port, bounds, FromQColor(FrameColor(palette)));
    const auto copyPiece = [&](const CLocalRect& piece, bool pressed, QStyle::PrimitiveElement arrow) {
      // A cached piece has at least one pixel each way, so an empty piece must be skipped before
      // it is looked up.
      if (piece.IsEmpty()) return;
      CopyIntoPort(CScrollBarPieces::Get(style, control, bounds, piece, pressed, arrow), port, piece);
    };
    copyPiece(up, hilite == kControlUpButtonPart,
              vertical ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowLeft);
    copyPiece(down, hilite == kControlDownButtonPart,
              vertical ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight);
    // An inactive bar shows its arrows and track without a thumb, as in the plain branch below.
    if (!thumb.IsEmpty() && control.IsActive())
      copyPiece(thumb, hilite == kControlIndicatorPart, QStyle::PE_CustomBase);
  } else {
    PortFill(port, bounds, RGBColor{0xDDDD, 0xDDDD, 0xDDDD});
    PortFrame(port, bounds, kTextColor);
    PortFrame(port, up, kTextColor);
    PortFrame(port, down, kTextColor);
    if (!thumb.IsEmpty() && control.IsActive()) {
      PortFill(port, thumb, RGBColor{0xAAAA, 0xAAAA, 0xAAAA});
      PortFrame(port, thumb, kTextColor);
    }
  }
}

void DrawLittleArrows(CNativeControl& control, CGrafPort* port) {
  const CLocalRect bounds = control.GetBounds();
  CLocalRect up = bounds, down = bounds;
  // The lower half starts where the upper one ends, so there is neither a gap nor an overlap. With
  // an odd height the lower one takes the extra pixel: 23 splits into 11 and 12.
  up.fBottom = static_cast<int16_t>(bounds.fTop + bounds.GetHeight() / 2);
  down.fTop = up.fBottom;
  const int16_t hilite = control.GetHilite();
  if (QStyle* style = Style()) {
    CStyleCanvas canvas(port, bounds);
    QPainter painter(&canvas.Image());
    DrawBevelPiece(style, painter, control, canvas.Local(up), hilite == kControlUpButtonPart,
                   QStyle::PE_IndicatorArrowUp);
    DrawBevelPiece(style, painter, control, canvas.Local(down), hilite == kControlDownButtonPart,
                   QStyle::PE_IndicatorArrowDown);
    painter.end();
    canvas.CopyToPort();
  } else {
    PortFill(port, bounds, RGBColor{0xEEEE, 0xEEEE, 0xEEEE});
    PortFrame(port, up, kTextColor);
    PortFrame(port, down, kTextColor);
  }
}

void DrawProgressBar(CNativeControl& control, CGrafPort* port) {
  const CLocalRect bounds = control.GetBounds();
  // At least 1, so that the division below is defined when minimum and maximum are equal.
  const int32_t range = std::max<int32_t>(1, control.GetMaximum32() - control.GetMinimum32());
  const int32_t done = control.GetValue32() - control.GetMinimum32();
  // The canvas is used with or without a style, since QPainter can paint into a QImage in both
  // cases.
  CStyleCanvas canvas(port, bounds);
  QPainter painter(&canvas.Image());
  const QRect all = canvas.Local(bounds);
  QStyle* style = Style();
  const QPalette palette = style ? style->standardPalette() : QPalette();
  if (style) {
    QStyleOptionProgressBar option;
    InitOption(&option, style, control, all);
    option.minimum = 0;
    option.maximum = 1000;
    // The style draws just the empty groove. The filled part is painted by hand below, so these
    // three values do not carry the control's progress.
    option.progress = 0;
    style->drawControl(QStyle::CE_ProgressBarGroove, &option, &painter);
  } else {
    painter.fillRect(all, Qt::white);
    painter.setPen(Qt::black);
    // A one pixel pen draws a rectangle's right and bottom lines one pixel beyond its size, so it
    // is made smaller by one to stay in the image.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
  }
  const QColor fill = style ? palette.color(QPalette::Highlight) : QColor(Qt::darkGray);
  const QRect inside = all.adjusted(1, 1, -1, -1);
  if (control.IsIndeterminate()) {
    // Moving stripes, a step every tick of the clock.
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count() / 16;
    painter.setClipRect(inside);
    painter.fillRect(inside, fill.lighter(150));
    // Stripes are 8 wide and repeat each 16 pixels, so an offset of 0 to 15 gives a seamless
    // cycle. The first starts up to 16 pixels left of the inside, so that no hole opens at the
    // edge as the pattern moves right; the clip cuts what sticks out.
    for (int x = inside.left() - 16 + static_cast<int>(ticks % 16); x < inside.right(); x += 16)
      painter.fillRect(QRect(x, inside.top(), 8, inside.height()), fill);
  } else if (done > 0) {
    QRect bar = inside;
    // The product is taken in 64 bits, because width times a large value could overflow 32. With
    // 198 pixels inside, a range of 50 and 25 done, the bar is 99 wide.
    bar.setWidth(static_cast<int>(static_cast<int64_t>(inside.width()) * done / range));
    painter.fillRect(bar, fill);
  }
  painter.end();
  canvas.CopyToPort();
}

// A light tint of the highlight colour, because selected text keeps its normal dark colour on top
// of it.
RGBColor SelectionColor() {
  const QColor highlight = Style() ? Style()->standardPalette().color(QPalette::Highlight).lighter(160)
                                   : QColor(0xCC, 0xCC, 0xFF);
  return FromQColor(highlight);
}

// A multi-line text: its lines from the top left, scrolled, with the
// selection on each line it covers and the caret on its own line.
void DrawEditLines(CNativeControl& control, CGrafPort* port, bool focused) {
  const CLocalRect bounds = control.GetBounds();
  const CTextEditRecord* record = control.GetTextEdit();
  const std::string& text = record->GetText();
  // The lines carry byte offsets into `text`, with `fEnd` after the last character drawn. Clip and
  // font are already set by DrawEditText, and the widths below depend on that.
  const std::vector<CNativeControl::SEditLine> lines = control.GetEditLines();
  const int height = control.GetEditLineHeight();
  FontInfo info;
  port->GetFontInfo(&info);
  const int32_t selStart = record->GetSelStart();
  const int32_t selEnd = record->GetSelEnd();
  // Turns a text offset into a window x by measuring from the start of its line, so `offset` must
  // not lie before `line.fStart`.
  const auto xAt = [&](const CNativeControl::SEditLine& line, int32_t offset) {
    return static_cast<int16_t>(bounds.fLeft + port->TextWidth(text.data() + line.fStart, offset - line.fStart));
  };
  for (size_t row = 0; row < lines.size(); ++row) {
    const int top = bounds.fTop + static_cast<int>(row) * height - control.GetEditScroll();
    if (top + height <= bounds.fTop) continue;
    if (top >= bounds.fBottom) break;
    const CNativeControl::SEditLine& line = lines[row];
    const auto lineTop = static_cast<int16_t>(top);
    const auto lineBottom = static_cast<int16_t>(top + height);
    // The selection is filled before the line's text, which is then drawn over it. Without focus
    // neither selection nor caret appears.
    if (focused && selEnd > selStart && selStart <= line.fEnd && selEnd >= line.fStart) {
      const int16_t left = xAt(line, std::max(selStart, line.fStart));
      // A selection that goes on past the line's end covers the rest of it.
      const bool goesOn = selEnd > line.fEnd && row + 1 < lines.size();
      const int16_t right = goesOn ? bounds.fRight : xAt(line, std::min(selEnd, line.fEnd));
      PortFill(port, CLocalRect(left, lineTop, right, lineBottom), SelectionColor());
    }
    PortText(port, bounds.fLeft, static_cast<int16_t>(top + info.ascent),
             text.substr(static_cast<size_t>(line.fStart), static_cast<size_t>(line.fEnd - line.fStart)),
             TextColorOf(control));
  }
  if (focused && selEnd == selStart) {
    // The caret shows when the selection is empty. It may belong to a row that is scrolled out of
    // view, in which case the clip hides it. Indexing with `row` needs at least one line, also for
    // an empty text.
    const size_t row = CNativeControl::EditLineOf(lines, selStart);
    const int top = bounds.fTop + static_cast<int>(row) * height - control.GetEditScroll();
    const int16_t x = xAt(lines[row], selStart);
    PortFill(port, CLocalRect(x, static_cast<int16_t>(top), static_cast<int16_t>(x + 1), static_cast<int16_t>(top + height)),
             kTextColor);
  }
}

void DrawEditText(CNativeControl& control, CGrafPort* port, CPortStateSaver& saver) {
  const CLocalRect bounds = control.GetBounds();
  const CTextEditRecord* record = control.GetTextEdit();
  const bool focused = control.HasKeyboardFocus() && control.IsActive();
  // The frame lies 2 pixels outside the text, the focus ring 3 and 4, and
  // the view paints 5 pixels around the text.
  CLocalRect area = bounds;
  area.Grow(5);
  // Clears the whole margin, which also removes a focus ring left from an earlier draw. This has
  // to come before the ring and the frame.
  PortFill(port, area, port->GetBackColor());
  CLocalRect frame = bounds;
  frame.Grow(2);
  // The ring is drawn 1 and 2 pixels outside `frame`, which is 3 and 4 outside the text. The call
  // saves and restores the port's state by itself, within the saver of Draw.
  if (focused) MacDrawThemeFocusRect(port, frame, true);
  if (QStyle* style = Style()) {
    CStyleCanvas canvas(port, frame);
    QPainter painter(&canvas.Image());
    QStyleOptionFrame option;
    InitOption(&option, style, control, canvas.Local(frame));
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter);
    painter.end();
    canvas.CopyToPort();
  } else {
    PortFill(port, frame, RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    PortFrame(port, frame, kTextColor);
  }
  // From here on the drawing stays within the text rectangle, so long text, selection and caret
  // cannot paint over the frame.
  saver.ClipTo(bounds);
  SetPortFont(port, control);
  if (control.IsMultiLine()) {
    DrawEditLines(control, port, focused);
    return;
  }
  const std::string& text = record->GetText();
  const int16_t baseline = CentredBaseline(port, bounds);
  // The x of the place after the first `n` bytes. A single line is not scrolled: it starts at the
  // left edge and is cut at the right.
  const auto widthTo = [&](int32_t n) {
    return static_cast<int16_t>(bounds.fLeft + port->TextWidth(text.data(), n));
  };
  FontInfo info;
  port->GetFontInfo(&info);
  // Selection and caret share this height, the font's ascent and descent around the baseline, and
  // not the full height of the control.
  const int16_t top = static_cast<int16_t>(baseline - info.ascent);
  const int16_t bottom = static_cast<int16_t>(baseline + info.descent);
  if (focused && record->GetSelEnd() > record->GetSelStart()) {
    const CLocalRect selection(widthTo(record->GetSelStart()), top, widthTo(record->GetSelEnd()), bottom);
    PortFill(port, selection, SelectionColor());
  }
  PortText(port, bounds.fLeft, baseline, text, TextColorOf(control));
  if (focused && record->GetSelEnd() == record->GetSelStart()) {
    const int16_t x = widthTo(record->GetSelStart());
    PortFill(port, CLocalRect(x, top, static_cast<int16_t>(x + 1), bottom), kTextColor);
  }
}

void DrawTriangle(CNativeControl& control, CGrafPort* port) {
  const CLocalRect bounds = control.GetBounds();
  CStyleCanvas canvas(port, bounds);
  QPainter painter(&canvas.Image());
  if (QStyle* style = Style()) {
    QStyleOption option;
    InitOption(&option, style, control, canvas.Local(bounds));
    // A nonzero value points the arrow down, zero points it right. The plain branch draws the same
    // square for both.
    style->drawPrimitive(control.GetValue32() != 0 ? QStyle::PE_IndicatorArrowDown
                                                   : QStyle::PE_IndicatorArrowRight,
                         &option, &painter);
  } else {
    painter.fillRect(canvas.Local(bounds).adjusted(3, 3, -3, -3), Qt::black);
  }
  painter.end();
  canvas.CopyToPort();
}

}  // namespace

// ---------------------------------------------------------------- theme frames

void MacDrawThemePrimaryGroup(CGrafPort* port, const CLocalRect& rect, bool active) {
  if (port == nullptr || rect.IsEmpty()) return;
  CPortStateSaver saver(port);
  // An etched frame: a shadow line with a light line beside it. Only the
  // frame's pixels change; the inside keeps what is there.
  const QStyle* style = Style();
  const QColor window = style ? style->standardPalette().color(QPalette::Window) : QColor(0xEC, 0xEC, 0xEC);
  const QColor shadow = active ? window.darker(135) : window.darker(112);
  // Both frames are one pixel smaller than `rect`, and the light one is moved by 1, 1, so together
  // they just fill it. For 0, 0 to 100, 50 the dark one ends at 99, 49 and the light one runs from
  // 1, 1 to 100, 50.
  CLocalRect dark = rect;
  dark.fRight = static_cast<int16_t>(dark.fRight - 1);
  dark.fBottom = static_cast<int16_t>(dark.fBottom - 1);
  CLocalRect light = dark;
  light.Offset(1, 1);
  PortFrame(port, light, RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  // Drawn last, so the shadow line wins where the two frames cross.
  PortFrame(port, dark, FromQColor(shadow));
}

void MacDrawThemeListBoxFrame(CGrafPort* port, const CLocalRect& rect, bool active) {
  if (port == nullptr || rect.IsEmpty()) return;
  CPortStateSaver saver(port);
  const QStyle* style = Style();
  const QPalette palette = style ? style->standardPalette() : QPalette();
  // An inactive list takes the disabled group's colour, and the call below lightens it further.
  const QColor dark = style ? palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::Dark)
                            : QColor(0x66, 0x66, 0x66);
  PortFrame(port, rect, FromQColor(active ? dark : dark.lighter(130)));
}

void MacDrawThemeFocusRect(CGrafPort* port, const CLocalRect& rect, bool hasFocus) {
  if (port == nullptr) return;
  CPortStateSaver saver(port);
  // Without focus the ring is painted in the port's back colour, which erases an earlier one. The
  // back colour must then match what surrounds the rectangle.
  const RGBColor ring = hasFocus ? (Style() ? FromQColor(Style()->standardPalette().color(QPalette::Highlight))
                                           : RGBColor{0x3333, 0x6666, 0xCCCC})
                                 : port->GetBackColor();
  for (int16_t i = 1; i <= 2; ++i) {
    CLocalRect r = rect;
    r.Grow(i);
    PortFrame(port, r, ring);
  }
}

void MacDrawThemeListViewHeader(CGrafPort* port, const CLocalRect& rect, bool active) {
  if (port == nullptr || rect.IsEmpty()) return;
  CPortStateSaver saver(port);
  QStyle* style = Style();
  if (style == nullptr) {
    PortFill(port, rect, RGBColor{0xEEEE, 0xEEEE, 0xEEEE});
    PortFrame(port, rect, RGBColor{0x8888, 0x8888, 0x8888});
    return;
  }
  CStyleCanvas canvas(port, rect);
  QPainter painter(&canvas.Image());
  QStyleOptionHeader option;
  // The header fills the canvas, so the image's own rectangle serves as the place. The option is
  // set up by hand because InitOption needs a control. No label is given to the style: just the
  // section's background is drawn.
  option.rect = canvas.Image().rect();
  option.state = active ? (QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised)
                        : QStyle::State_Raised;
  option.palette = style->standardPalette();
  option.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Disabled);
  option.orientation = Qt::Horizontal;
  style->drawControl(QStyle::CE_HeaderSection, &option, &painter);
  painter.end();
  canvas.CopyToPort();
}

void CNativeControl::Draw(CGrafPort* port) {
  if (port == nullptr || !fVisible || fBounds.IsEmpty()) return;
  // One saver covers the whole draw, so the functions below may change the port freely. Those that
  // draw text also get the saver itself, to narrow the clip through ClipTo.
  CPortStateSaver saver(port);
  switch (fKind) {
    case kControlPushButtonProc:
      DrawPushButton(*this, port, saver);
      break;
    case kControlCheckBoxProc:
      DrawCheckOrRadio(*this, port, saver, false);
      break;
    case kControlRadioButtonProc:
      DrawCheckOrRadio(*this, port, saver, true);
      break;
    case kControlPopupButtonProc:
      DrawPopup(*this, port, saver);
      break;
    case kControlStaticTextProc:
      DrawStaticText(*this, fStaticText, port, saver);
      break;
    case kControlScrollBarLiveProc:
      DrawScrollBar(*this, port);
      break;
    case kControlLittleArrowsProc:
      DrawLittleArrows(*this, port);
      break;
    case kControlProgressBarProc:
      DrawProgressBar(*this, port);
      break;
    case kControlEditTextProc:
      DrawEditText(*this, port, saver);
      break;
    case kControlTriangleProc:
      DrawTriangle(*this, port);
      break;
    // A kind without a case draws nothing and leaves the port as it was.
    default:
      break;
  }
}

// Measures with the font now set in `port`, so the caller must set it first. Text that fits comes
// back unchanged.
std::string MacTruncateText(const CGrafPort* port, const std::string& text, int width) {
  auto widthOf = [port](const std::string& s) { return port->TextWidth(s.data(), static_cast<int32_t>(s.size())); };
  if (widthOf(text) <= width) return text;
  // The ellipsis is a single byte in the Mac Roman encoding, so text is taken as one byte a
  // character and can be shortened byte by byte.
  const std::string ellipsis(1, static_cast<char>(0xC9));
  std::string cut = text;
  while (!cut.empty() && widthOf(cut + ellipsis) > width) cut.pop_back();
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  // Spaces before the ellipsis were dropped, so a cut at "Save " gives "Save" and the ellipsis. If
  // nothing fits, the ellipsis is returned alone, even when it is wider than `width`; a caller
  // needing a hard limit must clip.
  return cut + ellipsis;
}


}  // namespace NSRavlin
