#pragma once
// One scrollable axis: a data range, the visible part of it, the step of
// one arrow click and (CDimension) the pixel span showing the visible part.
//
// Values are signed 32-bit data units; the pixel span is signed 16-bit. The
// visible part may lie outside the data range; only the "Limited"
// operations and those built on them keep it inside.

#include <cstdint>

namespace NSRavlin {

class CDimensionState {
 public:
  // The step size that means one tenth of the visible range.
  static constexpr int32_t kAutomaticStepSize = -50;

  CDimensionState() = default;
  // The whole range start..end visible, automatic step.
  CDimensionState(int32_t start, int32_t end);

  // The step size is not compared.
  bool IsEqual(const CDimensionState& other) const;

  int32_t GetStart() const;
  int32_t GetEnd() const;
  int32_t GetVisibleStart() const;
  int32_t GetVisibleEnd() const;
  int32_t GetRange() const;
  int32_t GetVisibleRange() const;

  // The visible part is not adjusted by these.
  void SetStart(int32_t start);
  void SetEnd(int32_t end);
  void SetVisibleStart(int32_t visibleStart);
  void SetVisibleEnd(int32_t visibleEnd);
  void SetVisibleRange(int32_t visibleStart, int32_t visibleEnd);
  // Move the visible part keeping its size, not limited to the data range.
  void SetVisibleStartKeepRange(int32_t visibleStart);
  void SetVisibleEndKeepRange(int32_t visibleEnd);
  // Moves the visible part keeping its size, as far as the range allows.
  void SetVisibleStartLimitedKeepRange(int32_t visibleStart);
  // Sets the visible part, shifted (not cut) into the range; its size is
  // cut only where it exceeds the whole range.
  void SetVisibleRangeLimited(int32_t visibleStart, int32_t visibleEnd);

  void StepUp();
  void StepDown();
  void PageUp();
  void PageDown();
  void MagnifyIn();
  void MagnifyOut();
  void MagnifyInAtPosition(int32_t position);
  void MagnifyOutAtPosition(int32_t position);
  void MagnifyOutMax();

  void SetStepSize(int32_t stepSize) { fStepSize = stepSize; }
  int32_t GetStepSize() const { return fStepSize; }
  // The stored step size, or one tenth of the visible range when automatic.
  int32_t GetEvaluatedStepSize() const;
  int32_t GetPageSize() const;

  // Asserts start <= end and visible start <= visible end; always true.
  bool DebugValidate() const;

  int32_t fStart = 0;
  int32_t fEnd = 0;
  int32_t fVisibleStart = 0;
  int32_t fVisibleEnd = 0;
  int32_t fStepSize = kAutomaticStepSize;
};

class CDimension {
 public:
  CDimension() = default;
  CDimension(int32_t start, int32_t end);

  const CDimensionState& GetDimState() const;
  void SetDimState(const CDimensionState& state);

  int32_t GetStart() const;
  int32_t GetEnd() const;
  int32_t GetVisibleStart() const;
  int32_t GetVisibleEnd() const;
  int32_t GetRange() const;
  int32_t GetVisibleRange() const;
  void SetStart(int32_t start);
  void SetEnd(int32_t end);
  void SetVisibleStart(int32_t visibleStart);
  void SetVisibleRange(int32_t visibleStart, int32_t visibleEnd);

  void SetPixelRange(int16_t pixelStart, int16_t pixelEnd);
  int16_t GetPixelStart() const;
  int16_t GetPixelEnd() const;
  int16_t GetPixelRange() const;

  // Whole data units per pixel, rounded up, at least 1.
  int32_t GetUnitsPerPixel() const;
  // Distances.
  int32_t ScalePixelToValue(int16_t pixels) const;
  int16_t ScaleValueToPixel(int32_t value) const;
  // Positions.
  int32_t PixelToValue(int16_t pixel) const;
  int16_t ValueToPixel(int32_t value) const;

  bool IsEqual(const CDimension& other) const;
  bool IsAllDataVisible() const;
  bool IsAnyDataVisible() const;

  // The state's invariants and pixel start <= pixel end; always true.
  bool DebugValidate() const;

  CDimensionState fDimState;
  int16_t fPixelStart = 0;
  int16_t fPixelEnd = 0;
};

}  // namespace NSRavlin
