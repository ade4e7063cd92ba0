#pragma once
// The platform's resource files: open files by reference number, one of them
// current, resources by four-character type and 16-bit id. The files are of
// the layout in Core/ResourceFileFormat.h and are read whole and checked
// (magic, index bounds, checksum, no resource named twice, no data shared
// between resources or with the header and index) when opened, so a
// damaged file is refused at once instead of failing later, and opening
// never takes more memory than about twice the file's size.
//
// The application's own resource file is found next to the program, else in
// the folder that QUORVEX_RESOURCE_DIR names. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace NSRavlin {

// Platform result codes, as MacResError reports them.
constexpr int16_t kMacNoErr = 0;
constexpr int16_t kMacFileNotFound = -43;
constexpr int16_t kMacMemFull = -108;
constexpr int16_t kMacResNotFound = -192;
constexpr int16_t kMacResFileNotFound = -193;
constexpr int16_t kMacMapReadErr = -199;  // a damaged resource file

// Opens a resource file and makes it current: its reference number, or -1
// with MacResError telling why (kMacResFileNotFound, kMacMapReadErr, or
// kMacMemFull when all 32767 reference numbers belong to open files).
// `problem`, when given, receives a sentence for the user.
int16_t MacOpenResFile(const std::string& path, std::string* problem = nullptr);
void MacCloseResFile(int16_t refNum);
int16_t MacCurResFile();
void MacUseResFile(int16_t refNum);
int16_t MacResError();
bool MacIsResFileOpen(int16_t refNum);

// The data of a resource of one file (no search of other files); null with
// MacResError kMacResNotFound when it has none, kMacResFileNotFound when the
// file is not open.
const std::vector<unsigned char>* MacFindResource(int16_t refNum, uint32_t type, int16_t id);

// The application's resource file. Finds, opens and checks it and makes it
// current; on failure writes what is wrong and where it was looked for to
// standard error and returns false. The program stops then: it cannot show
// a single text without its resources. A second call does nothing.
bool MacOpenApplicationResourceFile();
// Its reference number; -1 until opened (or installed by a test).
int16_t MacGetApplicationResFile();
// The path of the file the program would open; empty when none was found.
// `tried` receives every place looked at.
std::string MacFindApplicationResourcePath(std::vector<std::string>* tried = nullptr);

// For tests: a resource file that lives in memory only, and resources set in
// any open file (replacing one of the same type and id).
int16_t MacNewMemoryResFile();
void MacSetResource(int16_t refNum, const char* type, int16_t id, const void* data, size_t size);
void MacSetApplicationResFile(int16_t refNum);

}  // namespace NSRavlin
