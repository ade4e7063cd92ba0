#pragma once
// The editor's creator code and the types of its files. Files carry no
// type codes here: they are told apart by their extension.

#include "Core/Foundation/PortFileType.h"
#include "portable/Utility/EditorConstants.h"

inline const NSRavlin::CFileCreator kMacCreator(kCreator);
inline const NSRavlin::CFileType kPatchFileType("Patch", kPatchFileExtention, kMacPatchFileIdString);
inline const NSRavlin::CFileType kPatchListFileType("Patch list", ".pchList", "PCHL");
inline const NSRavlin::CFileType kPrefFileType("Pref", ".prf", "TEXT");
