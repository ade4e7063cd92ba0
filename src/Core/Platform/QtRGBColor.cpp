// Colours the desktop gives: its selection colour and the colour picker.

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QGuiApplication>
#include <QPalette>

#include "Core/Graphics/RGBColor.h"

namespace NSRavlin {

namespace {

CRGBColor FromQColor(const QColor& c) {
  return CRGBColor(static_cast<uint16_t>(c.red() << 8), static_cast<uint16_t>(c.green() << 8),
                   static_cast<uint16_t>(c.blue() << 8));
}

}  // namespace

CRGBColor CRGBColor::GetHighLightColor() {
  // The desktop's text selection colour; a light blue when none is known.
  if (QGuiApplication::instance() != nullptr)
    return FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
  return CRGBColor(0xB400, 0xD500, 0xFE00);
}

bool CRGBColor::LetUserPick(const char* prompt) {
  // The picker is a widget: it needs the widget application the program
  // runs; without one (tests, tools) the user cannot pick.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  QColor start(fRed >> 8, fGreen >> 8, fBlue >> 8);
  QColor chosen = QColorDialog::getColor(start, nullptr, QString::fromLatin1(prompt ? prompt : ""));
  if (!chosen.isValid()) return false;
  *this = FromQColor(chosen);
  return true;
}

}  // namespace NSRavlin
