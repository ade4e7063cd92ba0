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

// The scans the library could start reading these bytes: the start-of-scan
// markers met walking the data as the library walks it (a segment skipped
// by its length, anything else searched for the next marker, to the end of
// the image). Never fewer than the library reads, so a limit on it bounds
// the decoder's passes before it runs; 0 when the data does not start as a
// JPEG image. Linear in `n`.
long jpeg_memory_scans(const void* buffer, int n);

}  // namespace NSRavlin
