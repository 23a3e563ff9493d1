// Metafiles: reading Windows metafiles (WMF, plain or with the placeable prefix) and enhanced
// metafiles (EMF) from bytes or files, enumerating their records and playing them onto a DC.
// Symbol drawings arrive inside export files, so every byte here is outside input: each record
// is checked against the data before anyone sees it, and a record that does not fit ends the
// enumeration with FALSE. Record fields are read by byte offset (WMF records are only 2-byte
// aligned), never through a wider type.
#pragma once

#include "platform/gdi/CDC.h"

#include <vector>

// ---------------------------------------------------------------- Windows metafiles

// One record: its size in 16-bit words (the header of 3 words included), its function number and
// its parameters. Aligned to 2 bytes only, as records lie in the file.
#pragma pack(push, 2)
struct METARECORD {
    DWORD rdSize;
    WORD rdFunction;
    WORD rdParm[1];
};
#pragma pack(pop)
typedef METARECORD* LPMETARECORD;

// The objects a playback has created, indexed as the records number them; empty slots are NULL.
struct HANDLETABLE {
    HGDIOBJ objectHandle[1];
};
typedef HANDLETABLE* LPHANDLETABLE;

// Function numbers of the records the player knows.
enum : WORD {
    META_EOF = 0x0000,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SAVEDC = 0x001E,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_PATBLT = 0x061D,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_EXTTEXTOUT = 0x0A32,
    META_CREATEPALETTE = 0x00F7,
};

// A loaded metafile: its bytes (without the placeable prefix) and the object count of its header.
struct MetaFileData {
    std::vector<BYTE> bytes;
    WORD objectCount = 0;
    bool placeable = false;
    RECT placeableBounds{};   // logical units of the placeable prefix
    WORD unitsPerInch = 0;
};
typedef MetaFileData* HMETAFILE;

typedef int (*MFENUMPROC)(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data);

// A metafile from its bytes: a placeable file (22-byte prefix with the key 0x9AC6CDD7; its
// checksum is not enforced) or a plain one (18-byte header of type 1 or 2, header size 9 words,
// version 0x0100 or 0x0300). NULL when the header is not one of these. The records are checked
// only as they are enumerated.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
// The same from a file; NULL when it cannot be read or is not a metafile.
HMETAFILE GetMetaFile(LPCTSTR path);
// The metafile's bytes (without a placeable prefix): with data NULL the size only; otherwise the
// number of bytes copied, 0 when the buffer is too small.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID data);
BOOL DeleteMetaFile(HMETAFILE metafile);

// Hands every record, META_EOF included, to the callback in order, with a pointer into the
// metafile's own bytes: changes the callback makes to a record stay in the metafile and are what
// a later enumeration, playback or GetMetaFileBitsEx sees. Before a record is handed over its size
// is checked (at least 3 words, inside the data); a record that fails ends the enumeration with
// FALSE. FALSE also when the callback returns 0; TRUE after META_EOF or when the data ends on a
// record boundary. The handle table has one slot per object of the header; objects that records
// create are deleted at the end, and the DC's state is saved before and restored after.
BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data);
// Plays one record: state records, object creation (into the first free slot of the table),
// selection and deletion, lines, shapes, pattern blits and text. A record too short for its
// parameters, an unknown record or a slot outside the table is not played (FALSE). The record
// must be one that EnumMetaFile handed over (its size already checked).
BOOL PlayMetaFileRecord(HDC hdc, LPHANDLETABLE table, LPMETARECORD record, UINT objectCount);
// Plays every record; FALSE when a record is malformed (playback stops there).
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);

// ---------------------------------------------------------------- enhanced metafiles

struct ENHMETARECORD {
    DWORD iType;
    DWORD nSize;   // bytes, a multiple of 4
    DWORD dParm[1];
};
typedef const ENHMETARECORD* LPENHMETARECORD;

enum : DWORD {
    EMR_HEADER = 1, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_EOF = 14, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30, EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47, EMR_LINETO = 54,
    EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87,
    EMR_POLYPOLYGON16 = 91,
};
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;

struct EnhMetaFileData {
    std::vector<DWORD> words;   // the bytes, kept 4-byte aligned
    UINT byteCount = 0;
    WORD handleCount = 0;
    RECT bounds{};              // device units of the recording
};
typedef EnhMetaFileData* HENHMETAFILE;

typedef int (*ENHMFENUMPROC)(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handleCount,
                             LPARAM data);

// An enhanced metafile from its bytes: the first record a header (type 1, the signature " EMF",
// its byte count inside the data). NULL otherwise.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
HENHMETAFILE GetEnhMetaFile(LPCTSTR path);
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* data);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// Hands every record to the callback in order, the header first and EMR_EOF last. Each record's
// size is checked first (at least 8, a multiple of 4, inside the data); a record that fails ends
// the enumeration with FALSE, as does a callback returning 0. With a rectangle the picture's
// bounds are mapped onto it (records that set a mapping of their own replace that mapping). The
// DC's state is saved before and restored after; slot 0 of the table stands for the metafile.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE metafile, ENHMFENUMPROC proc, LPVOID data, const RECT* rect);
// Plays one record: the equivalents of the Windows metafile subset (state, objects, 16- and
// 32-bit polygons and polylines, shapes, text). Stock objects are selected by an index with the
// high bit set. Records that are too short, unknown or that name a slot outside the table are
// not played (FALSE).
BOOL PlayEnhMetaFileRecord(HDC hdc, LPHANDLETABLE table, const ENHMETARECORD* record, UINT handleCount);
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect);

// Little-endian fields of a record by byte offset.
inline WORD ReadWordAt(const void* base, size_t offset) {
    const BYTE* p = static_cast<const BYTE*>(base) + offset;
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
inline DWORD ReadDwordAt(const void* base, size_t offset) {
    const BYTE* p = static_cast<const BYTE*>(base) + offset;
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
inline void WriteWordAt(void* base, size_t offset, WORD value) {
    BYTE* p = static_cast<BYTE*>(base) + offset;
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}
inline void WriteDwordAt(void* base, size_t offset, DWORD value) {
    WriteWordAt(base, offset, static_cast<WORD>(value));
    WriteWordAt(base, offset + 2, static_cast<WORD>(value >> 16));
}
