#pragma once
// Small stateless helpers every layer of the editor shares: enumeration and
// byte conversions for molecule bodies and patch files, number texts, patch
// and file names, name characters, help ids and resource texts.

#include <cstdint>
#include <string>

#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

namespace NSRavlin {
class CFileSpec;
class CLocalRect;
}  // namespace NSRavlin

namespace Utils {

// The characters the synthesizer accepts in names: space (0x20) to '}'
// (0x7D), backslash included.
extern const char kQuorvexChars[];

EContext UByteToContext(unsigned char value);
unsigned char ContextToUByte(EContext context);
EContext UByteToPolyPart(unsigned char value);
EContext BoolToPolyPart(bool isPoly);
bool PolyPartToBool(EContext context);
ECableColor ULongToCableColor(uint32_t value);
unsigned char KeyboardMorphAssignToUByte(EKeyboardMorphAssign assign);
EKeyboardMorphAssign UByteToKeyboardMorphAssign(unsigned char value);

std::string IntToStr(int32_t value);
// Fixed-point text with exactly `decimals` digits after the point.
std::string FloatToStr(double value, unsigned char decimals);

// Plain texts of the resource file (string id kind 4), cut to 100
// characters.
void GetResourceString(int32_t stringID, std::string& text);
std::string GetResourceString(int32_t stringID);

bool IsQuorvexChar(char c);
// Replaces every other character by a space; true when any was replaced.
bool RemoveNonQuorvexChars(std::string& text);
// The one rule for the patch file's extension in a name: ".pch" in any
// letter case, as the file dialogs and the file types match it
// ("MYPATCH.PCH" is a patch file as "mypatch.pch" is).
// Where it first stands in the text; npos when nowhere.
std::string::size_type FindPatchFileExtention(const std::string& text);
bool EndsWithPatchFileExtention(const std::string& text);
// Removes a trailing ".pch".
void RemovePatchFileExtention(std::string& text);
// The file's name without its ".pch", cut to a patch name's length, with
// the characters synth names do not allow replaced; kNewPatchName when
// nothing but blanks would be left (a file named ".pch").
std::string MakePatchNameFromFileName(const NSRavlin::CFileSpec& file);
// The file name (without extension) under which a patch is saved.
std::string MakeFileNameFromPatchName(const std::string& patchName);
// Removes every character that cannot stand inside one file name; true
// when any was removed.
bool RemoveNonFileChars(std::string& text);

uint32_t GetContextHelpIDForModule(unsigned char moduleType);
uint32_t GetContextHelpIDForParameter(unsigned char moduleType, unsigned char paramNo);

TPixel GetRectCenter(const NSRavlin::CLocalRect& rect);

}  // namespace Utils
