#pragma once
// Enumerations every layer of the editor shares. Their numeric values are
// what molecule bodies and patch files carry, so they never change.

// The area of a patch a module or parameter belongs to; the toolbar's
// morph knobs count as a third area.
enum EContext : unsigned char { kMono = 0, kPoly = 1, kToolbar = 2 };

enum ECableColor : unsigned char {
  kCableColorAudio = 0,
  kCableColorControl = 1,
  kCableColorLogic = 2,
  kCableColorMstSlv = 3,
  kCableColorUser1 = 4,
  kCableColorUser2 = 5,
  kCableColorNoSignal = 6
};

enum EModuleColor : unsigned char {
  kModuleColorNone = 0,
  kModuleColorRed = 1,
  kModuleColorGreen = 2,
  kModuleColorBlue = 3,
  kModuleColorYellow = 4
};

enum EModuleABCode : unsigned char { kABCodeNormal = 0, kABCodeForceB2A = 1 };

// The keyboard source of a morph group.
enum EKeyboardMorphAssign : unsigned char { kOff = 0, kVelocity = 1, kNote = 2 };
