// CLongBinary: a long binary column's value held in a global memory block. "No block" (m_hData
// NULL) is the column's NULL; a block with m_dwDataLength 0 is an empty value. The block's
// allocated size may exceed m_dwDataLength; only the first m_dwDataLength bytes are the value.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/GlobalMemory.h"

class CLongBinary : public CObject {
    DECLARE_DYNAMIC(CLongBinary)
public:
    CLongBinary() = default;
    ~CLongBinary() override;                  // frees the block
    CLongBinary(const CLongBinary&) = delete;
    CLongBinary& operator=(const CLongBinary&) = delete;

    HGLOBAL m_hData = nullptr;
    SIZE_T m_dwDataLength = 0;
};
