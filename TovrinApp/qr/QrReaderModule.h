#pragma once

// The QR reader that the program loads on its first scan, as a module of its
// own: the barcode library it wraps stays out of the process (and its start
// and memory) until a code is looked for. Plain C at the seam, so that no C++
// exception or type crosses it.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever the calls below change their meaning.
#define TOVRIN_QR_READER_INTERFACE 1

typedef int (*TovrinQrReaderInterface)(void);
// Called once per code found, with its text as the reader decoded it.
typedef void (*TovrinQrFound)(void* context, const char* text, size_t length);
// Looks for QR codes in an 8-bit luminance image whose rows lie `stride`
// bytes apart; `thorough` also tries rotated and harder-to-read codes.
// 0 when the search ran (whether or not it found anything), -1 when the
// reader failed.
typedef int (*TovrinQrRead)(const unsigned char* luminance, int width, int height, int stride,
                            int thorough, TovrinQrFound found, void* context);

#ifdef __cplusplus
}
#endif
