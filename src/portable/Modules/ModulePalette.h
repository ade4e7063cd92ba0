#pragma once
// The module palette: the categories of module types, in palette order,
// and the places of each, a type id or a gap. The factory registers the
// types in this order, which gives every type its category and its place.

#include <span>

namespace ModulePalette {

// A place without a type.
constexpr unsigned char kGap = 0;

struct SCategory {
  const char* fName;
  std::span<const unsigned char> fPlaces;
};

// The editor's palette.
extern const std::span<const SCategory> kCategories;

}  // namespace ModulePalette
