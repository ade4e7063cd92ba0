#include "Core/Interface/InputSource.h"

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

namespace {
CInputSource* gInputSource = nullptr;
}  // namespace

CInputSource* CInputSource::Get() { return gInputSource; }

CInputSource* CInputSource::Set(CInputSource* source) {
  CInputSource* previous = gInputSource;
  gInputSource = source;
  return previous;
}

CScriptedInput::CScriptedInput() { fPrevious = Set(this); }

CScriptedInput::~CScriptedInput() {
  // Scripts nest: the last made goes first. Out of order, the source
  // installed later is left alone.
  if (Get() == this)
    Set(fPrevious);
  else
    _Assert(__FILE__, __LINE__);
}

void CScriptedInput::MoveTo(int16_t x, int16_t y) {
  fMouse.fX = x;
  fMouse.fY = y;
}

void CScriptedInput::MoveBy(int16_t dx, int16_t dy) {
  fMouse.fX = static_cast<int16_t>(fMouse.fX + dx);
  fMouse.fY = static_cast<int16_t>(fMouse.fY + dy);
}

}  // namespace NSRavlin
