#pragma once
// A JPEG data source over one block of memory.
//
// At the end of the block the source hands the library an end-of-image
// marker (with a warning), so a truncated image ends instead of being read
// again from its start.

#include <cstdio>

#include <jpeglib.h>

namespace NSRavlin {

// The source record: the library's source manager first.
struct my_source_mgr {
  jpeg_source_mgr pub;
  const JOCTET* buffer;  // the whole JPEG data
  int n_bytes;           // its length
  boolean start_of_file; // true until the first refill
};

// Installs the memory source on a decompressor. The record lives in the
// library's permanent pool; a second call on the same decompressor keeps
// the first buffer.
void jpeg_memory_src(j_decompress_ptr cinfo, const void* buffer, int n);

}  // namespace NSRavlin
