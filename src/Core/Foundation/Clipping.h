#pragma once
// A piece of clipboard data: a type of 1 to 4 characters ("TEXT") and an
// owned copy of the bytes. CDynamicClipping can offer its data in other
// types on request (nothing in the program makes one).

#include <cstdint>

namespace NSRavlin {

class CClipping {
 public:
  // Asserts a type of 1 to 4 characters; copies type and data.
  CClipping(const char* type, int32_t size, const unsigned char* data);
  CClipping(const CClipping& other);
  CClipping& operator=(const CClipping& other);
  ~CClipping();

  const char* GetType() const { return fType; }
  int32_t GetSize() const { return fSize; }
  const unsigned char* GetData() const { return fData; }

 private:
  void CopyFrom(const char* type, int32_t size, const unsigned char* data);

  char fType[5] = {};
  int32_t fSize = 0;
  unsigned char* fData = nullptr;
};

class CDynamicClipping {
 public:
  CDynamicClipping(const char* type, int32_t size, const unsigned char* data);
  virtual ~CDynamicClipping();
  CDynamicClipping(const CDynamicClipping&) = delete;
  CDynamicClipping& operator=(const CDynamicClipping&) = delete;

  virtual bool CanConvertToType(const char* type) const;
  virtual void Convert(const char* type, int32_t* size, unsigned char** data);

  bool CanType(const char* type) const;
  // A new[] copy of the data in the type (the caller deletes it).
  void Get(const char* type, int32_t* size, unsigned char** data);

 private:
  int32_t fSize = 0;
  unsigned char* fData = nullptr;
  char fType[5] = {};
};

}  // namespace NSRavlin
