#pragma once
// The constants every part of the editor shares: the patch file's
// extension and type code, the creator code, the characters a name may
// hold, and the kinds of the image resources.

#include <cstddef>

inline constexpr const char kPatchFileExtention[] = ".pch";
inline constexpr const char kMacPatchFileIdString[] = "PCH ";
inline constexpr const char kCreator[] = "ZELK";
// The name File > New offers, and that a patch gets from a file whose name
// leaves nothing once its extension is dropped (".pch").
inline constexpr const char kNewPatchName[] = "New patch";

// Printable ASCII from the space to '}', without the backslash: 93
// characters, in order.
inline constexpr const char kAllowedCharsInName[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}";
static_assert(sizeof kAllowedCharsInName - 1 == 93);

inline constexpr const char kJPEGResourceType[] = "JPEG";
inline constexpr const char kBMPResourceType[] = "BMP ";
inline constexpr const char kRavlinRCOLResourceType[] = "RCOL";

// True for a character that kAllowedCharsInName holds.
constexpr bool IsAllowedCharInName(char c) {
  for (std::size_t i = 0; i + 1 < sizeof kAllowedCharsInName; ++i)
    if (kAllowedCharsInName[i] == c) return true;
  return false;
}
