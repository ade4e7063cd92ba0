/*
 * Holds a whole text file in memory and hands it out word by word or line by line. Read fills the
 * buffer, the read methods move one position through it, and PutValue appends to the end for Write
 * to store in one go. Value and line reads finish by skipping separators, so the position stands
 * on the next value or at the end, where they give empty texts and raise nothing. Open comes
 * before Read, and Create before Write.
 */
#include "portable/File/FileStream.h"

#include "Core/Foundation/Debug.h"
#include "portable/File/FileManager2.h"
#include "portable/File/XFileBase.h"

using NSRavlin::COpenFile;

namespace {

bool IsSeparator(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

}  // namespace

CFileStream::CFileStream() = default;

CFileStream::~CFileStream() = default;

void CFileStream::Open(const NSRavlin::CFileSpec& file) {
  if (!file.DoesFileExist()) _Assert("FileStream", __LINE__);
  if (fFile) {
    _Assert("FileStream", __LINE__);
    return;
  }
  fFile = std::make_unique<COpenFile>(&file);
}

void CFileStream::Create(const NSRavlin::CFileSpec& file, const NSRavlin::CFileCreator& creator,
                         const NSRavlin::CFileType& type) {
  if (fFile) {
    _Assert("FileStream", __LINE__);
    return;
  }
  fFile = std::make_unique<COpenFile>(&file, &creator, &type);
}

void CFileStream::Close() {
  if (!fFile) return;
  // Taken out of the member first, so the stream counts as closed even when closing raises.
  const std::unique_ptr<COpenFile> file = std::move(fFile);
  file->Close();
}

void CFileStream::Reset() {
  fBufferStr.clear();
  fPos = 0;
}

void CFileStream::Read() {
  if (!fFile) {
    _Assert("FileStream", __LINE__);
    return;
  }
  const int32_t size = fFile->GetSize();
  if (size <= 0 || uint32_t(size) > CFileManager2::kMaxFileSize)
    throw XFileBase(XFileBase::kMajorAbort, CFileManager2::kNotAQuorvexFileText);
  // Read into a local text, so an error leaves the old buffer and position as they were.
  std::string text(size_t(size), '\0');
  fFile->Read(size, text.data());
  fBufferStr = std::move(text);
  fPos = 0;
  SkipSeparators();
}

void CFileStream::Write() {
  if (!fFile) {
    _Assert("FileStream", __LINE__);
    return;
  }
  if (fBufferStr.size() > CFileManager2::kMaxFileSize) {
    // Dropped while the error leaves: the unfinished file is discarded.
    const std::unique_ptr<COpenFile> unfinished = std::move(fFile);
    throw XFileBase(XFileBase::kMajorAbort, CFileManager2::kTooLargeText);
  }
  if (!fBufferStr.empty()) fFile->Write(int32_t(fBufferStr.size()), fBufferStr.data());
}

void CFileStream::SkipSeparators() {
  while (fPos < fBufferStr.size() && IsSeparator(fBufferStr[fPos])) ++fPos;
}

bool CFileStream::FindValueAndMove(const std::string& text) {
  const size_t found = fBufferStr.find(text, fPos);
  if (found == std::string::npos) return false;
  // Remembers where the match starts, not where the search began, so RestorePos returns to the
  // found text itself.
  fPosMemory = uint32_t(found);
  fPos = uint32_t(found + text.size());
  SkipSeparators();
  return true;
}

void CFileStream::RestorePos() { fPos = fPosMemory; }

void CFileStream::GetValue(std::string& value) {
  const size_t start = std::min<size_t>(fPos, fBufferStr.size());
  size_t end = start;
  while (end < fBufferStr.size() && !IsSeparator(fBufferStr[end])) ++end;
  value.assign(fBufferStr, start, end - start);
  fPos = uint32_t(end);
  SkipSeparators();
}

void CFileStream::GetToEndOfLine(std::string& text) {
  const size_t start = std::min<size_t>(fPos, fBufferStr.size());
  // The LF behind the CR is passed with the separators, and so are blank lines and the indent of
  // the next line.
  size_t end = fBufferStr.find('\r', start);
  if (end == std::string::npos) end = fBufferStr.size();
  text.assign(fBufferStr, start, end - start);
  fPos = uint32_t(end);
  SkipSeparators();
}

// Looks at the next value without taking it: the position is put back, and only the scratch string
// changes.
bool CFileStream::CompareValue(const std::string& text) {
  const uint32_t at = fPos;
  GetValue(fCacheStr);
  fPos = at;
  return fCacheStr == text;
}

void CFileStream::SkipValue() { GetValue(fCacheStr); }

void CFileStream::SkipLine() { GetToEndOfLine(fCacheStr); }

void CFileStream::SkipBackLine() {
  size_t at = std::min<size_t>(fPos, fBufferStr.size());
  // The first step finds the CR that ends the previous line, the second the CR before that line.
  // In "A\r\nB\r\nC", from C, the steps reach 4 and 1, and skipping separators lands on B. With no
  // earlier CR the start of the text is used.
  for (int i = 0; i < 2 && at > 0; ++i) {
    const size_t cr = fBufferStr.rfind('\r', at - 1);
    at = cr == std::string::npos ? 0 : cr;
  }
  fPos = uint32_t(at);
  SkipSeparators();
}

void CFileStream::PutValue(const std::string& text) { fBufferStr += text; }

std::string CFileStream::GetFileVersionStr() {
  const uint32_t before = fPos;
  if (!FindValueAndMove("[Header]")) return "Not Valid";
  const size_t version = fBufferStr.find("Version", fPos);
  if (version == std::string::npos) {
    // The header search has already moved the position, so it is put back.
    fPos = before;
    return "Not Valid";
  }
  size_t end = fBufferStr.find_first_of("\r\n", version);
  if (end == std::string::npos) end = fBufferStr.size();
  const std::string line = fBufferStr.substr(version, end - version);
  // Exactly one line end is passed, and no other separators, so the position is the true start of
  // the next line, even if that line is empty or indented.
  if (end < fBufferStr.size() && fBufferStr[end] == '\r') ++end;
  if (end < fBufferStr.size() && fBufferStr[end] == '\n') ++end;
  fPos = uint32_t(end);
  return line;
}
