// CLongBinary: the block is the object's own and goes with it.
#include "platform/odbc/LongBinary.h"

IMPLEMENT_DYNAMIC(CLongBinary, CObject)

CLongBinary::~CLongBinary()
{
    if (m_hData != nullptr)
        GlobalFree(m_hData);
}
