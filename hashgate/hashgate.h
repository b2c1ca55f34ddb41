/* Hashgate: MD5 digests of texts for the projector password challenge. */
#ifndef HASHGATE_H
#define HASHGATE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(HASHGATE_BUILDING)
#define HASHGATE_API __attribute__((visibility("default")))
#else
#define HASHGATE_API
#endif

/* Digest of the text's characters with the given algorithm identifier (MD5 is
 * 0x8003) into 16 bytes; nonzero on success. out is cleared first. */
HASHGATE_API uint8_t getStrHash(const char* input, uint8_t* out, int32_t algorithm);

/* Appends the 32 upper-case hex digits of MD5(input) to the text in out.
 * input is read up to 40 characters. Always 0. */
HASHGATE_API int32_t makeMD5(char* out, const char* input);

#ifdef __cplusplus
}
#endif

#endif
