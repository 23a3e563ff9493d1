// NextRecordID: unique record identifiers from the counter file "license.sys" in the current
// folder. The file holds one record of 40 bytes (anything after it is left alone):
//   0..9    kept byte for byte
//   10..15  site code, the first part of every identifier
//   16..29  running number, 14 decimal digits with leading zeros (leading blanks are read too)
//   30..39  kept byte for byte
// An identifier is the site code followed by the new running number (20 characters).
#pragma once

#include "platform/core/CString.h"

#define RECORD_ID_FILE "license.sys"

// Opens the file read-write with an exclusive lock, adds 1 to the running number, writes the
// record back to disk and sets id. FALSE, with id and the file unchanged and no message, when
// the file is missing (it is never created), locked by another caller (no waiting), shorter than
// 40 bytes, or its running number is not a number or already 99999999999999. A file error while
// reading or writing shows "File Exception during ID generation." and gives FALSE.
BOOL NextRecordID(CString* id);
