#include "Jpeg/jmemorysrc.h"

#include <jerror.h>

namespace NSRavlin {

namespace {

// The end-of-image marker handed over once the data has run out.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// Marker codes the scan count tells apart.
constexpr JOCTET kFirstFrameCode = 0xC0;
constexpr JOCTET kFirstRestartCode = 0xD0;
constexpr JOCTET kStartOfImageCode = 0xD8;
constexpr JOCTET kStartOfScanCode = 0xDA;

void init_source(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<my_source_mgr*>(cinfo->src);
  src->start_of_file = TRUE;
}

boolean fill_input_buffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<my_source_mgr*>(cinfo->src);
  if (src->start_of_file && src->n_bytes > 0) {
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<size_t>(src->n_bytes);
  } else {
    // Nothing more: a truncated image ends here. Handing the block over
    // again would feed its header in as image data.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = kEndOfImage;
    src->pub.bytes_in_buffer = sizeof(kEndOfImage);
  }
  src->start_of_file = FALSE;
  return TRUE;
}

void skip_input_data(j_decompress_ptr cinfo, long num_bytes) {
  auto* src = reinterpret_cast<my_source_mgr*>(cinfo->src);
  if (num_bytes <= 0) return;
  while (num_bytes > static_cast<long>(src->pub.bytes_in_buffer)) {
    num_bytes -= static_cast<long>(src->pub.bytes_in_buffer);
    const bool atEnd = !src->start_of_file;
    (void)fill_input_buffer(cinfo);
    if (atEnd) return;  // skipping past the end: only the end marker is left
  }
  src->pub.next_input_byte += num_bytes;
  src->pub.bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

void term_source(j_decompress_ptr) {}

}  // namespace

void jpeg_memory_src(j_decompress_ptr cinfo, const void* buffer, int n) {
  if (cinfo->src == nullptr) {
    auto* src = static_cast<my_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(my_source_mgr)));
    src->buffer = static_cast<const JOCTET*>(buffer);
    src->n_bytes = n < 0 ? 0 : n;
    src->start_of_file = TRUE;
    cinfo->src = &src->pub;
  }
  jpeg_source_mgr* pub = cinfo->src;
  pub->init_source = init_source;
  pub->fill_input_buffer = fill_input_buffer;
  pub->skip_input_data = skip_input_data;
  pub->resync_to_restart = jpeg_resync_to_restart;
  pub->term_source = term_source;
  pub->bytes_in_buffer = 0;
  pub->next_input_byte = nullptr;
}

long jpeg_memory_scans(const void* buffer, int n) {
  const auto* data = static_cast<const JOCTET*>(buffer);
  const size_t size = n < 0 ? 0 : static_cast<size_t>(n);
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != kStartOfImageCode) return 0;
  long scans = 0;
  size_t at = 2;
  for (;;) {
    // A marker is 0xFF, any fill bytes 0xFF, then a code other than 0. The
    // library finds markers alike between segments and inside scan data,
    // where 0xFF 0 is a data byte and restart markers are passed over.
    while (at < size && data[at] != 0xFF) ++at;
    while (at < size && data[at] == 0xFF) ++at;
    if (at >= size) return scans;
    const JOCTET code = data[at++];
    if (code == 0) continue;
    if (code == JPEG_EOI) return scans;
    // Codes that carry no length: the library passes over these or stops
    // at them; searching on counts at least what it reads.
    if (code < kFirstFrameCode || (code >= kFirstRestartCode && code <= kStartOfImageCode)) continue;
    if (code == kStartOfScanCode) ++scans;
    if (size - at < 2) return scans;
    const size_t length = static_cast<size_t>(data[at]) << 8 | data[at + 1];
    at += length < 2 ? 2 : length;
  }
}

}  // namespace NSRavlin
