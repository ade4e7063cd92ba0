#pragma once
// Base of the framework's serialisable records. A derived record writes
// itself with Pack and offers a constructor that reads it back from a
// CMedia*.

namespace NSRavlin {

class CMedia;

class CABCFormat {
 public:
  CABCFormat() = default;
  CABCFormat(const CABCFormat&) = default;
  CABCFormat& operator=(const CABCFormat&) = default;

  // Virtual operations, in this order.
  virtual void Pack(CMedia* media) const = 0;
  virtual ~CABCFormat();
};

}  // namespace NSRavlin
