// Fuzz target of the metafile reader: any bytes as a symbol drawing, as an enhanced metafile when
// they start with its header, otherwise as a Windows metafile that is enumerated with the polygon
// capture, recoloured and played onto a small image. Only the sanitizers' findings count.
#include "suiteutil/SymbolDrawing.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CSurface surface(64, 64);
    CDC dc;
    dc.Attach(&surface);
    const UINT length = static_cast<UINT>(size);
    if (HENHMETAFILE emf = SetEnhMetaFileBits(length, data)) {
        RECT target{0, 0, 64, 64};
        EnumEnhMetaFile(&dc, emf, PlayEnhRecordProc, nullptr, &target);
        DeleteEnhMetaFile(emf);
        return 0;
    }
    if (HMETAFILE wmf = SetMetaFileBitsEx(length, data)) {
        std::vector<POINT> first(kCapturedPointCapacity), second(kCapturedPointCapacity);
        MetafilePolygonCapture capture{first.data(), second.data(), 0, 0, FALSE};
        EnumMetaFile(&dc, wmf, CapturePolygonProc, reinterpret_cast<LPARAM>(&capture));
        EnumMetaFile(&dc, wmf, RecolourBrushesProc, static_cast<LPARAM>(RGB(1, 2, 3)));
        EnumMetaFile(&dc, wmf, RecolourPensProc, 0);   // colour 0: recoloured black and played
        DeleteMetaFile(wmf);
    }
    return 0;
}
