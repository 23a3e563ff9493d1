// Metafile loading, record enumeration and playback for Windows and enhanced metafiles, from the
// public descriptions of both formats. Every size and count in a record is checked against the
// record before it is used.
#include "platform/gdi/Metafile.h"

#include "platform/core/Codepage.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// Compared against the first DWORD of the data to tell whether a 22-byte placeable header comes
// before the standard header.
constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kMetaHeaderSize = 18;
constexpr size_t kEnhHeaderMinSize = 88;
// Caps both the width and height of an embedded image, so its 32-bit copy is at most 4096 × 4096 ×
// 4 bytes.
constexpr int kMaxDibSide = 4096;

// The DC's save level below which a playing metafile may not restore: the state saved by the
// enumeration itself.
thread_local int t_playbackFloor = 0;

// Returns an empty vector for a NULL path or a file that cannot be opened. A size of 0 then fails
// the length checks in the setters, which return NULL.
std::vector<BYTE> ReadWholeFile(LPCTSTR path) {
    if (!path)
        return {};
    std::ifstream in(static_cast<const char*>(AfxMapPath(path)), std::ios::binary);
    if (!in)
        return {};
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

short SignedWord(WORD w) { return static_cast<short>(w); }

// The handle table is read as a plain array of HGDIOBJ. The enumerators build it from a vector
// sized to the metafile's object count, and every index must be checked against that count before
// use.
HGDIOBJ* Slots(LPHANDLETABLE table) { return table->objectHandle; }

// Puts a newly made object into a slot, deleting what the slot held before.
void StoreObject(LPHANDLETABLE table, UINT index, std::unique_ptr<CGdiObject> object) {
    // The table owns what its slots hold: the replaced object is freed here and the rest are freed
    // by DeleteAllObjects when enumeration ends.
    HGDIOBJ* slots = Slots(table);
    delete slots[index];
    slots[index] = object.release();
}

// The first empty slot, or `count` when there is none.
UINT FirstFreeSlot(LPHANDLETABLE table, UINT count) {
    // Windows metafile creation records name no slot, so each new object goes into the lowest
    // empty one.
    HGDIOBJ* slots = Slots(table);
    UINT i = 0;
    while (i < count && slots[i])
        ++i;
    return i;
}

// Runs after the DC has been restored. A DC that still selects one of these objects keeps its
// shared data, so freeing them here does not stop the DC drawing with it.
void DeleteAllObjects(std::vector<HGDIOBJ>& slots) {
    for (HGDIOBJ& object : slots) {
        delete object;
        object = nullptr;
    }
}

// A packed device-independent bitmap (header, colour table, bits) of `size` bytes as a colour
// bitmap; FALSE for anything but an uncompressed 1, 4, 8, 24 or 32-bit image that fits.
BOOL BitmapFromPackedDib(const BYTE* dib, size_t size, CBitmap& bitmap) {
    // 40 is the size of a BITMAPINFOHEADER, the smallest header that can be read; the fields below
    // come from its fixed offsets.
    if (size < 40)
        return FALSE;
    const DWORD headerSize = ReadDwordAt(dib, 0);
    const LONG width = static_cast<LONG>(ReadDwordAt(dib, 4));
    const LONG rawHeight = static_cast<LONG>(ReadDwordAt(dib, 8));
    const WORD bpp = ReadWordAt(dib, 14);
    const DWORD compression = ReadDwordAt(dib, 16);
    DWORD colours = ReadDwordAt(dib, 32);
    // A negative height means the rows are stored top-down and a positive one bottom-up. Only
    // BI_RGB data is decoded.
    if (headerSize < 40 || headerSize > size || width <= 0 || width > kMaxDibSide || rawHeight == 0 ||
        rawHeight < -kMaxDibSide || rawHeight > kMaxDibSide || compression != BI_RGB)
        return FALSE;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return FALSE;
    // A zero or too-large colour count falls back to the full table for the depth. An 8-bit image
    // claiming 0 or 300 colours is read with 256 entries.
    if (bpp <= 8 && (colours == 0 || colours > (1u << bpp)))
        colours = 1u << bpp;
    // 24 and 32-bit pixels hold their colours directly, so the bits start right after the header.
    if (bpp > 8)
        colours = 0;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // The byte offset where the pixel rows begin, just past the colour table.
    const size_t table = headerSize + size_t(colours) * 4;
    // DIB rows are padded to 4 bytes. A 10-pixel 24-bit row holds 30 bytes and takes 32.
    const size_t rowBytes = static_cast<size_t>(BitmapRowBytes(width, bpp, 4));
    // Dividing instead of multiplying rowBytes by height keeps the check from overflowing.
    // rowBytes is non-zero because the width is at least 1.
    if (table > size || (size - table) / rowBytes < static_cast<size_t>(height))
        return FALSE;
    // The copy is top-down and 32-bit B, G, R, unused, as CreateBitmap takes it. Each row is width
    // × 4 bytes, always even, so it already meets the word alignment CreateBitmap expects.
    std::vector<BYTE> out(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // For a bottom-up image, output row 0 reads the last stored row.
        const int srcRow = rawHeight > 0 ? height - 1 - y : y;
        const BYTE* row = dib + table + rowBytes * static_cast<size_t>(srcRow);
        for (int x = 0; x < width; ++x) {
            BYTE b = 0, g = 0, r = 0;
            if (bpp > 8) {
                // 3 bytes per pixel at 24 bits and 4 at 32; only the first three are used.
                const BYTE* px = row + static_cast<size_t>(x) * (bpp / 8);
                b = px[0];
                g = px[1];
                r = px[2];
            } else {
                const int bit = x * bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 is bit 12: byte 1
                // shifted by 8 − 4 − 4 = 0, its low nibble. At 1 bit, x = 0 is shifted by 7, the
                // top bit.
                const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index past a short colour table takes the last entry. An 8-bit image with 16
                // colours maps index 200 to entry 15.
                const BYTE* entry = dib + headerSize + size_t(std::min<DWORD>(index, colours - 1)) * 4;
                b = entry[0];
                g = entry[1];
                r = entry[2];
            }
            BYTE* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            o[0] = b;
            o[1] = g;
            o[2] = r;
        }
    }
    return bitmap.CreateBitmap(width, height, 1, 32, out.data());
}

// A RESTOREDC record: a negative level counts back from the current one. Only levels the
// metafile saved itself may be restored, never the state saved around the playback.
BOOL RestoreMetafileLevel(CDC* dc, int level) {
    // The extra save is undone at once; only the count it reveals is kept.
    const int current = dc->SaveDC() - 1;   // the level count, learnt by saving once more
    dc->RestoreDC(-1);
    // A negative level counts back from the current one. With 5 levels, -1 names level 5 and -2
    // names level 4.
    if (level < 0)
        level = current + 1 + level;
    // The floor is the level saved by the enumeration. If it is 3, restoring to level 3 or below
    // is refused, because that would undo the playback's own save.
    return level > t_playbackFloor && dc->RestoreDC(level);
}

// ---------------------------------------------------------------- Windows metafile player

// The parameters of one record, each read only when the record holds it.
class MetaParams {
public:
    // Parameters start after the 3-word record header (a DWORD size and a WORD function), so
    // m_count is the number of parameter words. Callers reject sizes below 3 before building this,
    // so the subtraction does not wrap.
    explicit MetaParams(const METARECORD* record)
        : m_base(reinterpret_cast<const BYTE*>(record)), m_count(ReadDwordAt(record, 0) - 3) {}
    bool Has(size_t n) const { return n <= m_count; }
    WORD U(size_t i) const { return ReadWordAt(m_base, 6 + 2 * i); }
    int S(size_t i) const { return SignedWord(U(i)); }
    // Spans words i and i + 1, so a caller reading D(i) must first check Has(i + 2).
    DWORD D(size_t i) const { return ReadDwordAt(m_base, 6 + 2 * i); }
    const BYTE* Bytes(size_t i) const { return m_base + 6 + 2 * i; }
    size_t Count() const { return m_count; }

private:
    const BYTE* m_base;
    size_t m_count;
};

// Layout: a point count, then x, y word pairs. Has(1 + 2 × count) covers the last pair. The count
// comes from a WORD, so it always fits an int.
BOOL PlayMetaPoly(CDC* dc, const MetaParams& p, bool polygon) {
    if (!p.Has(1))
        return FALSE;
    const size_t count = p.U(0);
    if (!p.Has(1 + 2 * count))
        return FALSE;
    std::vector<POINT> points(count);
    for (size_t i = 0; i < count; ++i)
        points[i] = POINT{p.S(1 + 2 * i), p.S(2 + 2 * i)};
    const int n = static_cast<int>(count);
    return polygon ? dc->Polygon(points.data(), n) : dc->Polyline(points.data(), n);
}

// Layout: the polygon count, one point count per polygon, then all the points in order. A record
// with no polygons is refused.
BOOL PlayMetaPolyPolygon(CDC* dc, const MetaParams& p) {
    if (!p.Has(1))
        return FALSE;
    const size_t polygons = p.U(0);
    if (polygons == 0 || !p.Has(1 + polygons))
        return FALSE;
    std::vector<int> counts(polygons);
    size_t total = 0;
    for (size_t k = 0; k < polygons; ++k)
        total += counts[k] = p.U(1 + k);
    const size_t first = 1 + polygons;
    if (!p.Has(first + 2 * total))
        return FALSE;
    std::vector<POINT> points(total);
    for (size_t i = 0; i < total; ++i)
        points[i] = POINT{p.S(first + 2 * i), p.S(first + 2 * i + 1)};
    return dc->PolyPolygon(points.data(), counts.data(), static_cast<int>(polygons));
}

// A TEXTOUT record holds the length, the string padded to whole words, then y and x. For length 5
// the string takes words 1 to 3, y is word 4 and x word 5, so 6 words are required.
BOOL PlayMetaText(CDC* dc, const MetaParams& p, bool extended) {
    if (!extended) {
        if (!p.Has(1))
            return FALSE;
        const size_t length = p.U(0);
        const size_t words = (length + 1) / 2;
        if (!p.Has(1 + words + 2))
            return FALSE;
        CString text(reinterpret_cast<const char*>(p.Bytes(1)), static_cast<int>(length));
        return dc->TextOut(p.S(1 + words + 1), p.S(1 + words), text);
    }
    // An EXTTEXTOUT record holds y, x, the length and the options, then a 4-word rectangle when
    // the options ask for one, then the string. Only the string and the position are used.
    if (!p.Has(4))
        return FALSE;
    const int y = p.S(0), x = p.S(1);
    const size_t length = p.U(2);
    const WORD options = p.U(3);
    const size_t start = (options & 0x0006) ? 8 : 4;   // ETO_OPAQUE or ETO_CLIPPED carry a rectangle
    if (!p.Has(start + (length + 1) / 2))
        return FALSE;
    CString text(reinterpret_cast<const char*>(p.Bytes(start)), static_cast<int>(length));
    return dc->TextOut(x, y, text);
}

// The eight style bytes both metafile kinds store in the same order after a font's five sizes.
void SetFontStyleBytes(LOGFONT& lf, const BYTE* b) {
    lf.lfItalic = b[0];
    lf.lfUnderline = b[1];
    lf.lfStrikeOut = b[2];
    lf.lfCharSet = b[3];
    lf.lfOutPrecision = b[4];
    lf.lfClipPrecision = b[5];
    lf.lfQuality = b[6];
    lf.lfPitchAndFamily = b[7];
}

// Five signed size words, then the eight style bytes in words 5 to 8, then the face name from word
// 9. The face copy stops at the first zero byte or at 31 bytes, so the zero-filled LOGFONT keeps
// its terminator.
std::unique_ptr<CGdiObject> MetaFont(const MetaParams& p) {
    if (!p.Has(9))
        return nullptr;
    LOGFONT lf{};
    lf.lfHeight = p.S(0);
    lf.lfWidth = p.S(1);
    lf.lfEscapement = p.S(2);
    lf.lfOrientation = p.S(3);
    lf.lfWeight = p.S(4);
    SetFontStyleBytes(lf, p.Bytes(5));
    const size_t faceBytes = std::min<size_t>((p.Count() - 9) * 2, sizeof(lf.lfFaceName) - 1);
    const BYTE* face = p.Bytes(9);
    for (size_t i = 0; i < faceBytes && face[i]; ++i)
        lf.lfFaceName[i] = static_cast<char>(face[i]);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    return font;
}

// The packed image starts after two leading words. Its size in bytes is whatever the record holds
// beyond them.
std::unique_ptr<CGdiObject> MetaPatternBrush(const MetaParams& p) {
    if (!p.Has(2))
        return nullptr;
    CBitmap bitmap;
    auto brush = std::make_unique<CBrush>();
    if (BitmapFromPackedDib(p.Bytes(2), (p.Count() - 2) * 2, bitmap))
        brush->CreatePatternBrush(&bitmap);
    else
        brush->CreateSolidBrush(RGB(0, 0, 0));   // an image we cannot read still takes its slot
    return brush;
}

// Records that create an object; NULL for any other record.
std::unique_ptr<CGdiObject> MetaCreateObject(const METARECORD* record, const MetaParams& p, bool& creates) {
    // Set before the switch so the caller can tell a creation record that could not be built
    // (creates true, NULL) from a record that creates nothing (creates false).
    creates = true;
    switch (ReadWordAt(record, 4)) {
    case META_CREATEPENINDIRECT: {
        if (!p.Has(5))
            return nullptr;
        auto pen = std::make_unique<CPen>();
        // Layout: the style word, the width as a point whose x is word 1 (word 2 is not read),
        // then the colour DWORD in words 3 and 4.
        pen->CreatePen(p.U(0) & PS_STYLE_MASK, p.S(1), p.D(3));
        return pen;
    }
    case META_CREATEBRUSHINDIRECT: {
        if (!p.Has(4))
            return nullptr;
        // Layout: the style in word 0, the colour DWORD in words 1 and 2, the hatch in word 3.
        LOGBRUSH lb{p.U(0), p.D(1), p.U(3)};
        auto brush = std::make_unique<CBrush>();
        // When CreateBrushIndirect refuses the style, a solid brush of the record's colour fills
        // the slot instead, so later records that name the slot still find an object.
        if (!brush->CreateBrushIndirect(&lb))
            brush->CreateSolidBrush(lb.lbColor);
        return brush;
    }
    case META_CREATEFONTINDIRECT:
        return MetaFont(p);
    case META_DIBCREATEPATTERNBRUSH:
        return MetaPatternBrush(p);
    // The palette entries are not read; an empty palette still takes a slot so that later select
    // and delete records line up with their indices.
    case META_CREATEPALETTE: {
        LOGPALETTE lp{0x300, 0, {}};
        auto palette = std::make_unique<CPalette>();
        palette->CreatePalette(&lp);
        return palette;
    }
    default:
        creates = false;
        return nullptr;
    }
}

// ---------------------------------------------------------------- enhanced metafile player

class EnhParams {
public:
    // The byte size at offset 4 bounds every read; callers check Has(offset + width) before
    // calling U, S, S16 or Bytes.
    explicit EnhParams(const ENHMETARECORD* record)
        : m_base(reinterpret_cast<const BYTE*>(record)), m_size(ReadDwordAt(record, 4)) {}
    // TRUE when the record holds `bytes` bytes from its start.
    bool Has(size_t bytes) const { return bytes <= m_size; }
    DWORD U(size_t offset) const { return ReadDwordAt(m_base, offset); }
    LONG S(size_t offset) const { return static_cast<LONG>(U(offset)); }
    short S16(size_t offset) const { return SignedWord(ReadWordAt(m_base, offset)); }
    const BYTE* Bytes(size_t offset) const { return m_base + offset; }
    size_t Size() const { return m_size; }

private:
    const BYTE* m_base;
    size_t m_size;
};

// Layout: type, size, a 16-byte bounds rectangle, the point count at 24, points from 28. Wide
// points are two LONGs and narrow ones two shorts. A 44-byte record with narrow points can hold
// (44 − 28) / 4 = 4 points.
BOOL PlayEnhPoly(CDC* dc, const EnhParams& p, bool polygon, bool wide) {
    if (!p.Has(28))
        return FALSE;
    const size_t count = p.U(24);
    const size_t pointBytes = wide ? 8 : 4;
    if ((p.Size() - 28) / pointBytes < count)
        return FALSE;
    std::vector<POINT> points(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 28 + i * pointBytes;
        points[i] = wide ? POINT{p.S(at), p.S(at + 4)} : POINT{p.S16(at), p.S16(at + 2)};
    }
    const int n = static_cast<int>(count);
    return polygon ? dc->Polygon(points.data(), n) : dc->Polyline(points.data(), n);
}

// Layout: the polygon count at 24, the total point count at 28, one DWORD count per polygon from
// 32, then 16-bit points. The per-polygon counts must add up to the stated total.
BOOL PlayEnhPolyPolygon16(CDC* dc, const EnhParams& p) {
    if (!p.Has(32))
        return FALSE;
    const size_t polygons = p.U(24), total = p.U(28);
    if (polygons == 0 || (p.Size() - 32) / 4 < polygons)
        return FALSE;
    std::vector<int> counts(polygons);
    size_t sum = 0;
    for (size_t k = 0; k < polygons; ++k) {
        // Clamping keeps each count a non-negative int; the sum is taken in size_t so it cannot
        // wrap before it is compared with the total.
        counts[k] = static_cast<int>(std::min<DWORD>(p.U(32 + 4 * k), 0x7FFFFFFF));
        sum += static_cast<size_t>(counts[k]);
    }
    const size_t first = 32 + 4 * polygons;
    if (sum != total || (p.Size() - first) / 4 < total)
        return FALSE;
    std::vector<POINT> points(total);
    for (size_t i = 0; i < total; ++i)
        points[i] = POINT{p.S16(first + 4 * i), p.S16(first + 4 * i + 2)};
    return dc->PolyPolygon(points.data(), counts.data(), static_cast<int>(polygons));
}

// The reference point is at 36 and 40, the character count at 44, and the string's byte offset
// from the record start at 48. That offset must lie past the 76-byte fixed part and leave room for
// every UTF-16 unit.
BOOL PlayEnhText(CDC* dc, const EnhParams& p) {
    if (!p.Has(76))
        return FALSE;
    const LONG x = p.S(36), y = p.S(40);
    const size_t chars = p.U(44), offset = p.U(48);
    if (offset < 76 || offset > p.Size() || (p.Size() - offset) / 2 < chars)
        return FALSE;
    std::u16string utf16(chars, u'\0');
    for (size_t i = 0; i < chars; ++i)
        utf16[i] = static_cast<char16_t>(ReadWordAt(p.Bytes(offset), 2 * i));
    // Text is turned into the single-byte encoding that CString and TextOut use here.
    std::string text = Cp1252FromUtf16(utf16);
    return dc->TextOut(x, y, CString(text.c_str(), static_cast<int>(text.size())));
}

// The LOGFONTW starts at offset 12: five LONGs up to 28, the style bytes at 32 to 39, then 32
// UTF-16 face characters from 40 to 104. strncpy copies at most 31 bytes, so the last byte of the
// zero-filled face stays zero.
std::unique_ptr<CGdiObject> EnhFont(const EnhParams& p) {
    if (!p.Has(104))
        return nullptr;
    LOGFONT lf{};
    lf.lfHeight = p.S(12);
    lf.lfWidth = p.S(16);
    lf.lfEscapement = p.S(20);
    lf.lfOrientation = p.S(24);
    lf.lfWeight = p.S(28);
    SetFontStyleBytes(lf, p.Bytes(32));
    std::u16string face;
    for (size_t i = 0; i < 32; ++i) {
        char16_t c = static_cast<char16_t>(ReadWordAt(p.Bytes(40), 2 * i));
        if (!c)
            break;
        face += c;
    }
    std::string name = Cp1252FromUtf16(face);
    std::strncpy(lf.lfFaceName, name.c_str(), sizeof(lf.lfFaceName) - 1);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    return font;
}

// Records that create an object into the slot they name.
std::unique_ptr<CGdiObject> EnhCreateObject(const EnhParams& p, DWORD type) {
    // Pen: the style at 12, the width as the x of a point at 16, the colour at 24. Brush: the
    // style, colour and hatch at 12, 16 and 20.
    switch (type) {
    case EMR_CREATEPEN: {
        if (!p.Has(28))
            return nullptr;
        auto pen = std::make_unique<CPen>();
        pen->CreatePen(static_cast<int>(p.U(12) & PS_STYLE_MASK), p.S(16), p.U(24));
        return pen;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (!p.Has(24))
            return nullptr;
        LOGBRUSH lb{p.U(12), p.U(16), p.U(20)};
        auto brush = std::make_unique<CBrush>();
        if (!brush->CreateBrushIndirect(&lb))
            brush->CreateSolidBrush(lb.lbColor);
        return brush;
    }
    case EMR_EXTCREATEFONTINDIRECTW:
        return EnhFont(p);
    default:
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------- Windows metafiles

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    if (!data)
        return nullptr;
    auto metafile = std::make_unique<MetaFileData>();
    size_t start = 0;
    // The placeable bounds are signed words at 6 to 12 and the units per inch a word at 14. The
    // standard header follows the 22 bytes.
    if (size >= kPlaceableSize && ReadDwordAt(data, 0) == kPlaceableKey) {
        metafile->placeable = true;
        metafile->placeableBounds = RECT{SignedWord(ReadWordAt(data, 6)), SignedWord(ReadWordAt(data, 8)),
                                         SignedWord(ReadWordAt(data, 10)), SignedWord(ReadWordAt(data, 12))};
        metafile->unitsPerInch = ReadWordAt(data, 14);
        start = kPlaceableSize;
    }
    // start is 22 only when size is at least 22, so this subtraction cannot wrap.
    if (size - start < kMetaHeaderSize)
        return nullptr;
    const BYTE* header = data + start;
    const WORD type = ReadWordAt(header, 0), headerWords = ReadWordAt(header, 2), version = ReadWordAt(header, 4);
    // 9 words is the 18-byte header read here; anything else, or an unknown type or version, is
    // refused.
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return nullptr;
    // The word at offset 10 sizes the handle table that each enumeration builds.
    metafile->objectCount = ReadWordAt(header, 10);
    // Only the bytes from the standard header on are kept; the placeable header is dropped. Record
    // walking therefore starts at kMetaHeaderSize, and GetMetaFileBitsEx returns the data without
    // it.
    metafile->bytes.assign(header, data + size);
    return metafile.release();
}

HMETAFILE GetMetaFile(LPCTSTR path) {
    std::vector<BYTE> bytes = ReadWholeFile(path);
    return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
}

// A NULL buffer asks for the size. A buffer that is too small gets nothing and 0.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID data) {
    if (!metafile)
        return 0;
    const UINT total = static_cast<UINT>(metafile->bytes.size());
    if (!data)
        return total;
    if (size < total)
        return 0;
    std::memcpy(data, metafile->bytes.data(), total);
    return total;
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    if (!metafile)
        return FALSE;
    delete metafile;
    return TRUE;
}

// Walks the records in order and hands each to proc with a handle table the walk owns. The DC
// state is saved first and restored last, and objects left in the table are freed at the end.
BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data) {
    if (!metafile || !proc)
        return FALSE;
    // At least one slot, so the table pointer is valid even when the header declares no objects.
    std::vector<HGDIOBJ> slots(std::max<size_t>(1, metafile->objectCount), nullptr);
    auto* table = reinterpret_cast<LPHANDLETABLE>(slots.data());
    const int saved = hdc ? hdc->SaveDC() : 0;
    // The previous floor is kept and put back afterwards, so a callback that plays another
    // metafile does not lower the floor of the outer one.
    const int outerFloor = std::exchange(t_playbackFloor, saved);
    BYTE* bytes = metafile->bytes.data();
    const size_t length = metafile->bytes.size();
    size_t pos = kMetaHeaderSize;
    BOOL result = TRUE;
    while (pos < length) {
        // Fewer than 6 bytes cannot hold a record header (size DWORD and function WORD), so the
        // data is malformed.
        if (length - pos < 6) {
            result = FALSE;
            break;
        }
        // The size is taken before the callback: a callback cannot move the walk.
        const DWORD words = ReadDwordAt(bytes, pos);
        const WORD function = ReadWordAt(bytes, pos + 4);
        // Comparing against the remaining bytes divided by 2 avoids overflow in words × 2, and a
        // record smaller than its own header is refused.
        if (words < 3 || words > (length - pos) / 2) {
            result = FALSE;
            break;
        }
        auto* record = reinterpret_cast<METARECORD*>(bytes + pos);
        // A zero return from the callback stops the walk and makes the result FALSE.
        if (!proc(hdc, table, record, metafile->objectCount, data)) {
            result = FALSE;
            break;
        }
        // META_EOF ends the walk even when bytes follow it.
        if (function == META_EOF)
            break;
        pos += size_t(words) * 2;
    }
    t_playbackFloor = outerFloor;
    // Restoring to the saved level drops any state the records changed and any levels they saved
    // above it.
    if (hdc && saved)
        hdc->RestoreDC(saved);
    DeleteAllObjects(slots);
    return result;
}

BOOL PlayMetaFileRecord(HDC hdc, LPHANDLETABLE table, LPMETARECORD record, UINT objectCount) {
    // Sizes below 3 words are refused here, before MetaParams subtracts the header.
    if (!hdc || !record || ReadDwordAt(record, 0) < 3)
        return FALSE;
    CDC* dc = hdc;
    const MetaParams p(record);
    bool creates = false;
    std::unique_ptr<CGdiObject> object = MetaCreateObject(record, p, creates);
    // A creation record that fails to build, or finds the table full, returns FALSE; the
    // unique_ptr then frees the object.
    if (creates) {
        if (!object || !table)
            return FALSE;
        const UINT slot = FirstFreeSlot(table, objectCount);
        if (slot >= objectCount)
            return FALSE;
        StoreObject(table, slot, std::move(object));
        return TRUE;
    }
    switch (ReadWordAt(record, 4)) {
    // These records are accepted without effect.
    case META_EOF:
    case META_REALIZEPALETTE:
    case META_SETPALENTRIES:
        return TRUE;
    // Word parameters are stored in reverse order, so for two-value records S(1) is x and S(0) is
    // y: SETWINDOWORG holds y, then x.
    case META_SETBKMODE: return p.Has(1) && dc->SetBkMode(p.S(0)) != 0;
    case META_SETMAPMODE: return p.Has(1) && dc->SetMapMode(p.S(0)) != 0;
    case META_SETROP2: return p.Has(1) && (dc->SetROP2(p.S(0)), TRUE);
    case META_SETPOLYFILLMODE: return p.Has(1) && dc->SetPolyFillMode(p.S(0)) != 0;
    case META_SETTEXTALIGN: return p.Has(1) && (dc->SetTextAlign(p.U(0)), TRUE);
    case META_SETBKCOLOR: return p.Has(2) && (dc->SetBkColor(p.D(0)), TRUE);
    case META_SETTEXTCOLOR: return p.Has(2) && (dc->SetTextColor(p.D(0)), TRUE);
    case META_SETWINDOWORG: return p.Has(2) && (dc->SetWindowOrg(p.S(1), p.S(0)), TRUE);
    case META_SETWINDOWEXT: return p.Has(2) && (dc->SetWindowExt(p.S(1), p.S(0)), TRUE);
    case META_SETVIEWPORTORG: return p.Has(2) && (dc->SetViewportOrg(p.S(1), p.S(0)), TRUE);
    case META_SETVIEWPORTEXT: return p.Has(2) && (dc->SetViewportExt(p.S(1), p.S(0)), TRUE);
    case META_SAVEDC: return dc->SaveDC() != 0;
    case META_RESTOREDC:
        return p.Has(1) && RestoreMetafileLevel(dc, p.S(0));
    case META_INTERSECTCLIPRECT:
        // The four words are bottom, right, top, left, so they are passed from S(3) down to S(0).
        return p.Has(4) && dc->IntersectClipRect(p.S(3), p.S(2), p.S(1), p.S(0)) != ERROR;
    case META_EXCLUDECLIPRECT:
        return p.Has(4) && dc->ExcludeClipRect(p.S(3), p.S(2), p.S(1), p.S(0)) != ERROR;
    case META_MOVETO: return p.Has(2) && (dc->MoveTo(p.S(1), p.S(0)), TRUE);
    case META_LINETO: return p.Has(2) && dc->LineTo(p.S(1), p.S(0));
    case META_RECTANGLE: return p.Has(4) && dc->Rectangle(p.S(3), p.S(2), p.S(1), p.S(0));
    case META_ELLIPSE: return p.Has(4) && dc->Ellipse(p.S(3), p.S(2), p.S(1), p.S(0));
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        if (!p.Has(8))
            return FALSE;
        // Reversed, this gives left, top, right, bottom, then the start point and the end point.
        const int v[8] = {p.S(7), p.S(6), p.S(5), p.S(4), p.S(3), p.S(2), p.S(1), p.S(0)};
        const WORD f = ReadWordAt(record, 4);
        if (f == META_ARC)
            return dc->Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        if (f == META_PIE)
            return dc->Pie(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        return dc->Chord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    }
    case META_POLYGON: return PlayMetaPoly(dc, p, true);
    case META_POLYLINE: return PlayMetaPoly(dc, p, false);
    case META_POLYPOLYGON: return PlayMetaPolyPolygon(dc, p);
    case META_PATBLT:
        // The raster operation DWORD comes first in words 0 and 1, then height, width, y and x in
        // reverse; the six words hold all of them.
        return p.Has(6) && dc->PatBlt(p.S(5), p.S(4), p.S(3), p.S(2), p.D(0));
    case META_TEXTOUT: return PlayMetaText(dc, p, false);
    case META_EXTTEXTOUT: return PlayMetaText(dc, p, true);
    case META_SELECTOBJECT:
    case META_SELECTPALETTE:
    case META_DELETEOBJECT: {
        // An index out of range or an empty slot is refused, so a record naming a deleted object
        // fails instead of touching freed memory.
        if (!table || !p.Has(1) || p.U(0) >= objectCount || !Slots(table)[p.U(0)])
            return FALSE;
        HGDIOBJ& slot = Slots(table)[p.U(0)];
        if (ReadWordAt(record, 4) == META_DELETEOBJECT) {
            delete slot;
            slot = nullptr;
            return TRUE;
        }
        // SelectObject returns the previously selected object, so NULL is treated as failure. A
        // palette is selected the same way.
        return dc->SelectObject(slot) != nullptr;
    }
    default:
        // Unsupported records fail; the playback callbacks below ignore that and go on.
        return FALSE;
    }
}

namespace {
// Always returns 1, so a record that fails or is not supported does not stop the rest of the
// drawing.
int PlayEveryRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM) {
    PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objectCount));
    return 1;
}
int PlayEveryEnhRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handleCount, LPARAM) {
    PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(handleCount));
    return 1;
}
}  // namespace

// Enumerates with a callback that plays every record into the DC.
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile) { return EnumMetaFile(hdc, metafile, PlayEveryRecord, 0); }

// ---------------------------------------------------------------- enhanced metafiles

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    // The header record must carry the EMR_HEADER type and the signature at 40. Its size at 4 must
    // be a multiple of 4 of at least 88 bytes, and the total byte count at 48 must lie between the
    // header size and the buffer size.
    if (!data || size < kEnhHeaderMinSize)
        return nullptr;
    const DWORD headerSize = ReadDwordAt(data, 4), bytes = ReadDwordAt(data, 48);
    if (ReadDwordAt(data, 0) != EMR_HEADER || ReadDwordAt(data, 40) != ENHMETA_SIGNATURE ||
        headerSize < kEnhHeaderMinSize || headerSize % 4 != 0 || bytes < headerSize || bytes > size)
        return nullptr;
    auto metafile = std::make_unique<EnhMetaFileData>();
    metafile->byteCount = bytes;
    // Rounded up to whole words so the copy fits: 90 bytes take 23 words, or 92 bytes. Buffer
    // bytes past the stated total are dropped.
    metafile->words.resize((bytes + 3) / 4);
    std::memcpy(metafile->words.data(), data, bytes);
    // The handle count is read as a WORD at 56; the bounds at 8 to 20 are used when a rectangle is
    // given to EnumEnhMetaFile.
    metafile->handleCount = ReadWordAt(data, 56);
    metafile->bounds = RECT{static_cast<LONG>(ReadDwordAt(data, 8)), static_cast<LONG>(ReadDwordAt(data, 12)),
                            static_cast<LONG>(ReadDwordAt(data, 16)), static_cast<LONG>(ReadDwordAt(data, 20))};
    return metafile.release();
}

HENHMETAFILE GetEnhMetaFile(LPCTSTR path) {
    std::vector<BYTE> bytes = ReadWholeFile(path);
    return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

// A NULL buffer asks for the size. A buffer that is too small gets nothing and 0.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* data) {
    if (!metafile)
        return 0;
    if (!data)
        return metafile->byteCount;
    if (size < metafile->byteCount)
        return 0;
    std::memcpy(data, metafile->words.data(), metafile->byteCount);
    return metafile->byteCount;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
    if (!metafile)
        return FALSE;
    delete metafile;
    return TRUE;
}

// Walks the records like EnumMetaFile. When a rectangle is given, the metafile bounds are first
// mapped onto it, after the DC is saved so the final restore removes the mapping.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE metafile, ENHMFENUMPROC proc, LPVOID data, const RECT* rect) {
    if (!metafile || !proc)
        return FALSE;
    std::vector<HGDIOBJ> slots(std::max<size_t>(1, metafile->handleCount), nullptr);
    auto* table = reinterpret_cast<LPHANDLETABLE>(slots.data());
    const int saved = hdc ? hdc->SaveDC() : 0;
    const int outerFloor = std::exchange(t_playbackFloor, saved);
    if (hdc && rect) {
        const RECT& b = metafile->bounds;
        const long long bw = static_cast<long long>(b.right) - b.left, bh = static_cast<long long>(b.bottom) - b.top;
        const long long rw = static_cast<long long>(rect->right) - rect->left;
        const long long rh = static_cast<long long>(rect->bottom) - rect->top;
        // The bounds need positive, int-sized extents; the target only needs non-zero, int-sized
        // ones, so a negative extent mirrors the picture. Otherwise the DC's mapping is left as it
        // is.
        if (bw > 0 && bh > 0 && bw <= INT32_MAX && bh <= INT32_MAX && rw != 0 && rh != 0 && std::llabs(rw) <= INT32_MAX &&
            std::llabs(rh) <= INT32_MAX) {
            hdc->SetMapMode(MM_ANISOTROPIC);
            hdc->SetWindowOrg(b.left, b.top);
            // With bounds (0, 0, 100, 50) and target (10, 10, 210, 110), the window extent 100 ×
            // 50 meets a viewport extent 200 × 100, so each logical unit covers two device units.
            hdc->SetWindowExt(static_cast<int>(bw), static_cast<int>(bh));
            hdc->SetViewportOrg(rect->left, rect->top);
            hdc->SetViewportExt(static_cast<int>(rw), static_cast<int>(rh));
        }
    }
    const BYTE* bytes = reinterpret_cast<const BYTE*>(metafile->words.data());
    const size_t length = metafile->byteCount;
    size_t pos = 0;
    BOOL result = TRUE;
    while (pos < length) {
        // Fewer than 8 bytes cannot hold a record's type and size.
        if (length - pos < 8) {
            result = FALSE;
            break;
        }
        const DWORD type = ReadDwordAt(bytes, pos), size = ReadDwordAt(bytes, pos + 4);
        // A record must be at least 8 bytes, a multiple of 4 and inside the data, so the next
        // position stays aligned and in range.
        if (size < 8 || size % 4 != 0 || size > length - pos) {
            result = FALSE;
            break;
        }
        auto* record = reinterpret_cast<const ENHMETARECORD*>(bytes + pos);
        if (!proc(hdc, table, record, metafile->handleCount, reinterpret_cast<LPARAM>(data))) {
            result = FALSE;
            break;
        }
        // EMR_EOF ends the walk even when bytes follow it.
        if (type == EMR_EOF)
            break;
        pos += size;
    }
    t_playbackFloor = outerFloor;
    if (hdc && saved)
        hdc->RestoreDC(saved);
    DeleteAllObjects(slots);
    return result;
}

BOOL PlayEnhMetaFileRecord(HDC hdc, LPHANDLETABLE table, const ENHMETARECORD* record, UINT handleCount) {
    // Records smaller than their own 8-byte type and size are refused before EnhParams reads them.
    if (!hdc || !record || ReadDwordAt(record, 4) < 8)
        return FALSE;
    CDC* dc = hdc;
    const EnhParams p(record);
    const DWORD type = p.U(0);
    switch (type) {
    case EMR_HEADER:
    case EMR_EOF:
        return TRUE;
    case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW: {
        // Slot 0 stands for the metafile itself.
        if (!table || !p.Has(12) || p.U(8) == 0 || p.U(8) >= handleCount)
            return FALSE;
        std::unique_ptr<CGdiObject> object = EnhCreateObject(p, type);
        if (!object)
            return FALSE;
        // Enhanced records name their slot, so creating into a slot already in use frees the old
        // object first.
        StoreObject(table, p.U(8), std::move(object));
        return TRUE;
    }
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT: {
        if (!p.Has(12))
            return FALSE;
        const DWORD index = p.U(8);
        // A set high bit names a stock object: 0x80000004 selects GetStockObject(4), BLACK_BRUSH.
        // Deleting a stock object, or naming an unknown one, returns FALSE.
        if (index & 0x80000000u) {
            CGdiObject* stock = GetStockObject(static_cast<int>(index & 0x7FFFFFFFu));
            return type == EMR_SELECTOBJECT && stock && dc->SelectObject(stock) != nullptr;
        }
        // Slot 0 and empty or out-of-range slots are refused, as in the creation records.
        if (!table || index == 0 || index >= handleCount || !Slots(table)[index])
            return FALSE;
        HGDIOBJ& slot = Slots(table)[index];
        if (type == EMR_DELETEOBJECT) {
            delete slot;
            slot = nullptr;
            return TRUE;
        }
        return dc->SelectObject(slot) != nullptr;
    }
    case EMR_SETMAPMODE: return p.Has(12) && dc->SetMapMode(p.S(8)) != 0;
    case EMR_SETBKMODE: return p.Has(12) && dc->SetBkMode(p.S(8)) != 0;
    case EMR_SETPOLYFILLMODE: return p.Has(12) && dc->SetPolyFillMode(p.S(8)) != 0;
    case EMR_SETROP2: return p.Has(12) && (dc->SetROP2(p.S(8)), TRUE);
    case EMR_SETTEXTALIGN: return p.Has(12) && (dc->SetTextAlign(p.U(8)), TRUE);
    case EMR_SETTEXTCOLOR: return p.Has(12) && (dc->SetTextColor(p.U(8)), TRUE);
    case EMR_SETBKCOLOR: return p.Has(12) && (dc->SetBkColor(p.U(8)), TRUE);
    // Enhanced records store x before y, unlike the reversed Windows records.
    case EMR_SETWINDOWEXTEX: return p.Has(16) && (dc->SetWindowExt(p.S(8), p.S(12)), TRUE);
    case EMR_SETWINDOWORGEX: return p.Has(16) && (dc->SetWindowOrg(p.S(8), p.S(12)), TRUE);
    case EMR_SETVIEWPORTEXTEX: return p.Has(16) && (dc->SetViewportExt(p.S(8), p.S(12)), TRUE);
    case EMR_SETVIEWPORTORGEX: return p.Has(16) && (dc->SetViewportOrg(p.S(8), p.S(12)), TRUE);
    case EMR_MOVETOEX: return p.Has(16) && (dc->MoveTo(p.S(8), p.S(12)), TRUE);
    case EMR_LINETO: return p.Has(16) && dc->LineTo(p.S(8), p.S(12));
    case EMR_SAVEDC: return dc->SaveDC() != 0;
    case EMR_RESTOREDC:
        return p.Has(12) && RestoreMetafileLevel(dc, p.S(8));
    case EMR_INTERSECTCLIPRECT:
        // A RECTL at offset 8: left, top, right and bottom in that order.
        return p.Has(24) && dc->IntersectClipRect(p.S(8), p.S(12), p.S(16), p.S(20)) != ERROR;
    case EMR_EXCLUDECLIPRECT:
        return p.Has(24) && dc->ExcludeClipRect(p.S(8), p.S(12), p.S(16), p.S(20)) != ERROR;
    case EMR_RECTANGLE: return p.Has(24) && dc->Rectangle(p.S(8), p.S(12), p.S(16), p.S(20));
    case EMR_ELLIPSE: return p.Has(24) && dc->Ellipse(p.S(8), p.S(12), p.S(16), p.S(20));
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        if (!p.Has(40))
            return FALSE;
        // The bounding box at 8 to 20, then the start point at 24 and the end point at 32.
        const int v[8] = {p.S(8), p.S(12), p.S(16), p.S(20), p.S(24), p.S(28), p.S(32), p.S(36)};
        if (type == EMR_ARC)
            return dc->Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        if (type == EMR_PIE)
            return dc->Pie(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        return dc->Chord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    }
    // The plain records carry 32-bit points and the 16 variants 16-bit ones.
    case EMR_POLYGON: return PlayEnhPoly(dc, p, true, true);
    case EMR_POLYLINE: return PlayEnhPoly(dc, p, false, true);
    case EMR_POLYGON16: return PlayEnhPoly(dc, p, true, false);
    case EMR_POLYLINE16: return PlayEnhPoly(dc, p, false, false);
    case EMR_POLYPOLYGON16: return PlayEnhPolyPolygon16(dc, p);
    case EMR_EXTTEXTOUTW: return PlayEnhText(dc, p);
    default:
        // Unsupported records fail; PlayEveryEnhRecord ignores that and goes on.
        return FALSE;
    }
}

// Plays every record, mapping the metafile bounds onto rect when one is given.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect) {
    return EnumEnhMetaFile(hdc, metafile, PlayEveryEnhRecord, nullptr, rect);
}
