// The export-stream field helpers: every column a record writer or reader puts into the stream
// goes through these, so that all tables share one encoding per column kind.
//   text       the archive's string form (length prefix, then the Windows-1252 bytes)
//   date-time  the 16 bytes of TIMESTAMP_STRUCT, field by field, little-endian
//   long binary a 32-bit length, then the bytes; no data block travels as length 0
// Each returns the archive so calls can be chained. Archive errors (a read past the end)
// pass to the caller as CArchiveException.
#pragma once

#include "platform/core/Archive.h"
#include "platform/core/Collections.h"
#include "platform/core/CString.h"
#include "platform/core/Timestamp.h"

class CLongBinary;

CArchive& ArchiveWriteText(CArchive& ar, const CString& text);
// Reads a text. Read into a text column of a set that is reading a record (ReadRecord), a text
// longer than the column is cut to the column's maximum.
CArchive& ArchiveReadText(CArchive& ar, CString& text);
CArchive& ArchiveWriteTimestamp(CArchive& ar, const TIMESTAMP_STRUCT& ts);
CArchive& ArchiveReadTimestamp(CArchive& ar, TIMESTAMP_STRUCT& ts);
// Writes the length (0 without a data block), then the bytes in pieces of at most 32768.
CArchive& ArchiveWriteLongBinary(CArchive& ar, CLongBinary& lb);
// Frees an existing block; length 0 leaves the long binary without a block. A length larger
// than what is left in the stream raises the end-of-file archive exception before anything is
// allocated.
CArchive& ArchiveReadLongBinary(CArchive& ar, CLongBinary& lb);
// Bytes left in a loading archive: from its logical position to the end of its file.
ULONGLONG ArchiveRemainingBytes(CArchive& ar);
// Copies the next `count` bytes of a loading archive to `out` (or steps over them when `out` is
// null) in pieces of at most 32768 bytes: never more than one piece is held. A read past the end
// raises the end-of-file archive exception; a write error, the file exception.
void ArchiveCopyBytes(CArchive& ar, CFile* out, ULONGLONG count);

// Reads a whole file into data. FALSE (data empty) when the file cannot be opened, silently, or
// when reading fails, with "Failed to open " + path shown. The path is mapped to this system's
// form first.
BOOL ReadFileBytes(CByteArray& data, const CString& path);
// Reads the whole of an open file from its start into data. FALSE (data empty), silently, when
// it cannot be read whole.
BOOL ReadOpenFileBytes(CByteArray& data, CFile& file);
