#pragma once
// Text at the edge to Qt: the program's Mac Roman bytes to and from Qt's
// strings (window titles, menu texts, the clipboard, typed characters).

#include <QString>
#include <string>

namespace NSRavlin {

// `length` < 0: up to the terminating zero.
QString MacRomanToQString(const char* text, int length = -1);
// Characters Mac Roman has no code for become `replacement`.
std::string QStringToMacRoman(const QString& text, char replacement = '?');

}  // namespace NSRavlin
