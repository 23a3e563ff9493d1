// Byte fixtures for metafile tests, written as the formats' own items: a Windows metafile is an
// 18-byte header and records of (size in words, function, parameters); an enhanced metafile a
// header record and records of (type, size in bytes, parameters). Header only, so the drawing
// layer's tests, the suite's tests and the fuzz seeds share it.
#pragma once

#include "platform/gdi/Metafile.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace metafile_test {

inline void PutWord(std::vector<BYTE>& out, WORD w) {
    out.push_back(static_cast<BYTE>(w));
    out.push_back(static_cast<BYTE>(w >> 8));
}
inline void PutDword(std::vector<BYTE>& out, DWORD d) {
    PutWord(out, static_cast<WORD>(d));
    PutWord(out, static_cast<WORD>(d >> 16));
}

class WmfBuilder {
public:
    // A record with its parameters as 16-bit words; the size is counted.
    WmfBuilder& Record(WORD function, std::initializer_list<WORD> params) {
        return Record(function, std::vector<WORD>(params));
    }
    WmfBuilder& Record(WORD function, const std::vector<WORD>& params) {
        PutDword(m_records, static_cast<DWORD>(3 + params.size()));
        PutWord(m_records, function);
        for (WORD p : params)
            PutWord(m_records, p);
        return *this;
    }
    // Any bytes as they stand, for malformed records.
    WmfBuilder& Raw(std::initializer_list<BYTE> bytes) {
        m_records.insert(m_records.end(), bytes);
        return *this;
    }
    WmfBuilder& TextColour(COLORREF c) { return Record(META_SETTEXTCOLOR, {Lo(c), Hi(c)}); }
    WmfBuilder& Pen(WORD style, short width, COLORREF c) {
        return Record(META_CREATEPENINDIRECT, {style, static_cast<WORD>(width), 0, Lo(c), Hi(c)});
    }
    WmfBuilder& Brush(WORD style, COLORREF c, WORD hatch = 0) {
        return Record(META_CREATEBRUSHINDIRECT, {style, Lo(c), Hi(c), hatch});
    }
    WmfBuilder& Select(WORD slot) { return Record(META_SELECTOBJECT, {slot}); }
    WmfBuilder& Delete(WORD slot) { return Record(META_DELETEOBJECT, {slot}); }
    // POLYGON: the count, then x, y of each point.
    WmfBuilder& Polygon(const std::vector<POINT>& points) {
        std::vector<WORD> params{static_cast<WORD>(points.size())};
        for (const POINT& p : points) {
            params.push_back(static_cast<WORD>(p.x));
            params.push_back(static_cast<WORD>(p.y));
        }
        return Record(META_POLYGON, params);
    }
    // RECTANGLE: bottom, right, top, left.
    WmfBuilder& Rectangle(short l, short t, short r, short b) {
        return Record(META_RECTANGLE, {W(b), W(r), W(t), W(l)});
    }
    WmfBuilder& Eof() { return Record(META_EOF, {}); }

    // The header (type 1, 9 words, version 0x0300, the file size, the object count) and the
    // records; a placeable prefix in front when asked.
    std::vector<BYTE> Bytes(WORD objects, bool placeable = false) const {
        std::vector<BYTE> out;
        if (placeable) {
            PutDword(out, 0x9AC6CDD7);
            PutWord(out, 0);                       // handle
            for (WORD v : {WORD(0), WORD(0), WORD(100), WORD(100)})
                PutWord(out, v);                   // bounding box
            PutWord(out, 1440);                    // units per inch
            PutDword(out, 0);                      // reserved
            PutWord(out, 0);                       // checksum (not enforced)
        }
        PutWord(out, 1);
        PutWord(out, 9);
        PutWord(out, 0x0300);
        PutDword(out, static_cast<DWORD>((18 + m_records.size()) / 2));
        PutWord(out, objects);
        PutDword(out, 0);
        PutWord(out, 0);
        out.insert(out.end(), m_records.begin(), m_records.end());
        return out;
    }
    HMETAFILE Load(WORD objects) const {
        std::vector<BYTE> b = Bytes(objects);
        return SetMetaFileBitsEx(static_cast<UINT>(b.size()), b.data());
    }

    static WORD Lo(COLORREF c) { return static_cast<WORD>(c); }
    static WORD Hi(COLORREF c) { return static_cast<WORD>(c >> 16); }
    static WORD W(short v) { return static_cast<WORD>(v); }

private:
    std::vector<BYTE> m_records;
};

class EmfBuilder {
public:
    EmfBuilder& Record(DWORD type, std::initializer_list<DWORD> params) {
        return Record(type, std::vector<DWORD>(params));
    }
    EmfBuilder& Record(DWORD type, const std::vector<DWORD>& params) {
        PutDword(m_records, type);
        PutDword(m_records, static_cast<DWORD>(8 + 4 * params.size()));
        for (DWORD p : params)
            PutDword(m_records, p);
        return *this;
    }
    EmfBuilder& Raw(std::initializer_list<BYTE> bytes) {
        m_records.insert(m_records.end(), bytes);
        return *this;
    }
    // POLYGON16: bounds, count, then x, y as 16-bit pairs (one word each).
    EmfBuilder& Polygon16(const std::vector<POINT>& points) {
        std::vector<DWORD> params{0, 0, 0, 0, static_cast<DWORD>(points.size())};
        for (const POINT& p : points)
            params.push_back((static_cast<DWORD>(static_cast<WORD>(p.y)) << 16) | static_cast<WORD>(p.x));
        return Record(EMR_POLYGON16, params);
    }
    EmfBuilder& Eof() { return Record(EMR_EOF, {0, 0, 20}); }

    // An 88-byte header record (bounds 0, 0, 100, 100) and the records.
    std::vector<BYTE> Bytes(WORD handles) const {
        std::vector<BYTE> out;
        PutDword(out, EMR_HEADER);
        PutDword(out, 88);
        for (DWORD v : {0u, 0u, 100u, 100u})
            PutDword(out, v);                      // bounds
        for (DWORD v : {0u, 0u, 2646u, 2646u})
            PutDword(out, v);                      // frame
        PutDword(out, ENHMETA_SIGNATURE);
        PutDword(out, 0x10000);                    // version
        PutDword(out, static_cast<DWORD>(88 + m_records.size()));
        PutDword(out, 0);                          // records
        PutWord(out, handles);
        PutWord(out, 0);
        for (int i = 0; i < 7; ++i)
            PutDword(out, 0);                      // description, palette, device sizes
        out.insert(out.end(), m_records.begin(), m_records.end());
        return out;
    }
    HENHMETAFILE Load(WORD handles) const {
        std::vector<BYTE> b = Bytes(handles);
        return SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data());
    }

private:
    std::vector<BYTE> m_records;
};

}  // namespace metafile_test
