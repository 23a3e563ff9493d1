// The export's stream file, packed while it is written (see FollowedStreamFile.h).
#include "transfer/FollowedStreamFile.h"

#include "platform/crush/Crush.h"

CFollowedStreamFile::~CFollowedStreamFile()
{
    StopFollowing();
}

BOOL CFollowedStreamFile::Follow(const CString& path)
{
    StopFollowing();
    if (!IsOpen())
        return FALSE;
    m_nPosition = CFile::GetPosition();
    m_nEnd = CFile::GetLength();
    m_nHandedOver = 0;
    m_nAsked = 0;
    m_bFollowing = CrushFollowFile(path) == CRUSH_OK;
    return m_bFollowing;
}

void CFollowedStreamFile::StopFollowing()
{
    if (m_bFollowing)
        CrushStopFollowing();
    m_bFollowing = FALSE;
}

void CFollowedStreamFile::Write(const void* buffer, UINT count)
{
    const ULONGLONG at = m_nPosition;
    // A write that starts below the handed-over mark would change bytes the packer may already
    // have compressed, so the following stops first.
    if (m_bFollowing && at < m_nHandedOver)
        StopFollowing();
    CFile::Write(buffer, count);
    m_nPosition = at + count;
    // Only an append at the end passes the position last asked for to the packer, and only if it
    // is past the last handover. Example: count noted at 100, rows appended, count corrected, then
    // the next write at end 500 hands over 100.
    if (m_bFollowing && at == m_nEnd && m_nAsked > m_nHandedOver && m_nAsked <= at) {
        m_nHandedOver = m_nAsked;
        CrushFollowTo(m_nHandedOver);
    }
    if (m_nPosition > m_nEnd)
        m_nEnd = m_nPosition;
}

ULONGLONG CFollowedStreamFile::Seek(LONGLONG offset, UINT from)
{
    m_nPosition = CFile::Seek(offset, from);
    return m_nPosition;
}

ULONGLONG CFollowedStreamFile::GetPosition() const
{
    // The position is noted as it is read, which is why m_nAsked is mutable in this const
    // override.
    m_nAsked = CFile::GetPosition();
    return m_nAsked;
}

void CFollowedStreamFile::SetLength(ULONGLONG newLength)
{
    // Cutting the file below the handed-over bytes likewise ends the following.
    if (newLength < m_nHandedOver)
        StopFollowing();
    CFile::SetLength(newLength);
    m_nEnd = newLength;
}

void CFollowedStreamFile::Abort()
{
    StopFollowing();
    CFile::Abort();
}
