#pragma once
// The editor's creator code and the types of its files. Files carry no
// type codes here: they are told apart by their extension.

#include "Core/PortFileType.h"

inline const NSRavlin::CFileCreator kMacCreator("ZELK");
inline const NSRavlin::CFileType kPatchFileType("Patch", ".pch", "PCH ");
inline const NSRavlin::CFileType kPatchListFileType("Patch list", ".pchList", "PCHL");
inline const NSRavlin::CFileType kPrefFileType("Pref", ".prf", "TEXT");
