// TIMESTAMP_STRUCT: the date-time record of the database layer and of the export stream
// (16 bytes: year, month, day, hour, minute, second as 16-bit numbers, then the fraction in
// nanoseconds as a 32-bit number). platform/odbc maps it onto the driver's own struct.
#pragma once

#include <cstdint>

typedef struct tagTIMESTAMP_STRUCT {
    int16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t fraction;
} TIMESTAMP_STRUCT;

static_assert(sizeof(TIMESTAMP_STRUCT) == 16, "the date-time record is 16 bytes");
