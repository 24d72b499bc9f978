// Helpers private to the record table code.
#pragma once

#include <ravlin/record.h>

#if defined(__GNUC__)
#define SEI_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define SEI_PRINTF(a, b)
#endif

// Writes a formatted text into a message buffer of SEI_MESSAGE_SIZE.
void SeiMessage(char *message, const char *format, ...) SEI_PRINTF(2, 3);
