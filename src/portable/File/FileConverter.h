#pragma once
// Small text helpers of the converters of older files.

#include <cstdint>
#include <string>

class CFileConverter {
 public:
  // "[" name "]".
  void MakeHeader(const std::string& name, std::string& out) const;
  // "[" name number "]".
  void MakeMarker(const std::string& name, std::string& out, uint16_t number) const;
  // "Module " number.
  void MakeModuleHeaderText(std::string& out, uint16_t number) const;
  // The decimal number at `position` of the text; 0 when there is none.
  int32_t GetIndexLong(const std::string& text, size_t position);

 protected:
  std::string fCaseStr;  // work string
};
