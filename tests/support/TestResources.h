#pragma once
// Resources for tests: make the program's resource services (the string
// manager, dialog layouts, COpenResourceFile on the application's file) serve
// the texts and bytes a test gives, without a resource file on disk.
//
//   testsupport::InstallStringResource("RSTR", 1000, "1 {One} 2 {Two}");
//   char text[101];
//   NSRavlin::GetMaxedResourceString(401000001, text, 100);  // "One"
//
// Texts are taken as the program's 8-bit (Mac Roman) bytes, as they stand.

#include <cstdint>
#include <string>

namespace testsupport {

// Sets resource (type, id) of the application's resource file, replacing one
// there. When no application resource file is open, the real one is opened
// (QUORVEX_RESOURCE_DIR), else an empty one in memory stands in.
void InstallResource(const char* type, int16_t id, const std::string& bytes);

// The same for a text resource ('RSTR', 'RALR', 'RMNU'); also creates the
// string manager when there is none and flushes it, so the new text is read.
void InstallStringResource(const char* type, int16_t id, const std::string& text);

// Makes the compiled test resource file (tests/resources, built next to the
// program's own) the application's resource file; false when it is missing.
bool UseTestResourceFile();

// Makes the program's real resource file the application's resource file;
// false when it is missing.
bool UseApplicationResourceFile();

// Where the build puts the test resource file.
std::string TestResourceFilePath();

}  // namespace testsupport
