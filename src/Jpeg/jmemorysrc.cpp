#include "Jpeg/jmemorysrc.h"

#include <jerror.h>

namespace NSRavlin {

namespace {

// The end-of-image marker handed over once the data has run out.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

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

}  // namespace NSRavlin
